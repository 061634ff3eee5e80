// What the screen reader hears for a selector and for a history row, from the rules alone.
#include "Jeu.h"
#include "Parole.h"

#include <gtest/gtest.h>

#include <string>

using namespace folvane;

namespace {

struct CasPion {
    int tag;
    int couleur;
    const char* nom;
};
void PrintTo(const CasPion& c, std::ostream* os) {
    *os << "tag " << c.tag << " colour " << c.couleur;
}

class Selecteur : public ::testing::TestWithParam<CasPion> {};

TEST_P(Selecteur, Name) {
    EXPECT_EQ(NomPion(GetParam().tag, GetParam().couleur), GetParam().nom);
}

INSTANTIATE_TEST_SUITE_P(Cases, Selecteur,
                         ::testing::Values(
                             // each column, each colour
                             CasPion{0, 0, "Pion A : jaune"}, CasPion{1, 1, "Pion B : rouge"},
                             CasPion{2, 2, "Pion C : bleu"}, CasPion{3, 0, "Pion D : jaune"},
                             // no selector has these: said without reading outside the tables
                             CasPion{4, 1, "Pion ? : rouge"}, CasPion{-1, 2, "Pion ? : bleu"},
                             CasPion{0, 3, "Pion A : vide"}, CasPion{3, -1, "Pion D : vide"}));

struct CasLigne {
    int numero;
    std::string ligne;
    const char* parle;
};
void PrintTo(const CasLigne& c, std::ostream* os) {
    *os << c.numero << " \"" << c.ligne << '"';
}

class Ligne : public ::testing::TestWithParam<CasLigne> {};

TEST_P(Ligne, SpokenText) {
    EXPECT_EQ(TexteParle(GetParam().numero, GetParam().ligne), GetParam().parle);
}

INSTANTIATE_TEST_SUITE_P(
    GameRows, Ligne,
    ::testing::Values(
        // the rows the game writes: a try, a win, a reveal
        CasLigne{1, LigneHistorique("0120", 3), "001 : jaune, rouge, bleu, jaune, valeur 3"},
        CasLigne{1, LigneHistorique("0120", ValeurGagnante),
                 "001 : jaune, rouge, bleu, jaune, gagné"},
        CasLigne{1, LigneSolution("2201"), "001 : bleu, bleu, jaune, rouge, solution"},
        // numbered as painted: padded to three digits, never cut
        CasLigne{13, "1200,4", "013 : rouge, bleu, jaune, jaune, valeur 4"},
        CasLigne{1000, "0011,6", "1000 : jaune, jaune, rouge, rouge, valeur 6"}));

// Anything a test puts in the list is said as the screen shows it: a place without a colour
// digit has no disc and is "vide", and only what follows the first comma is the value.
INSTANTIATE_TEST_SUITE_P(
    MalformedRows, Ligne,
    ::testing::Values(
        CasLigne{1, "9x/3,2", "001 : vide, vide, vide, vide, valeur 2"},
        CasLigne{2, "21", "002 : bleu, rouge, vide, vide"},
        CasLigne{3, "", "003 : vide, vide, vide, vide"},
        CasLigne{4, "0120", "004 : jaune, rouge, bleu, jaune"},
        CasLigne{5, "0120,", "005 : jaune, rouge, bleu, jaune"},
        // a comma among the first four characters: no disc there, and the place after it is read
        CasLigne{6, "21,2", "006 : bleu, rouge, vide, bleu, valeur 2"},
        CasLigne{7, "0120,3,gagné", "007 : jaune, rouge, bleu, jaune, valeur 3,gagné"},
        CasLigne{8,
                 "\xE9\xFF\x80"
                 "3,gagné",
                 "008 : vide, vide, vide, vide, gagné"},
        // a NUL inside the row does not end it
        CasLigne{9, std::string("01\0002,1", 6), "009 : jaune, rouge, vide, bleu, valeur 1"}));

} // namespace
