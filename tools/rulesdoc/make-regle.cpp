// Sets the rules of FOLVANE on A4 pages: reads the HTML text of the rules and writes the PDF that
// the menu "Règle du jeu" opens.
//
//     folvane-regle [--date EPOCH] regle-du-jeu.html "FOLVANE - Règle du jeu.pdf"
//
// The same text gives the same bytes on every run: the creation date written in the PDF is
// SOURCE_DATE_EPOCH (seconds since 1970, UTC) when it is set, else the --date given (the build
// passes the date of the text's last change), else the date of version 1.3's release.
//
// It needs fonts but no screen: run it with QT_QPA_PLATFORM=offscreen. What it reads in the text:
//   <img src="pion:jaune">, "pion:rouge", "pion:bleu": a peg of the game, drawn as a disc in the
//       colours of the selectors; width="N" gives its diameter in CSS pixels (1/96 inch);
//   &#x202F;: the narrow no-break space before ; ! and ?, &nbsp; the one before : and inside
//       « guillemets »; neither stretches on a justified line;
//   paragraphs and list items are justified, and a page never ends on a heading or cuts a table.
#include "Couleurs.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QTimeZone>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// What the PDF reader shows as the document's title.
const QString TitrePdf = QStringLiteral("FOLVANE - Règle du jeu");

// The page: A4, with the margins of a leaflet; the footer sits in the bottom margin.
constexpr double MargeGaucheMm = 24.0;
constexpr double MargeDroiteMm = 24.0;
constexpr double MargeHautMm = 20.0;
constexpr double MargeBasMm = 24.0;
constexpr double PiedDePageMm = 13.0; // from the bottom edge of the sheet to the footer's baseline

const QString PoliceTexte = QStringLiteral("Liberation Serif");
const QString PoliceTitres = QStringLiteral("Liberation Sans");
constexpr double TailleTexte = 10.5; // points

// The text is laid out in CSS pixels, the unit of its margins, borders and paddings; the painter
// scales them to the PDF's resolution. Design metrics keep the glyph advances exact.
constexpr double PixelsParPouce = 96.0;
constexpr double PixelsParMm = PixelsParPouce / 25.4;

// The object type of a drawn peg, and the properties that its character format carries.
constexpr int TypePion = QTextFormat::UserObject + 1;
constexpr int CouleurDuPion = QTextFormat::UserProperty + 1;
constexpr int DiametreDuPion = QTextFormat::UserProperty + 2; // CSS pixels, 0: from the font

// The creation date when neither SOURCE_DATE_EPOCH nor --date gives one: 2026-12-22, 00:00 UTC.
constexpr qint64 DateParDefaut = 1797897600;

void Erreur(const QString& texte) {
    std::fprintf(stderr, "folvane-regle: %s\n", qUtf8Printable(texte));
}

// Seconds since 1970 written in decimal, as SOURCE_DATE_EPOCH is; nothing for anything else.
std::optional<qint64> LireEpoque(const QString& texte) {
    bool ok = false;
    const qint64 secondes = texte.toLongLong(&ok);
    if (!ok || secondes < 0 || texte.isEmpty() || !texte.at(0).isDigit()) {
        return std::nullopt;
    }
    return secondes;
}

// Qt stamps the PDF with the time it was written ("/CreationDate (D:YYYYMMDDHHmmSS" followed by
// "Z" or an offset such as "+01'00'"): the given date is written in its place, in UTC, with as
// many characters, so that the cross-reference table keeps its offsets. False if a stamp does not
// have that form.
bool Dater(QByteArray& pdf, qint64 epoque) {
    const QByteArray date = QDateTime::fromSecsSinceEpoch(epoque, QTimeZone::utc())
                                .toString("yyyyMMddHHmmss")
                                .toLatin1();
    for (const char* nom : {"/CreationDate (D:", "/ModDate (D:"}) {
        const QByteArray cle(nom);
        for (qsizetype debut = pdf.indexOf(cle); debut >= 0; debut = pdf.indexOf(cle, debut)) {
            debut += cle.size();
            const qsizetype fin = pdf.indexOf(')', debut);
            if (fin < 0 || fin - debut < date.size()) {
                return false;
            }
            const QByteArray decalage = pdf.mid(debut + date.size(), fin - debut - date.size());
            QByteArray utc;
            if (decalage == "Z" || decalage.isEmpty()) {
                utc = decalage;
            } else if (decalage.size() == 7 && (decalage[0] == '+' || decalage[0] == '-')) {
                utc = "+00'00'";
            } else {
                return false;
            }
            pdf.replace(debut, fin - debut, date + utc);
        }
    }
    return true;
}

