// Scoring a guess and the history row texts.
#include "Jeu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace folvane;

namespace {

struct ScoreCase {
    const char* code;
    const char* guess;
    const char* row;
};
void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.code << " vs " << c.guess;
}

class Score : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(Score, RowText) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(LigneHistorique(c.guess, ValeurEssai(c.guess, c.code)), c.row);
}

INSTANTIATE_TEST_SUITE_P(Cases, Score,
                         ::testing::Values(
                             // all four in place
                             ScoreCase{"0120", "0120", "0120,gagné"},
                             // nothing in place, every colour found elsewhere
                             ScoreCase{"0012", "1200", "1200,4"},
                             // three in place; the fourth guess peg finds no free code peg
                             ScoreCase{"0001", "0011", "0011,6"},
                             // two in place, then both ends pair up across
                             ScoreCase{"1000", "0001", "0001,6"},
                             // one 1 and one 0 pair up, the other two 1s find nothing
                             ScoreCase{"0001", "1110", "1110,2"},
                             // a code peg counted once only
                             ScoreCase{"2210", "1122", "1122,3"},
                             ScoreCase{"2202", "2220", "2220,6"}));

std::vector<std::string> AllCodes(bool legalOnly) {
    std::vector<std::string> codes;
    for (int n = 0; n < 81; ++n) {
        std::string s(4, '0');
        for (int p = 3, v = n; p >= 0; --p, v /= 3) {
            s[static_cast<std::size_t>(p)] = ChiffreCouleur(v % 3);
        }
        const bool fourOfOne = std::count(s.begin(), s.end(), s[0]) == 4;
        if (!legalOnly || !fourOfOne) {
            codes.push_back(s);
        }
    }
    return codes;
}

// Independent of the two passes: exact + sum over colours of min(count in guess, count in code).
int Formula(const std::string& guess, const std::string& code) {
    int exact = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        exact += guess[i] == code[i] ? 1 : 0;
    }
    int common = 0;
    for (char c = '0'; c <= '2'; ++c) {
        common += static_cast<int>(std::min(std::count(guess.begin(), guess.end(), c),
                                            std::count(code.begin(), code.end(), c)));
    }
    return exact + common;
}

TEST(Score, EveryGuessAgainstEveryLegalCode) {
    const auto codes = AllCodes(true);
    ASSERT_EQ(codes.size(), 78U);
    std::set<int> values;
    for (const auto& guess : AllCodes(false)) {
        for (const auto& code : codes) {
            const int v = ValeurEssai(guess, code);
            ASSERT_EQ(v, Formula(guess, code)) << "guess " << guess << " code " << code;
            // Four of a colour is refused before scoring; every guess that is played counts.
            if (std::count(guess.begin(), guess.end(), guess[0]) != 4) {
                values.insert(v);
            }
        }
    }
    EXPECT_EQ(values, (std::set<int>{1, 2, 3, 4, 5, 6, 8}));
}

TEST(Rows, TextsForATryAWinAndAReveal) {
    EXPECT_EQ(LigneHistorique("0120", 3), "0120,3");
    EXPECT_EQ(LigneHistorique("2201", 8), "2201,gagné");
    EXPECT_EQ(LigneSolution("2201"), "2201,solution");
    // "gagné" is UTF-8 text: the é is the two bytes C3 A9.
    EXPECT_EQ(LigneHistorique("0000", 8).substr(5), "gagn\xC3\xA9");
}

} // namespace
