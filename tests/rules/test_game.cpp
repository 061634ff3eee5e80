// A new game, the selectors and the refused guess, seen through a window that records its calls.
#include "Hasard.h"
#include "Jeu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace folvane;

namespace {

class FenetreEnregistreuse : public JeuFolvane {
public:
    std::vector<std::string> appels;

protected:
    void ViderHistorique() override {
        // The code must still be the old one: the history goes before the new code is drawn.
        appels.push_back("vider " + std::string(CodeSecret.data()));
    }
    void ColorierPion(int tag, CouleurRGB couleur) override {
        appels.push_back("pion " + std::to_string(tag) + " " + std::to_string(couleur));
    }
    void AfficherMessage(std::string_view texte) override {
        appels.push_back("message " + std::string(texte));
    }
};

std::string Pion(int tag, int couleur) {
    return "pion " + std::to_string(tag) + " " +
           std::to_string(Couleurs[static_cast<std::size_t>(couleur)]);
}

TEST(NewGame, EmptiesHistoryThenRecoloursSelectorsThenDraws) {
    FenetreEnregistreuse jeu;
    jeu.CodeSecret = {'1', '2', '1', '2', '\0'};
    jeu.CouleurPion = {1, 1, 0, 2};
    folvane::srand(1);
    jeu.InitialiserPartie();
    const std::vector<std::string> attendu{"vider 1212", Pion(0, 0), Pion(1, 1), Pion(2, 2),
                                           Pion(3, 0)};
    EXPECT_EQ(jeu.appels, attendu);
    EXPECT_EQ(jeu.CouleurPion, (std::array<int, 4>{0, 1, 2, 0}));
    EXPECT_STREQ(jeu.CodeSecret.data(), "2110"); // the first code after srand(1)
}

TEST(NewGame, DoesNotReseed) {
    FenetreEnregistreuse jeu;
    folvane::srand(1);
    jeu.InitialiserPartie();
    jeu.InitialiserPartie();
    EXPECT_STREQ(jeu.CodeSecret.data(), "1200"); // the second code after srand(1)
}

TEST(Selectors, ThreeClicksComeBackAndOthersStayPut) {
    FenetreEnregistreuse jeu;
    jeu.InitialiserPartie();
    jeu.appels.clear();
    for (int i = 0; i < 3; ++i) {
        jeu.AvancerCouleur(2);
    }
    EXPECT_EQ(jeu.CouleurPion, (std::array<int, 4>{0, 1, 2, 0}));
    EXPECT_EQ(jeu.appels, (std::vector<std::string>{Pion(2, 0), Pion(2, 1), Pion(2, 2)}));
    jeu.AvancerCouleur(1);
    EXPECT_EQ(jeu.CouleurPion, (std::array<int, 4>{0, 2, 2, 0}));
}

TEST(Selectors, TagOutsideTheFourIsIgnored) {
    FenetreEnregistreuse jeu;
    jeu.AvancerCouleur(4);
    jeu.AvancerCouleur(-1);
    EXPECT_TRUE(jeu.appels.empty());
    EXPECT_EQ(jeu.CouleurPion, (std::array<int, 4>{0, 0, 0, 0}));
}

class Refus : public ::testing::TestWithParam<int> {};

TEST_P(Refus, FourOfAColourShowsTheMessageAndChangesNothing) {
    FenetreEnregistreuse jeu;
    folvane::srand(7);
    jeu.InitialiserPartie();
    const int c = GetParam();
    jeu.CouleurPion = {c, c, c, c};
    const auto code = jeu.CodeSecret;
    jeu.appels.clear();
    EXPECT_EQ(jeu.EvaluerEssai(), std::nullopt);
    EXPECT_EQ(jeu.appels,
              (std::vector<std::string>{
                  "message Saisie non valide, pas plus de 3 pions d'une même couleur"}));
    EXPECT_EQ(jeu.CodeSecret, code);
    EXPECT_EQ(jeu.CouleurPion, (std::array<int, 4>{c, c, c, c}));
}

INSTANTIATE_TEST_SUITE_P(Colours, Refus, ::testing::Values(0, 1, 2));

TEST(Evaluate, ThreeOfAColourIsPlayedAndAWinCanRepeat) {
    FenetreEnregistreuse jeu;
    jeu.CodeSecret = {'2', '2', '0', '2', '\0'};
    jeu.CouleurPion = {2, 2, 0, 2};
    EXPECT_EQ(jeu.EvaluerEssai(), "2202,gagné");
    EXPECT_EQ(jeu.EvaluerEssai(), "2202,gagné");
    jeu.CouleurPion = {2, 2, 2, 0};
    EXPECT_EQ(jeu.EvaluerEssai(), "2220,6");
    EXPECT_TRUE(jeu.appels.empty());
}

TEST(Reveal, GivesTheSolutionRowAndKeepsTheCode) {
    FenetreEnregistreuse jeu;
    jeu.CodeSecret = {'2', '2', '0', '1', '\0'};
    EXPECT_EQ(jeu.Solution(), "2201,solution");
    EXPECT_STREQ(jeu.CodeSecret.data(), "2201");
}

} // namespace
