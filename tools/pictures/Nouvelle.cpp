// The "new game" button: three pairs of interlaced rings, blue, magenta and green.
#include "Commun.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace images {

namespace {

// The key colour: the bottom-left pixel of the picture.
const QColor FondNouvelle(255, 255, 255);

} // namespace

QImage Nouvelle(double echelle) {
    // The design is 73 x 26 pixels at 100 %; every length below is of the design, times `e`.
    const double e = echelle;
    const double Hauteur = 26.0;
    QImage calque = CalqueVide(Taille(73, e), Taille(26, e));
    QPainter p(&calque);
    p.setRenderHint(QPainter::Antialiasing);

    // Each pair: the front ring and the deeper one behind it.
    const QColor teintes[][2] = {{QColor(40, 96, 236), QColor(20, 52, 176)},
                                 {QColor(222, 44, 184), QColor(158, 18, 128)},
                                 {QColor(38, 172, 70), QColor(18, 116, 40)}};
    const double centres[] = {12.25, 36.5, 60.75};
    const double a = 13.8 * e;
    const double b = 5.2 * e;
    const double epaisseur = 2.0 * e;
    for (int i = 0; i < 3; ++i) {
        const QPointF centre(centres[i] * e, Hauteur / 2.0 * e);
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
        const double bande = (Hauteur / 2.0 - 4.0) * e;
        QPainterPath dessus;
        dessus.addRect(QRectF(centre.x() - 4.5 * e, 0.0, 9.0 * e, bande));
        dessus.addRect(QRectF(centre.x() - 4.5 * e, (Hauteur / 2.0 + 4.0) * e, 9.0 * e, bande));
        p.save();
        p.setClipPath(dessus);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.strokePath(anneauA, QPen(Qt::black, epaisseur + 2.0 * e));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.strokePath(anneauA, plume);
        p.restore();
    }
    p.end();
    return PoserSurFond(calque, FondNouvelle, 10);
}

} // namespace images
