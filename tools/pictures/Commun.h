// The pieces shared by the pictures of FOLVANE: a seeded random generator, smooth noise, colour
// blending, the Liberation fonts, and the laying of artwork onto the key colour of a
// "transparent" picture.
//
// The window shows a "transparent" picture by leaving out every pixel whose colour equals the
// colour of its bottom-left pixel. So each such picture is drawn as artwork on a transparent
// layer first, then laid onto its key colour: the edge pixels of the artwork are blended with the
// grey of the window (that is what the player sees around them), and an artwork pixel that would
// come out exactly in the key colour is nudged by one step so that it is not left out. So at every
// scale no edge is blended into the key colour, which would show as a halo of it on the window.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QtGlobal>

namespace images {

// The pictures, one source file each, each drawn for a screen scale (1 for 100 %, 1.5, 2): the
// same design from the same vectors, fonts and seeds, its lengths and font sizes multiplied by the
// scale and its noise sampled in the coordinates of the 100 % design, at Taille(base, scale).
QImage Titre(double echelle);    // the wooden title "FOLVANE" (Titre.cpp)
QImage Entete(double echelle);   // the heading strip of the history list (Entete.cpp)
QImage Valider(double echelle);  // the "VALIDER" button (Valider.cpp)
QImage Nouvelle(double echelle); // the "new game" button (Nouvelle.cpp)
QImage Chien(int taille);        // the icon at one size (Icone.cpp)

// A length of the 100 % picture at a scale, in whole pixels, halves rounded up: 73 at 1.5 is 110.
int Taille(int base, double echelle);

// Reports a fault on the error output; the program then ends with code 1.
void Signaler(const char* message, const QString& detail);
bool EnErreur();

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
double Bruit(double x, double y, quint32 graine);
// A few octaves of noise, in about [0, 1].
double Volutes(double x, double y, quint32 graine, int octaves);
double Lisser(double bord0, double bord1, double x);
QColor Melange(const QColor& a, const QColor& b, double t);

// A transparent layer to draw artwork on.
QImage CalqueVide(int largeur, int hauteur);
// Lays the artwork onto the key colour (see the top of this file) and gives the 24-bit picture.
// Artwork pixels fainter than `seuil` (alpha out of 255) count as background.
QImage PoserSurFond(const QImage& calque, const QColor& fond, int seuil);

// A font of the given Liberation family; the pictures must not fall back on another font.
QFont Police(const QString& famille, int pixels, bool gras, bool italique);

void Enregistrer(const QImage& image, const QString& chemin);

} // namespace images
