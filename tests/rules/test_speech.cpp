// What the screen reader hears for a selector and for a history row, from the rules alone.
#include "Jeu.h"
#include "Parole.h"

#include <gtest/gtest.h>

#include <string>

using namespace folvane;

namespace {

struct SelectorCase {
    int tag;
    int colour;
    const char* name;
};
void PrintTo(const SelectorCase& c, std::ostream* os) {
    *os << "tag " << c.tag << " colour " << c.colour;
}

class SelectorName : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(SelectorName, Name) {
    EXPECT_EQ(NomPion(GetParam().tag, GetParam().colour), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectorName,
    ::testing::Values(
        // each column, each colour
        SelectorCase{0, 0, "Pion A : jaune"}, SelectorCase{1, 1, "Pion B : rouge"},
        SelectorCase{2, 2, "Pion C : bleu"}, SelectorCase{3, 0, "Pion D : jaune"},
        // no selector has these: said without reading outside the tables
        SelectorCase{4, 1, "Pion ? : rouge"}, SelectorCase{-1, 2, "Pion ? : bleu"},
        SelectorCase{0, 3, "Pion A : vide"}, SelectorCase{3, -1, "Pion D : vide"}));

struct RowCase {
    int number;
    std::string row;
    const char* spoken;
};
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.number << " \"" << c.row << '"';
}

class SpokenRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(SpokenRow, SpokenText) {
    EXPECT_EQ(TexteParle(GetParam().number, GetParam().row), GetParam().spoken);
}

INSTANTIATE_TEST_SUITE_P(
    GameRows, SpokenRow,
    ::testing::Values(
        // the rows the game writes: a try, a win, a reveal
        RowCase{1, LigneHistorique("0120", 3), "001 : jaune, rouge, bleu, jaune, valeur 3"},
        RowCase{1, LigneHistorique("0120", ValeurGagnante),
                "001 : jaune, rouge, bleu, jaune, gagné"},
        RowCase{1, LigneSolution("2201"), "001 : bleu, bleu, jaune, rouge, solution"},
        // numbered as painted: padded to three digits, never cut
        RowCase{13, "1200,4", "013 : rouge, bleu, jaune, jaune, valeur 4"},
        RowCase{1000, "0011,6", "1000 : jaune, jaune, rouge, rouge, valeur 6"}));

// Anything a test puts in the list is said as the screen shows it: a place without a colour
// digit has no disc and is "vide", and only what follows the first comma is the value.
INSTANTIATE_TEST_SUITE_P(
    MalformedRows, SpokenRow,
    ::testing::Values(
        RowCase{1, "9x/3,2", "001 : vide, vide, vide, vide, valeur 2"},
        RowCase{2, "21", "002 : bleu, rouge, vide, vide"},
        RowCase{3, "", "003 : vide, vide, vide, vide"},
        RowCase{4, "0120", "004 : jaune, rouge, bleu, jaune"},
        RowCase{5, "0120,", "005 : jaune, rouge, bleu, jaune"},
        // a comma among the first four characters: no disc there, and the place after it is read
        RowCase{6, "21,2", "006 : bleu, rouge, vide, bleu, valeur 2"},
        RowCase{7, "0120,3,gagné", "007 : jaune, rouge, bleu, jaune, valeur 3,gagné"},
        RowCase{8,
                "\xE9\xFF\x80"
                "3,gagné",
                "008 : vide, vide, vide, vide, gagné"},
        // a NUL inside the row does not end it
        RowCase{9, std::string("01\0002,1", 6), "009 : jaune, rouge, vide, bleu, valeur 1"}));

} // namespace
