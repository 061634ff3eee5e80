// A new game, the selectors and the refused guess, seen through a window that records its calls.
#include "Hasard.h"
#include "Jeu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace folvane;

namespace {

// The game's rules run here without a real window: each overridden call adds one line of text to
// calls, so a test can compare both what the window was asked to do and in what order. The tests
// set the code and the selectors directly or through InitialiserPartie, perform an action, then
// check the returned row, the recorded calls and the state left behind.
class RecordingWindow : public JeuFolvane {
public:
    std::vector<std::string> calls;

protected:
    void ViderHistorique() override {
        // The code must still be the old one: the history goes before the new code is drawn.
        calls.push_back("vider " + std::string(CodeSecret.data()));
    }
    void ColorierPion(int tag, CouleurRGB colour) override {
        calls.push_back("pion " + std::to_string(tag) + " " + std::to_string(colour));
    }
    void AfficherMessage(std::string_view text) override {
        calls.push_back("message " + std::string(text));
    }
};

// The colour is an index into Couleurs, 0 to 2, while ColorierPion receives the RGB value. The
// text must match what the recorder writes there character for character.
std::string SelectorCall(int tag, int colour) {
    return "pion " + std::to_string(tag) + " " +
           std::to_string(Couleurs[static_cast<std::size_t>(colour)]);
}

TEST(NewGame, EmptiesHistoryThenRecoloursSelectorsThenDraws) {
    RecordingWindow game;
    game.CodeSecret = {'1', '2', '1', '2', '\0'};
    // Selector 1 already has the colour a new game gives it, yet a call is expected for it too:
    // all four are repainted, changed or not.
    game.CouleurPion = {1, 1, 0, 2};
    folvane::srand(1);
    game.InitialiserPartie();
    const std::vector<std::string> expected{"vider 1212", SelectorCall(0, 0), SelectorCall(1, 1),
                                            SelectorCall(2, 2), SelectorCall(3, 0)};
    EXPECT_EQ(game.calls, expected);
    EXPECT_EQ(game.CouleurPion, (std::array<int, 4>{0, 1, 2, 0}));
    EXPECT_STREQ(game.CodeSecret.data(), "2110"); // the first code after srand(1)
}

TEST(NewGame, DoesNotReseed) {
    RecordingWindow game;
    folvane::srand(1);
    game.InitialiserPartie();
    // The second game must go on in the same random sequence; seeding with 1 again would bring
    // back 2110.
    game.InitialiserPartie();
    EXPECT_STREQ(game.CodeSecret.data(), "1200"); // the second code after srand(1)
}

TEST(Selectors, ThreeClicksComeBackAndOthersStayPut) {
    RecordingWindow game;
    game.InitialiserPartie();
    game.calls.clear();
    for (int i = 0; i < 3; ++i) {
        // A new game leaves selector 2 on colour 2, the last one, so the first click wraps to 0
        // and the next two give 1 and 2.
        game.AvancerCouleur(2);
    }
    EXPECT_EQ(game.CouleurPion, (std::array<int, 4>{0, 1, 2, 0}));
    EXPECT_EQ(game.calls, (std::vector<std::string>{SelectorCall(2, 0), SelectorCall(2, 1),
                                                    SelectorCall(2, 2)}));
    game.AvancerCouleur(1);
    EXPECT_EQ(game.CouleurPion, (std::array<int, 4>{0, 2, 2, 0}));
}

TEST(Selectors, TagOutsideTheFourIsIgnored) {
    RecordingWindow game;
    game.AvancerCouleur(4);
    game.AvancerCouleur(-1);
    EXPECT_TRUE(game.calls.empty());
    EXPECT_EQ(game.CouleurPion, (std::array<int, 4>{0, 0, 0, 0}));
}

class Refusal : public ::testing::TestWithParam<int> {};

TEST_P(Refusal, FourOfAColourShowsTheMessageAndChangesNothing) {
    RecordingWindow game;
    folvane::srand(7);
    game.InitialiserPartie();
    const int c = GetParam();
    game.CouleurPion = {c, c, c, c};
    const auto code = game.CodeSecret;
    game.calls.clear();
    EXPECT_EQ(game.EvaluerEssai(), std::nullopt);
    // Comparing the whole list also shows that a refusal neither clears the history nor repaints a
    // selector.
    EXPECT_EQ(game.calls,
              (std::vector<std::string>{
                  "message Saisie non valide, pas plus de 3 pions d'une même couleur"}));
    EXPECT_EQ(game.CodeSecret, code);
    EXPECT_EQ(game.CouleurPion, (std::array<int, 4>{c, c, c, c}));
}

INSTANTIATE_TEST_SUITE_P(Colours, Refusal, ::testing::Values(0, 1, 2));

TEST(Evaluate, ThreeOfAColourIsPlayedAndAWinCanRepeat) {
    RecordingWindow game;
    game.CodeSecret = {'2', '2', '0', '2', '\0'};
    game.CouleurPion = {2, 2, 0, 2};
    EXPECT_EQ(game.EvaluerEssai(), "2202,gagné");
    EXPECT_EQ(game.EvaluerEssai(), "2202,gagné");
    game.CouleurPion = {2, 2, 2, 0};
    // Two pegs are in place, and guess and code share three 2s and one 0: 2 + 4 = 6.
    EXPECT_EQ(game.EvaluerEssai(), "2220,6");
    // The row is handed back as the return value; scoring a guess makes no window call.
    EXPECT_TRUE(game.calls.empty());
}

TEST(Reveal, GivesTheSolutionRowAndKeepsTheCode) {
    RecordingWindow game;
    game.CodeSecret = {'2', '2', '0', '1', '\0'};
    EXPECT_EQ(game.Solution(), "2201,solution");
    EXPECT_STREQ(game.CodeSecret.data(), "2201");
}

} // namespace
