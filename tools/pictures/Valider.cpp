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

} // namespace images
