// The pieces shared by the pictures: noise, blending, fonts, the key colour, saving.
#include "Commun.h"

#include <QFontInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace images {

namespace {

// The grey of the window behind the transparent pictures: the window colour of Qt's Fusion style.
const QColor GrisFenetre(239, 239, 239);

// Set by Signaler and not cleared again here: one fault marks the whole run, while drawing goes
// on.
bool erreur = false;

// A repeatable value in [0, 1] for a lattice point. The sums wrap modulo 2^32, so negative
// coordinates hash as well as positive ones; the low 24 bits are kept, and both ends can come out.
double Hachage(int x, int y, quint32 graine) {
    quint32 h = static_cast<quint32>(x) * 374761393u + static_cast<quint32>(y) * 668265263u +
                graine * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFFFu) / 16777215.0;
}

} // namespace

void Signaler(const char* message, const QString& detail) {
    std::fprintf(stderr, "make-pictures: %s %s\n", message, qPrintable(detail));
    erreur = true;
}

bool EnErreur() {
    return erreur;
}

int Taille(int base, double echelle) {
    return static_cast<int>(std::floor(base * echelle + 0.5));
}

// Blends the hashes of the four lattice points around (x, y). Floor, not a cast, finds the cell:
// -0.25 is in cell -1 at fraction 0.75, so the noise runs on smoothly across zero.
double Bruit(double x, double y, quint32 graine) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    double tx = x - fx;
    double ty = y - fy;
    // Eased weights have a slope of zero at both ends, so neighbouring cells meet without a
    // crease: 0.25 becomes 0.15625, and 0.5 stays.
    tx = tx * tx * (3.0 - 2.0 * tx);
    ty = ty * ty * (3.0 - 2.0 * ty);
    const double a = Hachage(ix, iy, graine);
    const double b = Hachage(ix + 1, iy, graine);
    const double c = Hachage(ix, iy + 1, graine);
    const double d = Hachage(ix + 1, iy + 1, graine);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Expects at least one octave, as the sum is divided by the weights used: three give 0.5 + 0.25 +
// 0.125 = 0.875, which brings the result back to [0, 1].
double Volutes(double x, double y, quint32 graine, int octaves) {
    double somme = 0.0;
    double poids = 0.5;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed, and a step of 2.03 instead of 2, so that the lattices of
        // the octaves do not line up.
        somme += poids * Bruit(x, y, graine + static_cast<quint32>(i) * 17u);
        total += poids;
        poids *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return somme / total;
}

// The two edges must differ, as their distance is the divisor. With bord0 above bord1 the ramp
// falls instead of rising.
double Lisser(double bord0, double bord1, double x) {
    const double t = std::clamp((x - bord0) / (bord1 - bord0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// The result is opaque: the alpha of a and b is not read.
QColor Melange(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QImage CalqueVide(int largeur, int hauteur) {
    QImage calque(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    calque.fill(Qt::transparent);
    return calque;
}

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
                // The channels are premultiplied, so only the grey's share is added, with 127 to
                // round the division. White at alpha 128 holds 128 and gets (239 * 127 + 127) /
                // 255 = 119, which makes 247.
                r = qRed(p) + (fr * (255 - a) + 127) / 255;
                g = qGreen(p) + (fg * (255 - a) + 127) / 255;
                b = qBlue(p) + (fb * (255 - a) + 127) / 255;
                r = std::min(r, 255);
                g = std::min(g, 255);
                b = std::min(b, 255);
                if (r == fond.red() && g == fond.green() && b == fond.blue()) {
                    // A light key colour is stepped darker and a dark one lighter.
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
    // The window takes its key colour from this pixel: artwork here would make it leave out the
    // wrong colour. The fault is reported, and the picture still returned.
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

QFont Police(const QString& famille, int pixels, bool gras, bool italique) {
    QFont police(famille);
    police.setPixelSize(pixels);
    police.setBold(gras);
    police.setItalic(italique);
    police.setStyleStrategy(QFont::PreferAntialias);
    police.setHintingPreference(QFont::PreferFullHinting);
    // Qt silently puts another font in place of a missing one; QFontInfo tells which family was
    // really matched.
    if (QFontInfo(police).family() != famille) {
        Signaler("font not found (install fonts-liberation):", famille);
    }
    return police;
}

} // namespace images
