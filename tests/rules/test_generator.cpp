// The random source and the drawing of hidden codes.
#include "Hasard.h"
#include "Jeu.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace folvane;

namespace {

// A game whose window calls are thrown away: enough to draw codes.
class SilentGame : public JeuFolvane {
protected:
    void ViderHistorique() override {}
    void ColorierPion(int /*tag*/, CouleurRGB /*colour*/) override {}
    void AfficherMessage(std::string_view /*text*/) override {}
};

// Pins the raw numbers apart from the drawing of codes: if this fails along with the seeded codes
// below, look at the generator first.
TEST(Generator, FirstValuesAfterSeedOne) {
    folvane::srand(1);
    const std::vector<int> expected{346, 130, 10982, 1090, 11656, 7117, 17595, 6415, 22948, 31126};
    std::vector<int> seen;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        seen.push_back(folvane::rand());
    }
    EXPECT_EQ(seen, expected);
}

struct SeedCase {
    std::uint32_t seed;
    std::vector<std::string> codes;
};
// GoogleTest finds this by argument-dependent lookup and uses it to name the case in its output.
void PrintTo(const SeedCase& c, std::ostream* os) {
    *os << "seed " << c.seed;
}

class Codes : public ::testing::TestWithParam<SeedCase> {};

TEST_P(Codes, SuccessiveDrawsAreReproducible) {
    // Seeded once, before the loop: the listed codes are successive draws from one sequence, not
    // first draws.
    folvane::srand(GetParam().seed);
    SilentGame game;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < GetParam().codes.size(); ++i) {
        game.GenererCode();
        seen.emplace_back(game.CodeSecret.data());
    }
    EXPECT_EQ(seen, GetParam().codes);
}

// The new-game tests in test_game.cpp rely on the first two codes of seed 1, so a change to the
// drawing must be carried there too.
INSTANTIATE_TEST_SUITE_P(Seeds, Codes,
                         ::testing::Values(SeedCase{1, {"2110", "1200", "0112", "2101", "1101"}},
                                           SeedCase{42, {"1210", "2120", "0100", "2001", "0212"}},
                                           SeedCase{0, {"1121", "0211", "2101", "1101", "2200"}}));

TEST(Codes, NeverFourOfAColourAndEveryLegalCodeAppears) {
    folvane::srand(12345);
    SilentGame game;
    std::map<std::string, int> seen;
    for (int i = 0; i < 50000; ++i) {
        game.GenererCode();
        // Checked before the string is built, since that reads up to the first NUL; the size check
        // then rules out an earlier one.
        ASSERT_EQ(game.CodeSecret[4], '\0');
        const std::string code(game.CodeSecret.data());
        ASSERT_EQ(code.size(), 4U);
        ASSERT_EQ(code.find_first_not_of("012"), std::string::npos) << code;
        ASSERT_NE(code, "0000");
        ASSERT_NE(code, "1111");
        ASSERT_NE(code, "2222");
        ++seen[code];
    }
    // Four pegs of three colours give 81 codes, less the three of a single colour. With 50000
    // draws, about 640 for each code, and a fixed seed, the result is the same on every run.
    EXPECT_EQ(seen.size(), 78U);
}

} // namespace