// The colour of a selector, from the game's own table (0x00BBGGRR).
QColor CouleurDuJeu(int index) {
    const folvane::CouleurRGB c = folvane::Couleurs[static_cast<std::size_t>(index)];
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// A peg as the history shows it: a disc of the peg's colour with a dark rim, so that the light
// yellow stands out from the white paper too. It sits on the baseline, as high as a capital.
class PionDessine : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const double d = Diametre(format);
        return {d * 1.3, d};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        const double d = Diametre(format);
        const QRectF disque(rect.center().x() - d / 2, rect.bottom() - d + 0.04 * d, d, d);
        const double trait = 0.07 * d;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(0x4a, 0x44, 0x3e), trait));
        painter->setBrush(format.property(CouleurDuPion).value<QColor>());
        painter->drawEllipse(disque.adjusted(trait / 2, trait / 2, -trait / 2, -trait / 2));
        painter->restore();
    }

private:
    // The diameter in CSS pixels: the given one, or the capital height of the text.
    static double Diametre(const QTextFormat& format) {
        const double css = format.doubleProperty(DiametreDuPion);
        if (css > 0) {
            return css;
        }
        const double taille = format.toCharFormat().font().pointSizeF();
        return 0.68 * (taille > 0 ? taille : TailleTexte) * PixelsParPouce / 72.0;
    }
};

// Turns every <img src="pion:..."> into a drawn peg. False, with a message, for an unknown colour.
bool PlacerLesPions(QTextDocument& doc) {
    struct Pion {
        int position;
        QTextImageFormat format;
    };
    QList<Pion> pions;
    for (QTextBlock bloc = doc.begin(); bloc.isValid(); bloc = bloc.next()) {
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat() &&
                fragment.charFormat().toImageFormat().name().startsWith(QStringLiteral("pion:"))) {
                for (int i = 0; i < fragment.length(); ++i) {
                    pions.append({fragment.position() + i, fragment.charFormat().toImageFormat()});
                }
            }
        }
    }
    const QStringList noms{QStringLiteral("pion:jaune"), QStringLiteral("pion:rouge"),
                           QStringLiteral("pion:bleu")};
    for (const Pion& pion : pions) {
        const int index = static_cast<int>(noms.indexOf(pion.format.name()));
        if (index < 0 || index >= folvane::NombreCouleurs) {
            Erreur(QStringLiteral("pion inconnu « %1 »").arg(pion.format.name()));
            return false;
        }
        QTextCharFormat format(pion.format);
        format.clearProperty(QTextFormat::ImageName);
        format.clearProperty(QTextFormat::ImageWidth);
        format.clearProperty(QTextFormat::ImageHeight);
        format.setObjectType(TypePion);
        format.setProperty(CouleurDuPion, CouleurDuJeu(index));
        format.setProperty(DiametreDuPion, pion.format.width());
        QTextCursor curseur(&doc);
        curseur.setPosition(pion.position);
        curseur.setPosition(pion.position + 1, QTextCursor::KeepAnchor);
        curseur.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }
    return true;
}

// Qt's HTML reader takes the narrow no-break space (U+202F) for white space and turns it into a
// breakable space: it is read as this private character instead.
constexpr QChar Fine(0xE000);

QString GarderLesFines(QString html) {
    static const QRegularExpression entite(QStringLiteral("&#(x202f|8239);"),
                                           QRegularExpression::CaseInsensitiveOption);
    html.replace(entite, QString(Fine));
    html.replace(QChar(0x202F), Fine);
    return html;
}

