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
class JeuMuet : public JeuFolvane {
protected:
    void ViderHistorique() override {}
    void ColorierPion(int /*tag*/, CouleurRGB /*couleur*/) override {}
    void AfficherMessage(std::string_view /*texte*/) override {}
};

TEST(Generator, FirstValuesAfterSeedOne) {
    folvane::srand(1);
    const std::vector<int> attendu{346, 130, 10982, 1090, 11656, 7117, 17595, 6415, 22948, 31126};
    std::vector<int> vu;
    for (std::size_t i = 0; i < attendu.size(); ++i) {
        vu.push_back(folvane::rand());
    }
    EXPECT_EQ(vu, attendu);
}

struct CasGraine {
    std::uint32_t graine;
    std::vector<std::string> codes;
};
void PrintTo(const CasGraine& c, std::ostream* os) {
    *os << "seed " << c.graine;
}

class Codes : public ::testing::TestWithParam<CasGraine> {};

TEST_P(Codes, SuccessiveDrawsAreReproducible) {
    folvane::srand(GetParam().graine);
    JeuMuet jeu;
    std::vector<std::string> vus;
    for (std::size_t i = 0; i < GetParam().codes.size(); ++i) {
        jeu.GenererCode();
        vus.emplace_back(jeu.CodeSecret.data());
    }
    EXPECT_EQ(vus, GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Codes,
                         ::testing::Values(CasGraine{1, {"2110", "1200", "0112", "2101", "1101"}},
                                           CasGraine{42, {"1210", "2120", "0100", "2001", "0212"}},
                                           CasGraine{0, {"1121", "0211", "2101", "1101", "2200"}}));

TEST(Codes, NeverFourOfAColourAndEveryLegalCodeAppears) {
    folvane::srand(12345);
    JeuMuet jeu;
    std::map<std::string, int> vus;
    for (int i = 0; i < 50000; ++i) {
        jeu.GenererCode();
        ASSERT_EQ(jeu.CodeSecret[4], '\0');
        const std::string code(jeu.CodeSecret.data());
        ASSERT_EQ(code.size(), 4U);
        ASSERT_EQ(code.find_first_not_of("012"), std::string::npos) << code;
        ASSERT_NE(code, "0000");
        ASSERT_NE(code, "1111");
        ASSERT_NE(code, "2222");
        ++vus[code];
    }
    EXPECT_EQ(vus.size(), 78U);
}

} // namespace
