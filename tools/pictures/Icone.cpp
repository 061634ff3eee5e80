// The icon: a shaggy white dog's face, seen from the front. Drawn on a 256 by 256 grid scaled
// to each size, with less fur detail and larger features at the small sizes.
#include "Commun.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRadialGradient>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace images {

namespace {

// A closed smooth outline through the points, cut into `nombre` points evenly spaced.
std::vector<QPointF> Contour(const std::vector<QPointF>& points, int nombre) {
    // A closed Catmull-Rom curve passes through every point and is sampled finely, then walked
    // again by length. The indices wrap around, and n is added before the 1 is taken off because
    // they are unsigned.
    const std::size_t n = points.size();
    std::vector<QPointF> fin;
    constexpr int Pas = 48;
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF p0 = points[(i + n - 1) % n];
        const QPointF p1 = points[i];
        const QPointF p2 = points[(i + 1) % n];
        const QPointF p3 = points[(i + 2) % n];
        // k stops short of Pas: t = 1 is the first sample of the next stretch, and would be there
        // twice.
        for (int k = 0; k < Pas; ++k) {
            const double t = static_cast<double>(k) / Pas;
            const double t2 = t * t;
            const double t3 = t2 * t;
            fin.push_back(0.5 * ((2.0 * p1) + (-p0 + p2) * t +
                                 (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t2 +
                                 (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * t3));
        }
    }
    // longueurs[i] is the distance along the curve to sample i. The extra last entry includes the
    // stretch back to the start, so it is the whole perimeter.
    std::vector<double> longueurs(fin.size() + 1, 0.0);
    for (std::size_t i = 0; i < fin.size(); ++i) {
        const QPointF d = fin[(i + 1) % fin.size()] - fin[i];
        longueurs[i + 1] = longueurs[i] + std::hypot(d.x(), d.y());
    }
    std::vector<QPointF> resultat;
    std::size_t j = 0;
    for (int k = 0; k < nombre; ++k) {
        // A perimeter of 800 cut in 4 gives 0, 200, 400 and 600; the end is not repeated, as it is
        // the start. The targets only grow, so j goes on from where it stood, and they stay below
        // the perimeter, which keeps j inside the table.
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
        // Shifts are measured on the untouched copy, so that one point's shift does not feed into
        // the next. On a straight, even run two neighbours moving towards each other still keep 56
        // % of their gap, and the order holds.
        contour[i] = regulier[i] + vers * tirage.Entre(-0.22, 0.22);
    }
    // Twice the signed area of the polygon. With y pointing down it is positive for an outline
    // that runs clockwise on the screen, and its sign turns the normals outwards whichever way the
    // points were listed.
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
        // Clockwise along the top, t is (1, 0) and the normal (0, -1), which is up and out of the
        // shape.
        const QPointF normale = QPointF(t.y(), -t.x()) * sens;
        const QPointF milieu = (a + b) / 2.0;
        // A length of 12 comes out between 7.2 and 16.2. The draws come from the caller's
        // generator, so a change in the number of locks or draws also changes the shapes drawn
        // with it afterwards.
        const double lg = longueur(milieu) * tirage.Entre(0.6, 1.35);
        // The normal and t are perpendicular unit vectors, so dir is at least 1 long and can be
        // divided by its length. A negative penche leans the lock back against the direction of
        // the outline.
        QPointF dir = normale + t * (penche * tirage.Entre(0.5, 1.5));
        dir /= std::hypot(dir.x(), dir.y());
        const QPointF pointe = milieu + dir * lg;
        // The front of the lock swells out and curls into the tip, its back is hollow.
        chemin.cubicTo(a + normale * (lg * 0.55) - t * (l * 0.05),
                       pointe - dir * (lg * 0.3) - t * (l * 0.45), pointe);
        // Ending on b, the start of the next lock, leaves no gap; the last lock ends on
        // contour[0].
        chemin.cubicTo(pointe - dir * (lg * 0.35) - t * (l * 0.1),
                       b + normale * (lg * 0.25) + t * (l * 0.05), b);
    }
    chemin.closeSubpath();
    return chemin;
}

// Pulls the points towards centre, keeping their order: at 0.86 a point 50 units away ends up 43
// away. The top coats are cut this way from the outline of the coat beneath.
std::vector<QPointF> Reduire(std::vector<QPointF> points, QPointF centre, double facteur) {
    for (auto& q : points) {
        q = centre + (q - centre) * facteur;
    }
    return points;
}

// Reflects across x = 128, the middle of the 256 grid: 76 becomes 180. A reflection turns the
// direction of the outline round, and reversing the list restores it, so a lean of the opposite
// sign gives the mirrored lean.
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
    // Having its own seed, the fur does not disturb the locks drawn from the caller's generator.
    Tirage tirage(graine);
    const QRectF boite = zone.boundingRect();
    for (int k = 0; k < nombre; ++k) {
        // Starts are drawn in the bounding box, and those that do not fit are dropped below, so
        // nombre counts the tries and not the strokes.
        const QPointF a(tirage.Entre(boite.left(), boite.right()),
                        tirage.Entre(boite.top(), boite.bottom()));
        QPointF dir = a - origine;
        const double distance = std::max(1e-9, std::hypot(dir.x(), dir.y()));
        dir /= distance;
        // The added 0.6 makes the hair droop, and the divisor is the length of the sum: a sideways
        // (1, 0) becomes about (0.86, 0.51).
        dir = (dir + QPointF(0.0, 0.6)) / std::hypot(dir.x(), dir.y() + 0.6);
        const double l = longueur * tirage.Entre(0.6, 1.3);
        const QPointF b = a + dir * l;
        // Only the two ends are tested, against the zone and against a circle of 22 units around
        // each point to avoid. That is wider than the 12.5 radius of the eyes at the detail where
        // points are given.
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

} // namespace

QImage Chien(int taille) {
    // Detail: 0 for the window icon (32), 1 for 48, 2 for the large sizes. The small ones get
    // fewer, longer locks and larger eyes and nose, so that the face still reads.
    const int detail = taille <= 32 ? 0 : (taille <= 48 ? 1 : 2);
    // 8 units at size 32, 1 at 256. Widths written as a multiple of it stay that many pixels wide
    // at any size.
    const double pixel = 256.0 / taille; // one pixel of the icon, in grid units
    QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on everything is given in the units of the 256 grid, gradients and pen widths
    // included.
    p.scale(taille / 256.0, taille / 256.0);
    // Shared by the ears and then the head, in that order: another count of locks on an ear
    // changes the head too.
    Tirage tirage(1234);

    const QColor trait(118, 118, 132);
    // At size 32 this is 8 units, one whole pixel; at 256 the minimum of 2.4 units holds.
    const double epaisseurTrait = std::max(2.4, 1.0 * pixel);
    const QPen plumeTrait(trait, epaisseurTrait, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QColor gris(206, 206, 218);
    const QPen plumeMeche(QColor(168, 168, 186, 150), std::max(1.3, 0.7 * pixel), Qt::SolidLine,
                          Qt::RoundCap, Qt::RoundJoin);

    // The ears: long shaggy flaps hanging beside the face, in the shade of the head.
    const std::vector<QPointF> oreille = {{76, 50},  {48, 54},  {28, 78},  {16, 120}, {14, 166},
                                          {28, 204}, {52, 214}, {70, 190}, {74, 140}, {80, 90}};
    // The ears are painted before the head, which then covers their inner edges.
    for (int cote = 0; cote < 2; ++cote) {
        const std::vector<QPointF> points = cote == 0 ? oreille : Miroir(oreille);
        // Both outlines run the same way round, down the outer side of the left ear but up that of
        // the right one. The opposite signs make the outer locks of both hang downwards.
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
            // A smaller, lighter coat leaves the shaded one showing as a rim. Size 32 has no room
            // for two layers.
            const QPainterPath dessus = Touffes(
                Contour(Reduire(points, centre, 0.86), detail == 1 ? 11 : 18),
                [lg](QPointF q) { return q.y() > 160 ? lg * 1.3 : lg * 0.8; }, penche, tirage);
            QLinearGradient clair(0, 50, 0, 220);
            clair.setColorAt(0.0, QColor(226, 226, 234));
            clair.setColorAt(1.0, QColor(244, 244, 248));
            p.fillPath(dessus, clair);
            if (detail == 2) {
                p.strokePath(dessus, plumeMeche);
                // The origin lies above the middle of the ear, so the strokes run down it; each
                // ear has its own seed.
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
    // y grows downwards: below 64 is the crown, above 188 the chin. At the large sizes the 11
    // units become 14.3 and about 16, before the random factor of Touffes.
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

    // The focal point is up and to the left of the centre, which puts the brightest white there.
    // The fringe is filled with this same gradient, so that it blends into the coat.
    QRadialGradient fourrure(QPointF(128, 126), 100, QPointF(122, 110));
    fourrure.setColorAt(0.0, QColor(255, 255, 255));
    fourrure.setColorAt(0.6, QColor(251, 251, 252));
    fourrure.setColorAt(0.9, QColor(238, 238, 243));
    fourrure.setColorAt(1.0, QColor(228, 228, 236));
    QPainterPath dessus = sousPoil;
    if (detail > 0) {
        // The negative lean lays these locks across those of the under-coat, which lean the other
        // way.
        dessus = Touffes(
            Contour(Reduire(tete, QPointF(128, 130), 0.9), detail == 1 ? 18 : 30),
            [&](QPointF q) { return longueurTete(q) * 0.9; }, -0.6, tirage);
        p.fillPath(dessus, fourrure);
        if (detail == 2) {
            p.strokePath(dessus, plumeMeche);
        }
    } else {
        // At size 32 a plain ellipse stands in for the top coat, and the under-coat gives the
        // shaggy edge.
        QPainterPath interieur;
        interieur.addEllipse(QPointF(128, 130), 74, 78);
        p.fillPath(interieur, fourrure);
    }

    const QPointF yeux[] = {QPointF(97, 120), QPointF(159, 120)};
    if (detail == 2) {
        // The strokes spread from the muzzle and keep clear of the eyes, which are painted after
        // them.
        Brins(p, dessus, QPointF(128, 150), 110, 16.0, plumeMeche, 99u, {yeux[0], yeux[1]});
    }

    // Eyes, in soft grey hollows of the fur.
    const double rayonOeil = detail == 0 ? 16.0 : (detail == 1 ? 14.0 : 12.5);
    for (const QPointF& oeil : yeux) {
        QRadialGradient creux(oeil, rayonOeil * 2.2);
        creux.setColorAt(0.0, QColor(170, 170, 190, 140));
        creux.setColorAt(0.5, QColor(180, 180, 198, 70));
        // The last stop is fully transparent and falls on the edge of the ellipse, so the hollow
        // fades out without a rim.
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
        // The shine sits up and to the left in both eyes, not mirrored, as from one light.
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
        // A shallow arch: y is 88 in the middle and 98 at both ends, 62 and 194, so the fringe
        // hangs lower at the sides.
        const auto base = [](double x) {
            const double e = (x - 128.0) / 66.0;
            return 88.0 + 10.0 * e * e;
        };
        // A generator of its own: the number of locks here leaves the rest of the face as it is.
        Tirage frange(55);
        QPainterPath bord(QPointF(gauche, base(gauche)));
        const double pas = (droite - gauche) / nombre;
        for (int k = 0; k < nombre; ++k) {
            const double x0 = gauche + pas * k;
            const double x1 = x0 + pas;
            // The locks part in the middle and fall outwards.
            const double vers = (x0 + x1) / 2.0 < 128.0 ? -1.0 : 1.0;
            // At the larger sizes a lock hangs 10.5 to 17.5 units below the arch, which brings the
            // tips down to about the top of the eyes.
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
        // The band from y = 56 down to the locks is closed in a path of its own. bord stays open,
        // so that stroking it draws the tips and no line across the forehead.
        QPainterPath meches(QPointF(gauche, 56));
        meches.connectPath(bord);
        meches.lineTo(droite, 56);
        meches.closeSubpath();
        // The shade is the same shape 4 units lower and must be painted first: the fringe then
        // covers all but its lower rim.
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
        // The line starts at 164, under the nose, which is painted later and hides its top. moveTo
        // then begins a new stroke, and the two arcs meet at the foot of the line, (128, 176).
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
    // Read from right to left: the centre (128, 152) goes to the origin, the shape is scaled, then
    // put back. The nose grows in place: at 1.12 its left edge moves from 105 to about 102.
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
    // The painter must let go of the image before it is converted and returned.
    p.end();
    // Painting was done in premultiplied colours; the caller gets plain ones with separate alpha.
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace images
