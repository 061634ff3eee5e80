// The committed pictures at 150 % and 200 % are drawn for their scale: each at its exact size, the
// design of 100 % on the same key colour, with edges as steep as at 100 % and no pixel repeated
// as a larger picture made from the 100 % one would show.
#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

QImage Lire(const std::string& fichier) {
    const QString chemin =
        QStringLiteral(FOLVANE_RESOURCES_DIR "/") + QString::fromStdString(fichier);
    QImage image(chemin);
    EXPECT_FALSE(image.isNull()) << "cannot read " << chemin.toStdString();
    return image.convertToFormat(QImage::Format_RGB32);
}

// The step between two neighbouring pixels: the largest difference of one channel.
int Pas(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Every step between two neighbours, across and down, steepest first.
std::vector<int> Pas(const QImage& image) {
    std::vector<int> pas;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (x + 1 < image.width()) {
                pas.push_back(Pas(image.pixel(x, y), image.pixel(x + 1, y)));
            }
            if (y + 1 < image.height()) {
                pas.push_back(Pas(image.pixel(x, y), image.pixel(x, y + 1)));
            }
        }
    }
    std::sort(pas.begin(), pas.end(), std::greater<>());
    return pas;
}

double MoyenneDesPremiers(const std::vector<int>& pas, std::size_t nombre) {
    nombre = std::clamp<std::size_t>(nombre, 1, pas.size());
    double somme = 0.0;
    for (std::size_t i = 0; i < nombre; ++i) {
        somme += pas[i];
    }
    return somme / static_cast<double>(nombre);
}

// Of the neighbouring lines (rows, or columns with `colonnes`) that are not both wholly of the key
// colour, the share equal to the line before. A picture enlarged by repeating pixels at the scale
// s repeats at least 1 - 1/s of them: a third at 150 %, half at 200 %.
double LignesRepetees(const QImage& image, bool colonnes) {
    const QRgb cle = image.pixel(0, image.height() - 1);
    const int lignes = colonnes ? image.width() : image.height();
    const int long_ = colonnes ? image.height() : image.width();
    const auto pixel = [&](int ligne, int i) {
        return colonnes ? image.pixel(ligne, i) : image.pixel(i, ligne);
    };
    int paires = 0;
    int repetees = 0;
    for (int l = 0; l + 1 < lignes; ++l) {
        bool toutCle = true;
        bool egales = true;
        for (int i = 0; i < long_; ++i) {
            toutCle = toutCle && pixel(l, i) == cle && pixel(l + 1, i) == cle;
            egales = egales && pixel(l, i) == pixel(l + 1, i);
        }
        if (!toutCle) {
            ++paires;
            repetees += egales ? 1 : 0;
        }
    }
    return paires > 0 ? static_cast<double>(repetees) / paires : 0.0;
}

