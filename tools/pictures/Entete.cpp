// The heading strip behind the column headings of the history list.
#include "Commun.h"

namespace images {

namespace {

// The strip runs between these two greens.
const QColor VertFonce(47, 144, 48);
const QColor VertClair(150, 231, 151);

} // namespace

QImage Entete(double echelle) {
    // From one green to the other across the whole width, whatever the scale.
    const int Largeur = Taille(265, echelle);
    const int Hauteur = Taille(28, echelle);
    QImage image(Largeur, Hauteur, QImage::Format_RGB888);
    for (int x = 0; x < Largeur; ++x) {
        const auto canal = [x, Largeur](int a, int b) {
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

} // namespace images
