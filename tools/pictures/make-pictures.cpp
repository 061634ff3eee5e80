// FOLVANE picture maker: draws every picture the game shows (the wooden title, the heading strip
// of the history list, the two buttons and the dog icon) into the folder given as argument.
//
// Run it through `cmake --build build --target pictures`. Everything is drawn from vectors, the
// Liberation fonts and a random generator of our own with fixed seeds, so every run writes the
// same bytes and the committed pictures can always be redrawn.
//
// The window shows a "transparent" picture by leaving out every pixel whose colour equals the
// colour of its bottom-left pixel. So each such picture is drawn as artwork on a transparent
// layer first, then laid onto its key colour: the edge pixels of the artwork are blended with the
// grey of the window (that is what the player sees around them), and an artwork pixel that would
// come out exactly in the key colour is nudged by one step so that it is not left out.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

// The grey of the window behind the transparent pictures.
const QColor GrisFenetre(239, 239, 239);

// Key colours: the bottom-left pixel of each transparent picture.
const QColor FondTitre(230, 230, 230);
const QColor FondValider(200, 200, 200);
const QColor FondNouvelle(255, 255, 255);

// The heading strip runs between these two greens.
const QColor VertFonce(47, 144, 48);
const QColor VertClair(150, 231, 151);

bool erreur = false;

void Signaler(const char* message, const QString& detail) {
    std::fprintf(stderr, "make-pictures: %s %s\n", message, qPrintable(detail));
    erreur = true;
}

// A small xorshift generator: the fur and the grain come out the same on every run.
class Tirage {
public:
    explicit Tirage(quint32 graine) : etat_((graine + 1u) * 2654435761u) {
        if (etat_ == 0) {
            etat_ = 0x9E3779B9u;
        }
    }
    quint32 Suivant() {
        etat_ ^= etat_ << 13;
        etat_ ^= etat_ >> 17;
        etat_ ^= etat_ << 5;
        return etat_;
    }
    // In [0, 1).
    double Unite() { return static_cast<double>(Suivant() >> 8) / 16777216.0; }
    double Entre(double a, double b) { return a + (b - a) * Unite(); }

private:
    quint32 etat_;
};

// Smooth value noise in [0, 1], from a hash of the lattice points.
double Hachage(int x, int y, quint32 graine) {
    quint32 h = static_cast<quint32>(x) * 374761393u + static_cast<quint32>(y) * 668265263u +
                graine * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFFFu) / 16777215.0;
}

double Bruit(double x, double y, quint32 graine) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    double tx = x - fx;
    double ty = y - fy;
    tx = tx * tx * (3.0 - 2.0 * tx);
    ty = ty * ty * (3.0 - 2.0 * ty);
    const double a = Hachage(ix, iy, graine);
    const double b = Hachage(ix + 1, iy, graine);
    const double c = Hachage(ix, iy + 1, graine);
    const double d = Hachage(ix + 1, iy + 1, graine);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// A few octaves of noise, in about [0, 1].
double Volutes(double x, double y, quint32 graine, int octaves) {
    double somme = 0.0;
    double poids = 0.5;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        somme += poids * Bruit(x, y, graine + static_cast<quint32>(i) * 17u);
        total += poids;
        poids *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return somme / total;
}