// How far a picture at a larger scale, reduced to the size of the 100 % one, lies from it: the mean
// difference of a channel, out of 255.
double EcartMoyen(const QImage& cent, const QImage& grande) {
    const QImage reduite =
        grande.scaled(cent.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double somme = 0.0;
    for (int y = 0; y < cent.height(); ++y) {
        for (int x = 0; x < cent.width(); ++x) {
            const QRgb a = cent.pixel(x, y);
            const QRgb b = reduite.pixel(x, y);
            somme += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                     std::abs(qBlue(a) - qBlue(b));
        }
    }
    return somme / (3.0 * cent.width() * cent.height());
}

struct Echelle {
    double facteur;
    const char* suffixe;
};
const Echelle Echelles[] = {{1.5, "@1.5x"}, {2.0, "@2x"}};

std::string Fichier(const std::string& nom, const char* suffixe) {
    return nom + suffixe + ".png";
}

// Each picture at 100 %, 150 % and 200 %: its length, halves rounded up.
struct Tailles {
    const char* nom;
    int largeur[3];
    int hauteur[3];
};
const Tailles LesTailles[] = {{"titre", {210, 315, 420}, {50, 75, 100}},
                              {"entete", {265, 398, 530}, {28, 42, 56}},
                              {"valider", {62, 93, 124}, {36, 54, 72}},
                              {"nouvelle", {73, 110, 146}, {26, 39, 52}}};

TEST(Pictures, EachScaleHasItsExactSize) {
    const char* suffixes[] = {"", "@1.5x", "@2x"};
    for (const Tailles& t : LesTailles) {
        for (int i = 0; i < 3; ++i) {
            const std::string fichier = Fichier(t.nom, suffixes[i]);
            const QImage image = Lire(fichier);
            EXPECT_EQ(image.width(), t.largeur[i]) << fichier;
            EXPECT_EQ(image.height(), t.hauteur[i]) << fichier;
        }
    }
}

// The pictures with edges: the title, VALIDER and the rings of a new game, each on its key colour.
class DrawnForTheScale : public testing::TestWithParam<const char*> {};

TEST_P(DrawnForTheScale, NotEnlargedFromTheHundredPercentOne) {
    const std::string nom = GetParam();
    const QImage cent = Lire(Fichier(nom, ""));
    const std::vector<int> pasCent = Pas(cent);
    // The steepest steps of the 100 % picture: about its edges' length in pixels.
    const std::size_t bords = pasCent.size() / 100;
    const double raideurCent = MoyenneDesPremiers(pasCent, bords);
    ASSERT_GT(raideurCent, 120.0) << nom << " has no sharp edge to compare";
    for (const Echelle& e : Echelles) {
        const std::string fichier = Fichier(nom, e.suffixe);
        const QImage image = Lire(fichier);
        // The game leaves out the same colour at every scale.
        EXPECT_EQ(QColor(image.pixel(0, image.height() - 1)),
                  QColor(cent.pixel(0, cent.height() - 1)))
            << fichier << ": another key colour than at 100 %";
        // The same design: brought back to 100 %, it shows what the 100 % picture shows, but for
        // the blur of the reduction (a design drawn at the wrong place or size is far off).
        EXPECT_LT(EcartMoyen(cent, image), 12.0) << fichier << ": not the design of 100 %";
        // Not repeated pixels: hardly a row or a column equal to its neighbour.
        EXPECT_LT(LignesRepetees(image, false), 0.15) << fichier << ": rows repeated";
        EXPECT_LT(LignesRepetees(image, true), 0.15) << fichier << ": columns repeated";
        // Not smoothed: the edges, `facteur` times longer, step as steeply as at 100 % (an
        // enlargement with filtering spreads each step over two pixels or so).
        const double raideur = MoyenneDesPremiers(
            Pas(image),
            static_cast<std::size_t>(std::lround(static_cast<double>(bords) * e.facteur)));
        EXPECT_GT(raideur, 0.8 * raideurCent)
            << fichier << ": edges of " << raideur << " against " << raideurCent << " at 100 %";
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, DrawnForTheScale,
                         testing::Values("titre", "valider", "nouvelle"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// The rings of a new game lie on white, the key colour the game leaves out to show the grey face
// of the window (Fusion's window colour) there; every ring is darker than that face. Their smoothed
// edges are blended toward the face at every scale: one blended toward the white key would be
// lighter than the face, a pale halo around the rings on the window.
TEST(Pictures, RingsHaveNoWhiteHaloOnTheWindow) {
    const int face = 239;
    for (const char* suffixe : {"", "@1.5x", "@2x"}) {
        const std::string fichier = Fichier("nouvelle", suffixe);
        const QImage image = Lire(fichier);
        ASSERT_FALSE(image.isNull());
        const QRgb cle = image.pixel(0, image.height() - 1);
        ASSERT_EQ(QColor(cle), QColor(Qt::white)) << fichier;
        const auto estCle = [&](int x, int y) {
            return image.rect().contains(x, y) && image.pixel(x, y) == cle;
        };
        int bord = 0;
        int halo = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (p == cle || !(estCle(x - 1, y) || estCle(x + 1, y) || estCle(x, y - 1) ||
                                  estCle(x, y + 1))) {
                    continue;
                }
                ++bord;
                halo += std::max({qRed(p), qGreen(p), qBlue(p)}) > face ? 1 : 0;
            }
        }
        EXPECT_GT(bord, 0) << fichier;
        EXPECT_EQ(halo, 0) << fichier << ": of " << bord << " pixels next to the white, " << halo
                           << " are lighter than the window";
    }
}

// The heading strip has no edge: at every scale it runs from one green to the other across its
// whole width, one step of a channel at most from a column to the next, the same on every row.
TEST(Pictures, HeadingStripSpansEveryWidth) {
    for (const char* suffixe : {"", "@1.5x", "@2x"}) {
        const std::string fichier = Fichier("entete", suffixe);
        const QImage image = Lire(fichier);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(47, 144, 48)) << fichier;
        EXPECT_EQ(QColor(image.pixel(image.width() - 1, 0)), QColor(150, 231, 151)) << fichier;
        int pire = 0;
        for (int x = 0; x + 1 < image.width(); ++x) {
            pire = std::max(pire, Pas(image.pixel(x, 0), image.pixel(x + 1, 0)));
        }
        EXPECT_LE(pire, 1) << fichier;
        for (int y = 1; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ASSERT_EQ(image.pixel(x, y), image.pixel(x, 0))
                    << fichier << " at " << x << "," << y;
            }
        }
    }
}

} // namespace