// The no-break spaces of French typography keep their width on a justified line: the space before
// « : ; ! ? » and those inside « guillemets » become room after the character before them, which
// neither stretches nor breaks. The narrow one (U+202F, which Liberation lacks) gets 0.15 em, the
// others the width of a space.
void FixerLesEspaces(QTextDocument& doc, QPaintDevice& mesure) {
    const QString ponctuation = QStringLiteral(":;!?\u00BB");
    for (QTextBlock bloc = doc.begin(); bloc.isValid(); bloc = bloc.next()) {
        const QString texte = bloc.text();
        for (auto i = texte.size() - 1; i > 0; --i) {
            const QChar c = texte.at(i);
            const QChar apres = i + 1 < texte.size() ? texte.at(i + 1) : QChar();
            const bool fine = c == Fine;
            if (!fine && !(c == QChar::Nbsp && ((!apres.isNull() && ponctuation.contains(apres)) ||
                                                texte.at(i - 1) == QChar(0x00AB)))) {
                continue;
            }
            const int position = bloc.position() + static_cast<int>(i);
            QTextCursor curseur(&doc);
            curseur.setPosition(position);
            curseur.setPosition(position + 1, QTextCursor::KeepAnchor);
            const QFont police = curseur.charFormat().font().resolve(doc.defaultFont());
            const double em = police.pointSizeF() > 0
                                  ? police.pointSizeF() * mesure.logicalDpiY() / 72.0
                                  : police.pixelSize();
            const double largeur =
                fine ? 0.15 * em : QFontMetricsF(police, &mesure).horizontalAdvance(u' ');
            curseur.removeSelectedText();
            curseur.setPosition(position - 1);
            curseur.setPosition(position, QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            const QTextCharFormat avant = curseur.charFormat();
            const bool dejaEspace = avant.hasProperty(QTextFormat::FontLetterSpacing) &&
                                    avant.fontLetterSpacingType() == QFont::AbsoluteSpacing;
            format.setFontLetterSpacing((dejaEspace ? avant.fontLetterSpacing() : 0.0) + largeur);
            curseur.mergeCharFormat(format);
        }
    }
}

// Qt reads no "text-align: justify" from CSS: the text is justified here, every paragraph and
// list item outside the tables whose alignment the HTML leaves unset.
void Justifier(QTextDocument& doc) {
    for (QTextBlock bloc = doc.begin(); bloc.isValid(); bloc = bloc.next()) {
        QTextBlockFormat format = bloc.blockFormat();
        if (format.headingLevel() == 0 && !format.hasProperty(QTextFormat::BlockAlignment) &&
            QTextCursor(bloc).currentTable() == nullptr) {
            format.setAlignment(Qt::AlignJustify);
            QTextCursor(bloc).setBlockFormat(format);
        }
    }
}

// The page of a line of a block, the document being laid out in pages of this height.
int PageDeLigne(const QTextDocument& doc, const QTextBlock& bloc, int ligne, double hauteur) {
    const QRectF cadre = doc.documentLayout()->blockBoundingRect(bloc);
    const QTextLine l = bloc.layout()->lineAt(ligne);
    return static_cast<int>(std::floor((cadre.top() + l.y() + l.height() / 2) / hauteur));
}

bool SautAvant(const QTextFormat& format) {
    return (format.intProperty(QTextFormat::PageBreakPolicy) &
            QTextFormat::PageBreak_AlwaysBefore) != 0;
}

// Where a page ends, moves a block of text to the next page, or keeps it, by these rules:
//   a heading, or a paragraph that ends with a colon, is never the last thing of a page;
//   a paragraph leaves no line alone at the foot of a page or at the head of the next one;
//   a table is never cut.
// Every move changes what follows it, so the rules are checked again until nothing moves.
void MettreEnPages(QTextDocument& doc, double hauteur) {
    const auto passe = [&doc, hauteur]() {
        for (QTextFrame* cadre : doc.rootFrame()->childFrames()) {
            auto* table = qobject_cast<QTextTable*>(cadre);
            if (table == nullptr || SautAvant(table->format())) {
                continue;
            }
            const QRectF r = doc.documentLayout()->frameBoundingRect(table);
            if (std::floor(r.top() / hauteur) != std::floor((r.bottom() - 1) / hauteur)) {
                QTextTableFormat format = table->format();
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                table->setFormat(format);
                return true;
            }
        }
        for (QTextBlock bloc = doc.begin(); bloc.isValid(); bloc = bloc.next()) {
            const int lignes = bloc.layout()->lineCount();
            if (lignes == 0 || SautAvant(bloc.blockFormat()) ||
                QTextCursor(bloc).currentTable() != nullptr) {
                continue;
            }
            const QTextBlock suivant = bloc.next();
            const bool annonce =
                bloc.blockFormat().headingLevel() > 0 || bloc.text().trimmed().endsWith(u':');
            const bool seul = lignes >= 2 && (PageDeLigne(doc, bloc, 0, hauteur) !=
                                                  PageDeLigne(doc, bloc, 1, hauteur) ||
                                              PageDeLigne(doc, bloc, lignes - 2, hauteur) !=
                                                  PageDeLigne(doc, bloc, lignes - 1, hauteur));
            const bool separe = annonce && suivant.isValid() && suivant.layout()->lineCount() > 0 &&
                                PageDeLigne(doc, bloc, lignes - 1, hauteur) !=
                                    PageDeLigne(doc, suivant, 0, hauteur);
            if (seul || separe) {
                QTextBlockFormat format = bloc.blockFormat();
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                format.setTopMargin(0); // the head of a page is its margin
                QTextCursor(bloc).setBlockFormat(format);
                return true;
            }
        }
        return false;
    };
    while (passe()) {
    }
}

// One line of the footer, in the measures of the text, with its baseline at y.
void EcrireLigne(QPainter& painter, QPaintDevice& mesure, const QString& texte, const QFont& police,
                 double x, double y, Qt::Alignment alignement) {
    QTextLayout ligne(texte, police, &mesure);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    ligne.setTextOption(option);
    ligne.beginLayout();
    QTextLine l = ligne.createLine();
    ligne.endLayout();
    const double largeur = alignement & Qt::AlignRight ? l.naturalTextWidth() : 0;
    ligne.draw(&painter, QPointF(x - largeur, y - l.ascent()));
}

// The footer of every page: the title of the text on the left, the page number on the right,
// over a thin rule. The painter draws in CSS pixels on the whole sheet.
void DessinerPiedDePage(QPainter& painter, QPaintDevice& mesure, const QRectF& colonne,
                        double ligneDeBase, const QString& titre, int page, int pages) {
    painter.save();
    QFont police(PoliceTitres);
    police.setPointSizeF(8.0);
    painter.setPen(QPen(QColor(0x8a, 0x80, 0x76), 0.25 * PixelsParMm));
    const double filet = ligneDeBase - 4.0 * PixelsParMm;
    painter.drawLine(QPointF(colonne.left(), filet), QPointF(colonne.right(), filet));
    painter.setPen(QColor(0x55, 0x50, 0x4a));
    EcrireLigne(painter, mesure, titre, police, colonne.left(), ligneDeBase, Qt::AlignLeft);
    EcrireLigne(painter, mesure, QStringLiteral("%1/%2").arg(page).arg(pages), police,
                colonne.right(), ligneDeBase, Qt::AlignRight);
    painter.restore();
}

void VerifierPolice(const QString& famille) {
    const QFontInfo info{QFont(famille)};
    if (info.family() != famille) {
        Erreur(QStringLiteral("police « %1 » absente, remplacée par « %2 » (paquet "
                              "fonts-liberation)")
                   .arg(famille, info.family()));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // The PDF lists its fonts in the order of a hash table: a fixed seed keeps that order.
    QHashSeed::setDeterministicGlobalSeed();
    // The clock is read in UTC, whatever the time zone of the machine: the stamp Qt writes ends in
    // "Z" and not in an offset, so that the document has one length everywhere.
    qputenv("TZ", "UTC0");
    QGuiApplication app(argc, argv);
    QStringList arguments = QGuiApplication::arguments();
    std::optional<qint64> date;
    if (arguments.size() == 5 && arguments.at(1) == QStringLiteral("--date")) {
        date = LireEpoque(arguments.at(2));
        if (!date) {
            Erreur(QStringLiteral("--date %1 : pas un nombre de secondes").arg(arguments.at(2)));
            return 2;
        }
        arguments.remove(1, 2);
    }
    if (arguments.size() != 3) {
        Erreur(QStringLiteral("usage : folvane-regle [--date EPOCH] texte.html sortie.pdf"));
        return 2;
    }
    if (qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH")) {
        date = LireEpoque(qEnvironmentVariable("SOURCE_DATE_EPOCH"));
        if (!date) {
            Erreur(QStringLiteral("SOURCE_DATE_EPOCH=%1 : pas un nombre de secondes")
                       .arg(qEnvironmentVariable("SOURCE_DATE_EPOCH")));
            return 2;
        }
    }
    const QString entree = arguments.at(1);
    const QString sortie = arguments.at(2);

    QFile fichier(entree);
    if (!fichier.open(QIODevice::ReadOnly)) {
        Erreur(QStringLiteral("lecture de %1 : %2").arg(entree, fichier.errorString()));
        return 1;
    }
    const QString html = QString::fromUtf8(fichier.readAll());
    VerifierPolice(PoliceTexte);
    VerifierPolice(PoliceTitres);

    // Written in memory first, to be dated before it goes to the file.
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&tampon);
    pdf.setTitle(TitrePdf);
    pdf.setCreator(QStringLiteral("FOLVANE"));
    // The whole sheet is the painter's: the margins are the leaflet's, and the footer lies in one.
    const QPageSize a4(QPageSize::A4);
    pdf.setPageLayout(QPageLayout(a4, QPageLayout::Portrait, QMarginsF()));
    const QSizeF feuille = a4.size(QPageSize::Millimeter) * PixelsParMm;
    const QRectF colonne(QPointF(MargeGaucheMm * PixelsParMm, MargeHautMm * PixelsParMm),
                         QPointF(feuille.width() - MargeDroiteMm * PixelsParMm,
                                 feuille.height() - MargeBasMm * PixelsParMm));

    // The text is measured on an image of 96 dots per inch: one CSS pixel is one of its dots.
    QImage mesure(1, 1, QImage::Format_RGB32);
    mesure.setDotsPerMeterX(qRound(PixelsParMm * 1000));
    mesure.setDotsPerMeterY(qRound(PixelsParMm * 1000));
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&mesure);
    doc.setUseDesignMetrics(true);
    PionDessine pion;
    doc.documentLayout()->registerHandler(TypePion, &pion);
    QFont texte(PoliceTexte);
    texte.setPointSizeF(TailleTexte);
    doc.setDefaultFont(texte);
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(entree).absoluteFilePath()));
    doc.setDocumentMargin(0);
    doc.setHtml(GarderLesFines(html));
    if (!PlacerLesPions(doc)) {
        return 1;
    }
    FixerLesEspaces(doc, mesure);
    Justifier(doc);
    doc.setPageSize(colonne.size());
    MettreEnPages(doc, colonne.height());

    QString titre = doc.metaInformation(QTextDocument::DocumentTitle);
    if (titre.isEmpty()) {
        titre = TitrePdf;
    }
    const int pages = doc.pageCount();
    QPainter painter;
    if (!painter.begin(&pdf)) {
        Erreur(QStringLiteral("écriture de %1 impossible").arg(sortie));
        return 1;
    }
    painter.scale(pdf.resolution() / PixelsParPouce, pdf.resolution() / PixelsParPouce);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            pdf.newPage();
        }
        painter.save();
        const QRectF vue(0, page * colonne.height(), colonne.width(), colonne.height());
        painter.translate(colonne.left(), colonne.top() - vue.top());
        painter.setClipRect(vue);
        QAbstractTextDocumentLayout::PaintContext contexte;
        // A line that heads the next page starts right on this page's lower edge: keep it out.
        contexte.clip = vue.adjusted(0, 0, 0, -1);
        doc.documentLayout()->draw(&painter, contexte);
        painter.restore();
        DessinerPiedDePage(painter, mesure, colonne, feuille.height() - PiedDePageMm * PixelsParMm,
                           titre, page + 1, pages);
    }
    if (!painter.end()) {
        Erreur(QStringLiteral("écriture de %1 impossible").arg(sortie));
        return 1;
    }
    QByteArray octets = tampon.data();
    if (!Dater(octets, date.value_or(DateParDefaut))) {
        Erreur(QStringLiteral("date de création du PDF sous une forme inconnue"));
        return 1;
    }
    QFile fichierPdf(sortie);
    if (!fichierPdf.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        fichierPdf.write(octets) != octets.size() || !fichierPdf.flush()) {
        Erreur(QStringLiteral("écriture de %1 : %2").arg(sortie, fichierPdf.errorString()));
        return 1;
    }
    return 0;
}

#include "make-regle.moc"
