// The "VALIDER" button: a raised green face with rounded corners.
#include "Commun.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

namespace images {

namespace {

// The key colour: the bottom-left pixel of the picture.
const QColor FondValider(200, 200, 200);

} // namespace

QImage Valider(double echelle) {
    // The design is 62 x 36 pixels at 100 %; every length below is of the design, times `e`.
    const double e = echelle;
    const double Largeur = 62.0;
    const double Hauteur = 36.0;
    QImage calque = CalqueVide(Taille(62, e), Taille(36, e));
    QPainter p(&calque);
    p.setRenderHint(QPainter::Antialiasing);

    // The dark edge is a line of one design pixel whose outer side lies on the picture's border.
    const QRectF face(0.5 * e, 0.5 * e, (Largeur - 1.0) * e, (Hauteur - 1.0) * e);
    const double rayon = 8.0;
    QPainterPath bord;
    bord.addRoundedRect(face, rayon * e, rayon * e);

    QLinearGradient relief(0, 0, 0, Hauteur * e);
    relief.setColorAt(0.0, QColor(178, 238, 160));
    relief.setColorAt(0.45, QColor(88, 196, 80));
    relief.setColorAt(0.55, QColor(66, 176, 62));
    relief.setColorAt(1.0, QColor(30, 112, 34));
    p.fillPath(bord, relief);

    // The shine on the upper half.
    QPainterPath eclat;
    eclat.addRoundedRect(QRectF(3.0 * e, 2.0 * e, (Largeur - 6.0) * e, Hauteur * 0.42 * e),
                         (rayon - 2.0) * e, (rayon - 2.5) * e);
    QLinearGradient brillance(0, 2.0 * e, 0, (2.0 + Hauteur * 0.42) * e);
    brillance.setColorAt(0.0, QColor(255, 255, 255, 120));
    brillance.setColorAt(1.0, QColor(255, 255, 255, 18));
    p.fillPath(eclat, brillance);

    // A light inner rim along the top, the dark edge all round.
    QPainterPath interieur;
    interieur.addRoundedRect(face.adjusted(1.0 * e, 1.0 * e, -1.0 * e, -1.0 * e), (rayon - 1.0) * e,
                             (rayon - 1.0) * e);
    QLinearGradient rebord(0, 0, 0, Hauteur * e);
    rebord.setColorAt(0.0, QColor(255, 255, 255, 150));
    rebord.setColorAt(0.5, QColor(255, 255, 255, 0));
    rebord.setColorAt(1.0, QColor(0, 40, 0, 60));
    p.strokePath(interieur, QPen(QBrush(rebord), 1.0 * e));
    p.strokePath(bord, QPen(QColor(18, 72, 20), 1.0 * e));

    // The text at the font size of the scale, hinted for it.
    const QFont police = Police(QStringLiteral("Liberation Sans"), qRound(12 * e), true, true);
    p.setFont(police);
    const QRectF zone(0.0, 0.0, Largeur * e, (Hauteur - 1.0) * e);
    p.setPen(QColor(200, 245, 190, 140));
    p.drawText(zone.translated(0.0, 1.0 * e), Qt::AlignCenter, QStringLiteral("VALIDER"));
    p.setPen(Qt::black);
    p.drawText(zone, Qt::AlignCenter, QStringLiteral("VALIDER"));
    p.end();
    return PoserSurFond(calque, FondValider, 8);
}

} // namespace images