double Lisser(double bord0, double bord1, double x) {
    const double t = std::clamp((x - bord0) / (bord1 - bord0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

QColor Melange(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QImage CalqueVide(int largeur, int hauteur) {
    QImage calque(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    calque.fill(Qt::transparent);
    return calque;
}

// Lays the artwork onto the key colour (see the top of this file) and gives the 24-bit picture.
// Artwork pixels fainter than `seuil` (alpha out of 255) count as background.
QImage PoserSurFond(const QImage& calque, const QColor& fond, int seuil) {
    const QImage art = calque.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage image(art.size(), QImage::Format_RGB888);
    const int fr = GrisFenetre.red();
    const int fg = GrisFenetre.green();
    const int fb = GrisFenetre.blue();
    for (int y = 0; y < art.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(art.constScanLine(y));
        uchar* cible = image.scanLine(y);
        for (int x = 0; x < art.width(); ++x) {
            const QRgb p = source[x];
            const int a = qAlpha(p);
            int r = fond.red();
            int g = fond.green();
            int b = fond.blue();
            if (a > seuil) {
                r = qRed(p) + (fr * (255 - a) + 127) / 255;
                g = qGreen(p) + (fg * (255 - a) + 127) / 255;
                b = qBlue(p) + (fb * (255 - a) + 127) / 255;
                r = std::min(r, 255);
                g = std::min(g, 255);
                b = std::min(b, 255);
                if (r == fond.red() && g == fond.green() && b == fond.blue()) {
                    const int pas = fond.lightness() > 127 ? -1 : 1;
                    r += pas;
                    g += pas;
                    b += pas;
                }
            }
            cible[3 * x] = static_cast<uchar>(r);
            cible[3 * x + 1] = static_cast<uchar>(g);
            cible[3 * x + 2] = static_cast<uchar>(b);
        }
    }
    if (image.pixelColor(0, image.height() - 1) != fond) {
        Signaler("the artwork covers the bottom-left pixel of a transparent picture", {});
    }
    return image;
}

void Enregistrer(const QImage& image, const QString& chemin) {
    if (!image.save(chemin, "PNG")) {
        Signaler("cannot write", chemin);
    }
}

QByteArray EnPng(const QImage& image) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return octets;
}

// A font of the given Liberation family; the pictures must not fall back on another font.
QFont Police(const QString& famille, int pixels, bool gras, bool italique) {
    QFont police(famille);
    police.setPixelSize(pixels);
    police.setBold(gras);
    police.setItalic(italique);
    police.setStyleStrategy(QFont::PreferAntialias);
    police.setHintingPreference(QFont::PreferFullHinting);
    if (QFontInfo(police).family() != famille) {
        Signaler("font not found (install fonts-liberation):", famille);
    }
    return police;
}

// ----------------------------------------------------------------------------------------------
// The title: "FOLVANE" in wooden block letters with a dark shadow.

// The wood of one letter: flat-sawn grain, long loops of growth rings around a heart near the
// letter, warped by noise, with fine fibres along the grain.
QImage Bois(int largeur, int hauteur, QPointF coeur, double pente, double ecart, quint32 graine) {
    QImage bois(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    const QColor clair(222, 168, 104);
    const QColor moyen(190, 127, 68);
    const QColor veine(118, 66, 30);
    const double c = std::cos(pente);
    const double s = std::sin(pente);
    for (int y = 0; y < hauteur; ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(bois.scanLine(y));
        for (int x = 0; x < largeur; ++x) {
            const double dx = x + 0.5 - coeur.x();
            const double dy = y + 0.5 - coeur.y();
            const double u = dx * c + dy * s;
            const double v = -dx * s + dy * c;
            double d = std::sqrt(u * u * 0.04 + v * v);
            d += 3.2 * (Volutes(u * 0.035, v * 0.09, graine, 3) - 0.5);
            const double anneau = d / ecart;
            const double onde = 0.5 + 0.5 * std::cos(2.0 * std::numbers::pi * anneau);
            const double ligneSombre = std::pow(onde, 5.0);
            const double tendre =
                Lisser(0.15, 0.85, 0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * (anneau - 0.2)));
            const double fibre = Bruit(u * 0.06, v * 1.1, graine + 101u) - 0.5;
            const double tache = Volutes(u * 0.02, v * 0.05, graine + 202u, 2);
            QColor couleur = Melange(clair, moyen, 0.35 + 0.45 * tendre + 0.3 * (tache - 0.5));
            couleur = Melange(couleur, veine, 0.78 * ligneSombre);
            const double eclat = 1.0 + 0.09 * fibre;
            ligne[x] = qRgb(std::clamp(static_cast<int>(couleur.red() * eclat), 0, 255),
                            std::clamp(static_cast<int>(couleur.green() * eclat), 0, 255),
                            std::clamp(static_cast<int>(couleur.blue() * eclat), 0, 255));
        }
    }
    return bois;
}

QImage Titre() {
    constexpr int Largeur = 210;
    constexpr int Hauteur = 50;
    const QString mot = QStringLiteral("FOLVANE");
    const QFont police = Police(QStringLiteral("Liberation Sans"), 100, true, false);

    // The letters, each brought to the same height; the gaps between two letters, in pixels.
    std::vector<QPainterPath> lettres;
    for (QChar ch : mot) {
        QPainterPath chemin;
        chemin.addText(0, 0, police, QString(ch));
        lettres.push_back(chemin.simplified());
    }
    const double gauche = 2.0;
    const double droite = 205.0;
    const double haut = 3.0;
    const double bas = 43.0;
    const double ecarts[] = {3.0, 3.0, -3.5, -3.5, 2.0, 3.0};
    double largeurNaturelle = 0.0;
    const double hauteurCapitale = lettres[0].boundingRect().height();
    for (const auto& l : lettres) {
        largeurNaturelle += l.boundingRect().width();
    }
    double totalEcarts = 0.0;
    for (double e : ecarts) {
        totalEcarts += e;
    }
    const double sy = (bas - haut) / hauteurCapitale;
    const double sx = (droite - gauche - totalEcarts) / largeurNaturelle;

    // Block letters are heavier than the font: the outlines are thickened a little.
    QPainterPathStroker epaississeur;
    epaississeur.setWidth(1.2);
    epaississeur.setJoinStyle(Qt::MiterJoin);
    double x = gauche;
    for (std::size_t i = 0; i < lettres.size(); ++i) {
        const QRectF boite = lettres[i].boundingRect();
        QTransform t;
        t.translate(x, haut);
        t.scale(sx, sy);
        t.translate(-boite.left(), -boite.top());
        QPainterPath l = t.map(lettres[i]);
        lettres[i] = l.united(epaississeur.createStroke(l)).simplified();
        x += boite.width() * sx + (i < 6 ? ecarts[i] : 0.0);
    }

    QImage calque = CalqueVide(Largeur, Hauteur);
    QPainter p(&calque);
    p.setRenderHint(QPainter::Antialiasing);

    // The shadow, all letters at once so that overlapping edges do not darken.
    QPainterPath ombre;
    for (const auto& l : lettres) {
        ombre = ombre.united(l);
    }
    p.fillPath(ombre.translated(3.0, 3.0), QColor(52, 38, 30));

    Tirage tirage(7);
    for (std::size_t i = 0; i < lettres.size(); ++i) {
        const QPainterPath& l = lettres[i];
        const QRectF boite = l.boundingRect();
        const bool dessus = i % 2 == 0;
        const QPointF coeur(boite.center().x() + tirage.Entre(-12.0, 12.0),
                            boite.center().y() + (dessus ? -1.0 : 1.0) * tirage.Entre(4.0, 12.0));
        const QImage bois = Bois(Largeur, Hauteur, coeur, tirage.Entre(-0.12, 0.12),
                                 tirage.Entre(3.6, 4.6), 31u + static_cast<quint32>(i) * 7u);
        p.fillPath(l, QBrush(bois));
        // Cut edges: light along the top and left, darker along the bottom and right.
        p.fillPath(l.subtracted(l.translated(1.4, 1.4)), QColor(255, 236, 200, 110));
        p.fillPath(l.subtracted(l.translated(-1.4, -1.4)), QColor(60, 30, 10, 90));
        p.strokePath(l, QPen(QColor(96, 54, 24), 0.9));
    }
    p.end();
    return PoserSurFond(calque, FondTitre, 12);
}

// ----------------------------------------------------------------------------------------------
// The heading strip behind the column headings of the history list.

QImage Entete() {
    constexpr int Largeur = 265;
    constexpr int Hauteur = 28;
    QImage image(Largeur, Hauteur, QImage::Format_RGB888);
    for (int x = 0; x < Largeur; ++x) {
        const auto canal = [x](int a, int b) {
            return (a * (Largeur - 1 - x) + b * x + (Largeur - 1) / 2) / (Largeur - 1);
        };
        const QColor c(canal(VertFonce.red(), VertClair.red()),
                       canal(VertFonce.green(), VertClair.green()),
                       canal(VertFonce.blue(), VertClair.blue()));
        for (int y = 0; y < Hauteur; ++y) {
            image.setPixelColor(x, y, c);
        }
    }
    return image;
}

// ----------------------------------------------------------------------------------------------
// The "VALIDER" button: a raised green face with rounded corners.

QImage Valider() {
    constexpr int Largeur = 62;
    constexpr int Hauteur = 36;
    QImage calque = CalqueVide(Largeur, Hauteur);
    QPainter p(&calque);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF face(0.5, 0.5, Largeur - 1.0, Hauteur - 1.0);
    const double rayon = 8.0;
    QPainterPath bord;
    bord.addRoundedRect(face, rayon, rayon);

    QLinearGradient relief(0, 0, 0, Hauteur);
    relief.setColorAt(0.0, QColor(178, 238, 160));
    relief.setColorAt(0.45, QColor(88, 196, 80));
    relief.setColorAt(0.55, QColor(66, 176, 62));
    relief.setColorAt(1.0, QColor(30, 112, 34));
    p.fillPath(bord, relief);

    // The shine on the upper half.
    QPainterPath eclat;
    eclat.addRoundedRect(QRectF(3.0, 2.0, Largeur - 6.0, Hauteur * 0.42), rayon - 2.0, rayon - 2.5);
    QLinearGradient brillance(0, 2.0, 0, 2.0 + Hauteur * 0.42);
    brillance.setColorAt(0.0, QColor(255, 255, 255, 120));
    brillance.setColorAt(1.0, QColor(255, 255, 255, 18));
    p.fillPath(eclat, brillance);

    // A light inner rim along the top, the dark edge all round.
    QPainterPath interieur;
    interieur.addRoundedRect(face.adjusted(1.0, 1.0, -1.0, -1.0), rayon - 1.0, rayon - 1.0);
    QLinearGradient rebord(0, 0, 0, Hauteur);
    rebord.setColorAt(0.0, QColor(255, 255, 255, 150));
    rebord.setColorAt(0.5, QColor(255, 255, 255, 0));
    rebord.setColorAt(1.0, QColor(0, 40, 0, 60));
    p.strokePath(interieur, QPen(QBrush(rebord), 1.0));
    p.strokePath(bord, QPen(QColor(18, 72, 20), 1.0));

    const QFont police = Police(QStringLiteral("Liberation Sans"), 12, true, true);
    p.setFont(police);
    const QRectF zone(0.0, 0.0, Largeur, Hauteur - 1.0);
    p.setPen(QColor(200, 245, 190, 140));
    p.drawText(zone.translated(0.0, 1.0), Qt::AlignCenter, QStringLiteral("VALIDER"));
    p.setPen(Qt::black);
    p.drawText(zone, Qt::AlignCenter, QStringLiteral("VALIDER"));
    p.end();
    return PoserSurFond(calque, FondValider, 8);
}

// ----------------------------------------------------------------------------------------------
// The "new game" button: three pairs of interlaced rings, blue, magenta and green.

QImage Nouvelle() {
    constexpr int Largeur = 73;
    constexpr int Hauteur = 26;
    QImage calque = CalqueVide(Largeur, Hauteur);
    QPainter p(&calque);
    p.setRenderHint(QPainter::Antialiasing);

    // Each pair: the front ring and the deeper one behind it.
    const QColor teintes[][2] = {{QColor(40, 96, 236), QColor(20, 52, 176)},
                                 {QColor(222, 44, 184), QColor(158, 18, 128)},
                                 {QColor(38, 172, 70), QColor(18, 116, 40)}};
    const double centres[] = {12.25, 36.5, 60.75};
    const double a = 13.8;
    const double b = 5.2;
    const double epaisseur = 2.0;
    for (int i = 0; i < 3; ++i) {
        const QPointF centre(centres[i], Hauteur / 2.0);
        QPainterPath ovale;
        ovale.addEllipse(QPointF(0, 0), a, b);
        QTransform versA;
        versA.translate(centre.x(), centre.y());
        versA.rotate(-45.0);
        QTransform versB;
        versB.translate(centre.x(), centre.y());
        versB.rotate(45.0);
        const QPainterPath anneauA = versA.map(ovale);
        const QPainterPath anneauB = versB.map(ovale);
        const QPen plume(teintes[i][0], epaisseur);
        p.strokePath(anneauA, plume);
        p.strokePath(anneauB, QPen(teintes[i][1], epaisseur));

        // Interlaced: ring A passes over ring B at the top and bottom crossings, under it at the
        // left and right ones. B is cut around A there, then A is drawn again.
        QPainterPath dessus;
        dessus.addRect(QRectF(centre.x() - 4.5, 0.0, 9.0, Hauteur / 2.0 - 4.0));
        dessus.addRect(QRectF(centre.x() - 4.5, Hauteur / 2.0 + 4.0, 9.0, Hauteur / 2.0 - 4.0));
        p.save();
        p.setClipPath(dessus);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.strokePath(anneauA, QPen(Qt::black, epaisseur + 2.0));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.strokePath(anneauA, plume);
        p.restore();
    }
    p.end();
    return PoserSurFond(calque, FondNouvelle, 10);
}

// ----------------------------------------------------------------------------------------------
// The icon: a shaggy white dog's face, seen from the front. Drawn on a 256 by 256 grid scaled
// to each size, with less fur detail and larger features at the small sizes.

// A closed smooth outline through the points, cut into `nombre` points evenly spaced.
std::vector<QPointF> Contour(const std::vector<QPointF>& points, int nombre) {
    const std::size_t n = points.size();
    std::vector<QPointF> fin;
    constexpr int Pas = 48;
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF p0 = points[(i + n - 1) % n];
        const QPointF p1 = points[i];
        const QPointF p2 = points[(i + 1) % n];
        const QPointF p3 = points[(i + 2) % n];
        for (int k = 0; k < Pas; ++k) {
            const double t = static_cast<double>(k) / Pas;
            const double t2 = t * t;
            const double t3 = t2 * t;
            fin.push_back(0.5 * ((2.0 * p1) + (-p0 + p2) * t +
                                 (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t2 +
                                 (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * t3));
        }
    }
    std::vector<double> longueurs(fin.size() + 1, 0.0);
    for (std::size_t i = 0; i < fin.size(); ++i) {
        const QPointF d = fin[(i + 1) % fin.size()] - fin[i];
        longueurs[i + 1] = longueurs[i] + std::hypot(d.x(), d.y());
    }
    std::vector<QPointF> resultat;
    std::size_t j = 0;
    for (int k = 0; k < nombre; ++k) {
        const double cible = longueurs.back() * k / nombre;
        while (longueurs[j + 1] < cible) {
            ++j;
        }
        const double t = (cible - longueurs[j]) / std::max(1e-9, longueurs[j + 1] - longueurs[j]);
        resultat.push_back(fin[j] + (fin[(j + 1) % fin.size()] - fin[j]) * t);
    }
    return resultat;
}

// The outline broken into locks of fur: one pointed lock between each two points, leaning along
// the outline by `penche` (a fraction of its length). `longueur` gives a lock's length from its
// position.
template <typename Longueur>
QPainterPath Touffes(std::vector<QPointF> contour, Longueur longueur, double penche,
                     Tirage& tirage) {
    const std::size_t n = contour.size();
    // Locks are not evenly spaced in a real coat.
    const std::vector<QPointF> regulier = contour;
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF vers = regulier[(i + 1) % n] - regulier[i];
        contour[i] = regulier[i] + vers * tirage.Entre(-0.22, 0.22);
    }
    double aire = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF& a = contour[i];
        const QPointF& b = contour[(i + 1) % n];
        aire += a.x() * b.y() - b.x() * a.y();
    }
    const double sens = aire > 0.0 ? 1.0 : -1.0;
    QPainterPath chemin(contour[0]);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF a = contour[i];
        const QPointF b = contour[(i + 1) % n];
        const QPointF d = b - a;
        const double l = std::max(1e-9, std::hypot(d.x(), d.y()));
        const QPointF t = d / l;
        const QPointF normale = QPointF(t.y(), -t.x()) * sens;
        const QPointF milieu = (a + b) / 2.0;
        const double lg = longueur(milieu) * tirage.Entre(0.6, 1.35);
        QPointF dir = normale + t * (penche * tirage.Entre(0.5, 1.5));
        dir /= std::hypot(dir.x(), dir.y());
        const QPointF pointe = milieu + dir * lg;
        // The front of the lock swells out and curls into the tip, its back is hollow.
        chemin.cubicTo(a + normale * (lg * 0.55) - t * (l * 0.05),
                       pointe - dir * (lg * 0.3) - t * (l * 0.45), pointe);
        chemin.cubicTo(pointe - dir * (lg * 0.35) - t * (l * 0.1),
                       b + normale * (lg * 0.25) + t * (l * 0.05), b);
    }
    chemin.closeSubpath();
    return chemin;
}

std::vector<QPointF> Reduire(std::vector<QPointF> points, QPointF centre, double facteur) {
    for (auto& q : points) {
        q = centre + (q - centre) * facteur;
    }
    return points;
}

std::vector<QPointF> Miroir(std::vector<QPointF> points) {
    for (auto& q : points) {
        q.setX(256.0 - q.x());
    }
    std::reverse(points.begin(), points.end());
    return points;
}

// Short strokes of fur inside `zone`, lying away from `origine`.
void Brins(QPainter& p, const QPainterPath& zone, QPointF origine, int nombre, double longueur,
           const QPen& plume, quint32 graine, const std::vector<QPointF>& aEviter) {
    Tirage tirage(graine);
    const QRectF boite = zone.boundingRect();
    for (int k = 0; k < nombre; ++k) {
        const QPointF a(tirage.Entre(boite.left(), boite.right()),
                        tirage.Entre(boite.top(), boite.bottom()));
        QPointF dir = a - origine;
        const double distance = std::max(1e-9, std::hypot(dir.x(), dir.y()));
        dir /= distance;
        dir = (dir + QPointF(0.0, 0.6)) / std::hypot(dir.x(), dir.y() + 0.6);
        const double l = longueur * tirage.Entre(0.6, 1.3);
        const QPointF b = a + dir * l;
        bool libre = zone.contains(a) && zone.contains(b);
        for (const QPointF& q : aEviter) {
            libre = libre && std::hypot(a.x() - q.x(), a.y() - q.y()) > 22.0 &&
                    std::hypot(b.x() - q.x(), b.y() - q.y()) > 22.0;
        }
        if (!libre) {
            continue;
        }
        QPainterPath brin(a);
        brin.quadTo((a + b) / 2.0 + QPointF(-dir.y(), dir.x()) * (l * tirage.Entre(-0.25, 0.25)),
                    b);
        p.strokePath(brin, plume);
    }
}

QImage Chien(int taille) {
    // Detail: 0 for the window icon (32), 1 for 48, 2 for the large sizes. The small ones get
    // fewer, longer locks and larger eyes and nose, so that the face still reads.
    const int detail = taille <= 32 ? 0 : (taille <= 48 ? 1 : 2);
    const double pixel = 256.0 / taille; // one pixel of the icon, in grid units
    QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(taille / 256.0, taille / 256.0);
    Tirage tirage(1234);

    const QColor trait(118, 118, 132);
    const double epaisseurTrait = std::max(2.4, 1.0 * pixel);
    const QPen plumeTrait(trait, epaisseurTrait, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QColor gris(206, 206, 218);
    const QPen plumeMeche(QColor(168, 168, 186, 150), std::max(1.3, 0.7 * pixel), Qt::SolidLine,
                          Qt::RoundCap, Qt::RoundJoin);

    // The ears: long shaggy flaps hanging beside the face, in the shade of the head.
    const std::vector<QPointF> oreille = {{76, 50},  {48, 54},  {28, 78},  {16, 120}, {14, 166},
                                          {28, 204}, {52, 214}, {70, 190}, {74, 140}, {80, 90}};
    for (int cote = 0; cote < 2; ++cote) {
        const std::vector<QPointF> points = cote == 0 ? oreille : Miroir(oreille);
        const double penche = cote == 0 ? 0.7 : -0.7;
        const double lg = detail == 0 ? 16.0 : 12.0;
        const auto longueur = [lg](QPointF q) { return q.y() > 160 ? lg * 1.5 : lg; };
        const QPainterPath dessous = Touffes(
            Contour(points, detail == 0 ? 9 : (detail == 1 ? 13 : 20)), longueur, penche, tirage);
        QLinearGradient ombre(0, 50, 0, 220);
        ombre.setColorAt(0.0, QColor(196, 196, 210));
        ombre.setColorAt(1.0, QColor(216, 216, 228));
        p.fillPath(dessous, ombre);
        p.strokePath(dessous, plumeTrait);
        if (detail > 0) {
            const QPointF centre = cote == 0 ? QPointF(44, 140) : QPointF(212, 140);
            const QPainterPath dessus = Touffes(
                Contour(Reduire(points, centre, 0.86), detail == 1 ? 11 : 18),
                [lg](QPointF q) { return q.y() > 160 ? lg * 1.3 : lg * 0.8; }, penche, tirage);
            QLinearGradient clair(0, 50, 0, 220);
            clair.setColorAt(0.0, QColor(226, 226, 234));
            clair.setColorAt(1.0, QColor(244, 244, 248));
            p.fillPath(dessus, clair);
            if (detail == 2) {
                p.strokePath(dessus, plumeMeche);
                Brins(p, dessus, QPointF(centre.x(), 40), 26, 22.0, plumeMeche,
                      61u + static_cast<quint32>(cote), {});
            }
        }
    }

    // The head: an under-coat in the shade with the outline, then the white top coat, with a
    // longer fringe on the crown and a beard under the chin.
    const std::vector<QPointF> tete = {{128, 36},  {168, 40},  {198, 62},  {212, 102}, {208, 150},
                                       {194, 186}, {166, 212}, {128, 222}, {90, 212},  {62, 186},
                                       {48, 150},  {44, 102},  {58, 62},   {88, 40}};
    const double lgTete = detail == 0 ? 16.0 : (detail == 1 ? 13.0 : 11.0);
    const auto longueurTete = [lgTete](QPointF q) {
        if (q.y() < 64) {
            return lgTete * 1.3;
        }
        if (q.y() > 188) {
            return lgTete * 1.45;
        }
        return lgTete;
    };
    const QPainterPath sousPoil = Touffes(Contour(tete, detail == 0 ? 15 : (detail == 1 ? 22 : 34)),
                                          longueurTete, 0.65, tirage);
    QRadialGradient ombreTete(QPointF(128, 128), 112);
    ombreTete.setColorAt(0.0, QColor(232, 232, 240));
    ombreTete.setColorAt(1.0, gris);
    p.fillPath(sousPoil, detail == 0 ? QBrush(QColor(244, 244, 248)) : QBrush(ombreTete));
    p.strokePath(sousPoil, plumeTrait);

    QRadialGradient fourrure(QPointF(128, 126), 100, QPointF(122, 110));
    fourrure.setColorAt(0.0, QColor(255, 255, 255));
    fourrure.setColorAt(0.6, QColor(251, 251, 252));
    fourrure.setColorAt(0.9, QColor(238, 238, 243));
    fourrure.setColorAt(1.0, QColor(228, 228, 236));
    QPainterPath dessus = sousPoil;
    if (detail > 0) {
        dessus = Touffes(
            Contour(Reduire(tete, QPointF(128, 130), 0.9), detail == 1 ? 18 : 30),
            [&](QPointF q) { return longueurTete(q) * 0.9; }, -0.6, tirage);
        p.fillPath(dessus, fourrure);
        if (detail == 2) {
            p.strokePath(dessus, plumeMeche);
        }
    } else {
        QPainterPath interieur;
        interieur.addEllipse(QPointF(128, 130), 74, 78);
        p.fillPath(interieur, fourrure);
    }

    const QPointF yeux[] = {QPointF(97, 120), QPointF(159, 120)};
    if (detail == 2) {
        Brins(p, dessus, QPointF(128, 150), 110, 16.0, plumeMeche, 99u, {yeux[0], yeux[1]});
    }

    // Eyes, in soft grey hollows of the fur.
    const double rayonOeil = detail == 0 ? 16.0 : (detail == 1 ? 14.0 : 12.5);
    for (const QPointF& oeil : yeux) {
        QRadialGradient creux(oeil, rayonOeil * 2.2);
        creux.setColorAt(0.0, QColor(170, 170, 190, 140));
        creux.setColorAt(0.5, QColor(180, 180, 198, 70));
        creux.setColorAt(1.0, QColor(190, 190, 204, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(creux);
        p.drawEllipse(oeil, rayonOeil * 2.2, rayonOeil * 2.2);
        QRadialGradient iris(oeil + QPointF(-2, -3), rayonOeil);
        iris.setColorAt(0.0, QColor(96, 60, 38));
        iris.setColorAt(0.55, QColor(48, 30, 24));
        iris.setColorAt(1.0, QColor(16, 12, 12));
        p.setBrush(iris);
        p.drawEllipse(oeil, rayonOeil, rayonOeil * 1.06);
        p.setBrush(QColor(255, 255, 255, 240));
        const double reflet = detail == 0 ? 5.0 : (detail == 1 ? 4.2 : 3.8);
        p.drawEllipse(oeil + QPointF(-rayonOeil * 0.36, -rayonOeil * 0.4), reflet, reflet);
        if (detail == 2) {
            p.setBrush(QColor(255, 255, 255, 140));
            p.drawEllipse(oeil + QPointF(rayonOeil * 0.4, rayonOeil * 0.42), 1.8, 1.8);
        }
    }

    // A shaggy fringe hanging from the crown over the brows, casting a little shade.
    {
        const int nombre = detail == 0 ? 5 : (detail == 1 ? 7 : 12);
        const double gauche = 62.0;
        const double droite = 194.0;
        const auto base = [](double x) {
            const double e = (x - 128.0) / 66.0;
            return 88.0 + 10.0 * e * e;
        };
        Tirage frange(55);
        QPainterPath bord(QPointF(gauche, base(gauche)));
        const double pas = (droite - gauche) / nombre;
        for (int k = 0; k < nombre; ++k) {
            const double x0 = gauche + pas * k;
            const double x1 = x0 + pas;
            // The locks part in the middle and fall outwards.
            const double vers = (x0 + x1) / 2.0 < 128.0 ? -1.0 : 1.0;
            const double lg = (detail == 0 ? 16.0 : 14.0) * frange.Entre(0.75, 1.25);
            const QPointF pointe((x0 + x1) / 2.0 + vers * pas * frange.Entre(0.1, 0.45),
                                 base((x0 + x1) / 2.0) + lg);
            const QPointF a(x0, base(x0));
            const QPointF b(x1, base(x1));
            bord.cubicTo(a + QPointF(vers * pas * 0.1, lg * 0.5),
                         pointe + QPointF(-vers * pas * 0.25, -lg * 0.35), pointe);
            bord.cubicTo(pointe + QPointF(-vers * pas * 0.05, -lg * 0.3), b + QPointF(0, lg * 0.15),
                         b);
        }
        QPainterPath meches(QPointF(gauche, 56));
        meches.connectPath(bord);
        meches.lineTo(droite, 56);
        meches.closeSubpath();
        p.fillPath(meches.translated(0, 4), QColor(170, 170, 190, 90));
        p.fillPath(meches, fourrure);
        if (detail == 2) {
            p.strokePath(bord, plumeMeche);
        }
    }

    // The muzzle: a whiter shaggy puff, shaded underneath.
    const std::vector<QPointF> museau = {{128, 138}, {152, 141}, {168, 156}, {168, 180},
                                         {150, 196}, {128, 201}, {106, 196}, {88, 180},
                                         {88, 156},  {104, 141}};
    if (detail > 0) {
        Tirage poils(404);
        const QPainterPath puff = Touffes(
            Contour(museau, detail == 1 ? 12 : 20),
            [detail](QPointF) { return detail == 1 ? 8.0 : 7.0; }, 0.0, poils);
        p.fillPath(puff.translated(0, 5), QColor(176, 176, 196, 100));
        QRadialGradient blanc(QPointF(128, 160), 50);
        blanc.setColorAt(0.0, QColor(255, 255, 255));
        blanc.setColorAt(0.8, QColor(252, 252, 253));
        blanc.setColorAt(1.0, QColor(240, 240, 245));
        p.fillPath(puff, blanc);
    }

    // The tongue, hanging below the mouth.
    const double langue = detail == 0 ? 1.25 : 1.0;
    QPainterPath tongue(QPointF(128 - 12 * langue, 180));
    tongue.cubicTo(128 - 14 * langue, 196 + 4 * langue, 128 - 8 * langue, 206 + 6 * langue, 128,
                   206 + 6 * langue);
    tongue.cubicTo(128 + 8 * langue, 206 + 6 * langue, 128 + 14 * langue, 196 + 4 * langue,
                   128 + 12 * langue, 180);
    tongue.closeSubpath();
    QLinearGradient rose(0, 180, 0, 214);
    rose.setColorAt(0.0, QColor(212, 78, 102));
    rose.setColorAt(1.0, QColor(246, 130, 150));
    p.fillPath(tongue, rose);
    if (detail > 0) {
        QPainterPath pli(QPointF(128, 186));
        pli.lineTo(128, 200);
        p.strokePath(pli, QPen(QColor(176, 52, 76), 2.0, Qt::SolidLine, Qt::RoundCap));
    }
    p.strokePath(tongue, QPen(QColor(156, 42, 66), std::max(1.6, 0.8 * pixel)));

    // The mouth under the nose.
    if (detail > 0) {
        QPainterPath bouche(QPointF(128, 164));
        bouche.lineTo(128, 176);
        bouche.moveTo(104, 174);
        bouche.quadTo(116, 186, 128, 176);
        bouche.quadTo(140, 186, 152, 174);
        p.strokePath(bouche, QPen(QColor(70, 62, 66), detail == 1 ? 5.0 : 3.2, Qt::SolidLine,
                                  Qt::RoundCap, Qt::RoundJoin));
    }

    // The nose: a big black rounded triangle with a wet shine.
    const double nez = detail == 0 ? 1.12 : (detail == 1 ? 1.08 : 1.0);
    QPainterPath truffe(QPointF(128, 170));
    truffe.cubicTo(118, 170, 106, 160, 105, 149);
    truffe.cubicTo(104, 139, 115, 135, 128, 135);
    truffe.cubicTo(141, 135, 152, 139, 151, 149);
    truffe.cubicTo(150, 160, 138, 170, 128, 170);
    truffe.closeSubpath();
    truffe = QTransform::fromTranslate(128, 152).scale(nez, nez).translate(-128, -152).map(truffe);
    QRadialGradient noir(QPointF(124, 146), 26);
    noir.setColorAt(0.0, QColor(72, 68, 72));
    noir.setColorAt(1.0, QColor(14, 12, 14));
    p.fillPath(truffe, noir);
    if (detail > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawEllipse(QPointF(121, 143), 7.0, 3.6);
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A Windows icon file holding the given square images: the small ones as 32-bit bitmaps with
// their mask, the 256 one as PNG, as Windows expects them.
QByteArray Ico(const std::vector<QImage>& images) {
    QByteArray fichier;
    const auto mot = [&fichier](int v) {
        fichier.append(static_cast<char>(v & 0xFF));
        fichier.append(static_cast<char>((v >> 8) & 0xFF));
    };
    const auto double_mot = [&](quint32 v) {
        mot(static_cast<int>(v & 0xFFFF));
        mot(static_cast<int>(v >> 16));
    };
    std::vector<QByteArray> donnees;
    for (const QImage& image : images) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        const int w = argb.width();
        if (w >= 256) {
            donnees.push_back(EnPng(argb));
            continue;
        }
        QByteArray dib;
        const auto dmot = [&dib](quint32 v) {
            for (int k = 0; k < 4; ++k) {
                dib.append(static_cast<char>((v >> (8 * k)) & 0xFF));
            }
        };
        const auto dmot16 = [&dib](int v) {
            dib.append(static_cast<char>(v & 0xFF));
            dib.append(static_cast<char>((v >> 8) & 0xFF));
        };
        const int h = argb.height();
        const int ligneMasque = ((w + 31) / 32) * 4;
        dmot(40);
        dmot(static_cast<quint32>(w));
        dmot(static_cast<quint32>(2 * h));
        dmot16(1);
        dmot16(32);
        dmot(0);
        dmot(static_cast<quint32>(w * h * 4 + ligneMasque * h));
        dmot(0);
        dmot(0);
        dmot(0);
        dmot(0);
        for (int y = h - 1; y >= 0; --y) {
            const auto* ligne = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                dib.append(static_cast<char>(qBlue(ligne[x])));
                dib.append(static_cast<char>(qGreen(ligne[x])));
                dib.append(static_cast<char>(qRed(ligne[x])));
                dib.append(static_cast<char>(qAlpha(ligne[x])));
            }
        }
        for (int y = h - 1; y >= 0; --y) {
            const auto* ligne = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            QByteArray masque(ligneMasque, '\0');
            for (int x = 0; x < w; ++x) {
                if (qAlpha(ligne[x]) == 0) {
                    masque[x / 8] = static_cast<char>(masque[x / 8] | (0x80 >> (x % 8)));
                }
            }
            dib.append(masque);
        }
        donnees.push_back(dib);
    }

    const int nombre = static_cast<int>(images.size());
    mot(0); // reserved
    mot(1); // icon
    mot(nombre);
    quint32 position = 6u + 16u * static_cast<quint32>(nombre);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int w = images[i].width();
        const int h = images[i].height();
        fichier.append(static_cast<char>(w >= 256 ? 0 : w));
        fichier.append(static_cast<char>(h >= 256 ? 0 : h));
        fichier.append('\0'); // no palette
        fichier.append('\0');
        mot(1);  // planes
        mot(32); // bits a pixel
        double_mot(static_cast<quint32>(donnees[i].size()));
        double_mot(position);
        position += static_cast<quint32>(donnees[i].size());
    }
    for (const QByteArray& d : donnees) {
        fichier.append(d);
    }
    return fichier;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir dossier(QString::fromLocal8Bit(argv[1]));
    if (!dossier.mkpath(QStringLiteral("icons"))) {
        Signaler("cannot create", dossier.filePath(QStringLiteral("icons")));
        return 1;
    }

    Enregistrer(Titre(), dossier.filePath(QStringLiteral("titre.png")));
    Enregistrer(Entete(), dossier.filePath(QStringLiteral("entete.png")));
    Enregistrer(Valider(), dossier.filePath(QStringLiteral("valider.png")));
    Enregistrer(Nouvelle(), dossier.filePath(QStringLiteral("nouvelle.png")));

    std::vector<QImage> pourIco;
    for (int taille : {32, 48, 128, 256}) {
        const QImage chien = Chien(taille);
        Enregistrer(chien, dossier.filePath(QStringLiteral("icons/folvane-%1.png").arg(taille)));
        if (taille != 128) {
            pourIco.push_back(chien);
        }
    }
    QFile ico(dossier.filePath(QStringLiteral("folvane.ico")));
    if (!ico.open(QIODevice::WriteOnly) || ico.write(Ico(pourIco)) < 0) {
        Signaler("cannot write", ico.fileName());
    }
    return erreur ? 1 : 0;
}
