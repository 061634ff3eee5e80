// The title: "FOLVANE" in wooden block letters with a dark shadow.
#include "Commun.h"

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace images {

namespace {

// The key colour: the bottom-left pixel of the picture.
const QColor FondTitre(230, 230, 230);

// The wood of one letter: flat-sawn grain, long loops of growth rings around a heart near the
// letter, warped by noise, with fine fibres along the grain. The heart and the grain are of the
// 100 % design: each pixel of a picture at the scale `echelle` takes the wood at its centre's
// place in the design, so that every scale shows the same grain, finer drawn.
QImage Bois(int largeur, int hauteur, double echelle, QPointF coeur, double pente, double ecart,
            quint32 graine) {
    QImage bois(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    const QColor clair(222, 168, 104);
    const QColor moyen(190, 127, 68);
    const QColor veine(118, 66, 30);
    const double c = std::cos(pente);
    const double s = std::sin(pente);
    for (int y = 0; y < hauteur; ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(bois.scanLine(y));
        for (int x = 0; x < largeur; ++x) {
            const double dx = (x + 0.5) / echelle - coeur.x();
            const double dy = (y + 0.5) / echelle - coeur.y();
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

} // namespace

QImage Titre(double echelle) {
    // The letters are laid out in the 100 % design of 210 x 50 pixels, then brought to the scale;
    // the lengths drawn with them are of the design, times `e`.
    const double e = echelle;
    const int Largeur = Taille(210, e);
    const int Hauteur = Taille(50, e);
    const QString mot = QStringLiteral("FOLVANE");
    const QFont police = Police(QStringLiteral("Liberation Sans"), 100, true, false);

    // The letters, each brought to the same height; the gaps between two letters, in pixels of the
    // design.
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
    for (double ecart : ecarts) {
        totalEcarts += ecart;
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
    // The letters at the scale, for drawing.
    std::vector<QPainterPath> traces = lettres;
    if (e != 1.0) {
        for (auto& l : traces) {
            l = QTransform::fromScale(e, e).map(l);
        }
    }

    QImage calque = CalqueVide(Largeur, Hauteur);
    QPainter p(&calque);
    p.setRenderHint(QPainter::Antialiasing);

    // The shadow, all letters at once so that overlapping edges do not darken.
    QPainterPath ombre;
    for (const auto& l : traces) {
        ombre = ombre.united(l);
    }
    p.fillPath(ombre.translated(3.0 * e, 3.0 * e), QColor(52, 38, 30));

    Tirage tirage(7);
    for (std::size_t i = 0; i < lettres.size(); ++i) {
        const QPainterPath& l = traces[i];
        const QRectF boite = lettres[i].boundingRect();
        const bool dessus = i % 2 == 0;
        // The heart of the wood, in the design's coordinates.
        const QPointF coeur(boite.center().x() + tirage.Entre(-12.0, 12.0),
                            boite.center().y() + (dessus ? -1.0 : 1.0) * tirage.Entre(4.0, 12.0));
        const QImage bois = Bois(Largeur, Hauteur, e, coeur, tirage.Entre(-0.12, 0.12),
                                 tirage.Entre(3.6, 4.6), 31u + static_cast<quint32>(i) * 7u);
        p.fillPath(l, QBrush(bois));
        // Cut edges: light along the top and left, darker along the bottom and right.
        const double biseau = 1.4 * e;
        p.fillPath(l.subtracted(l.translated(biseau, biseau)), QColor(255, 236, 200, 110));
        p.fillPath(l.subtracted(l.translated(-biseau, -biseau)), QColor(60, 30, 10, 90));
        p.strokePath(l, QPen(QColor(96, 54, 24), 0.9 * e));
    }
    p.end();
    return PoserSurFond(calque, FondTitre, 12);
}

} // namespace images
