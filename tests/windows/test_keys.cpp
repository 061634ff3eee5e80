// The game played from the keyboard alone: the keys of the selectors, of validating and of every
// other command, the about window closed with Escape, Enter or Space, and the keys that stay the
// menu's and the list's.
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fenetres;
using namespace vcl;

namespace {

const Couleur kDepart[] = {kJaune, kRouge, kBleu, kJaune};
const Couleur kApres[] = {kRouge, kBleu, kJaune, kRouge}; // each one colour on

Couleur Selecteur(int i) {
    const int gauches[] = {35, 86, 136, 188};
    return Pixel(Form1, gauches[i] + 19, 415 + 19);
}

std::vector<std::string>& Ouvertures() {
    static std::vector<std::string> ouvertures;
    return ouvertures;
}

class Clavier : public ::testing::Test {
protected:
    void SetUp() override {
        NouvellePartie(1); // the code after srand(1) is 2110
        Ouvertures().clear();
        SetOpener([](const std::string& cible, int /*show*/) {
            Ouvertures().push_back(cible);
            return true;
        });
    }
    void TearDown() override { ResetOpener(); }
};

struct CasSelecteur {
    const char* nom;
    WORD touche;
    int selecteur;
};
void PrintTo(const CasSelecteur& c, std::ostream* os) {
    *os << c.nom;
}

class ToucheSelecteur : public Clavier, public ::testing::WithParamInterface<CasSelecteur> {};

TEST_P(ToucheSelecteur, AdvancesItsSelectorOnly) {
    const CasSelecteur& c = GetParam();
    Touche(Form1, c.touche);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Selecteur(i), i == c.selecteur ? kApres[i] : kDepart[i]) << "selector " << i;
    }
    // Three presses come back round, as three clicks do.
    Touche(Form1, c.touche);
    Touche(Form1, c.touche);
    EXPECT_EQ(Selecteur(c.selecteur), kDepart[c.selecteur]);
    EXPECT_TRUE(Lignes().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, ToucheSelecteur,
                         ::testing::Values(CasSelecteur{"Row1", '1', 0},
                                           CasSelecteur{"Row2", '2', 1},
                                           CasSelecteur{"Row3", '3', 2},
                                           CasSelecteur{"Row4", '4', 3},
                                           CasSelecteur{"Keypad1", VK_NUMPAD0 + 1, 0},
                                           CasSelecteur{"Keypad2", VK_NUMPAD0 + 2, 1},
                                           CasSelecteur{"Keypad3", VK_NUMPAD0 + 3, 2},
                                           CasSelecteur{"Keypad4", VK_NUMPAD0 + 4, 3}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Clavier, EnterValidatesWithThePress) {
    std::vector<int> hauts;
    {
        Peintures peintures(Form1, TRect{239, 414, 301, 454},
                            [&hauts] { hauts.push_back(Form1->Image3->Top()); });
        Touche(Form1, VK_RETURN);
    }
    EXPECT_EQ(Lignes(), (std::vector<std::string>{"0120,5"}));
    ASSERT_FALSE(hauts.empty());
    EXPECT_EQ(hauts.front(), 418) << "the button was not shown pressed";
    EXPECT_EQ(Form1->Image3->Top(), 416);
}

TEST_F(Clavier, TheOtherCommandsHaveTheirKeys) {
    Touche(Form1, 'S');
    EXPECT_EQ(Lignes(), (std::vector<std::string>{"2110,solution"}));
    for (const WORD nouvelle : {WORD{'N'}, VK_F2}) {
        Touche(Form1, '1');
        Touche(Form1, 'S');
        Touche(Form1, nouvelle);
        EXPECT_TRUE(Lignes().empty()) << "key " << nouvelle;
        EXPECT_EQ(Selecteur(0), kJaune) << "key " << nouvelle;
    }
    Touche(Form1, 'M');
    Touche(Form1, VK_F1);
    ASSERT_EQ(Ouvertures().size(), 2U);
    EXPECT_EQ(Ouvertures()[0], "mailto:vorn.games@example.org?subject=FOLVANE");
    EXPECT_NE(Ouvertures()[1].find("FOLVANE - Règle du jeu.pdf"), std::string::npos)
        << Ouvertures()[1];
}

TEST_F(Clavier, KeysHeldWithCtrlOrAltAreNotTheGames) {
    Touche(Form1, '1', ssCtrl);
    Touche(Form1, 'S', ssCtrl);
    Touche(Form1, VK_RETURN, ssAlt);
    EXPECT_EQ(Selecteur(0), kJaune);
    EXPECT_TRUE(Lignes().empty());
}

TEST_F(Clavier, TheListKeepsItsArrows) {
    Touche(Form1, 'S');
    Touche(Form1, 'S');
    Form1->ListBox1->SetFocus();
    Touche(Form1, VK_DOWN);
    Touche(Form1, VK_DOWN);
    EXPECT_EQ(Form1->ListBox1->ItemIndex(), 1);
    Touche(Form1, VK_UP);
    EXPECT_EQ(Form1->ListBox1->ItemIndex(), 0);
    EXPECT_EQ(Lignes().size(), 2U);
}

// The about window opened with P; `fermer` is what the player does once it is up. Whatever
// happens, it is closed within a few seconds, so that a key that fails does not hold the run.
struct Visite {
    bool vue = false;
    bool fermeeParLaTouche = false;
};
Visite APropos(const std::function<void()>& fermer) {
    Visite visite;
    Apres(50, [&visite, fermer] {
        visite.vue = Form_a_propos->Visible();
        fermer();
        visite.fermeeParLaTouche = Form_a_propos->ModalResult() == mrCancel;
    });
    Apres(5000, [] {
        if (Form_a_propos->Visible()) {
            Form_a_propos->ModalResult = mrCancel;
        }
    });
    Touche(Form1, 'P');
    Traiter();
    return visite;
}

TEST_F(Clavier, TheAboutWindowOpensWithPAndClosesWithEscapeEnterOrSpace) {
    struct Cas {
        const char* nom;
        std::function<void()> fermer;
    };
    const Cas cas[] = {
        {"Escape", [] { Touche(Form_a_propos, VK_ESCAPE); }},
        {"Enter", [] { Touche(Form_a_propos, VK_RETURN); }},
        {"Space on Fermer",
         [] {
             // To "Fermer", which has the focus in the window.
             Touche(Form_a_propos, VK_SPACE);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Visite visite = APropos(c.fermer);
        EXPECT_TRUE(visite.vue);
        EXPECT_TRUE(visite.fermeeParLaTouche);
        EXPECT_FALSE(Form_a_propos->Visible());
    }
    // The main window takes its keys again.
    Touche(Form1, '1');
    EXPECT_EQ(Selecteur(0), kRouge);
}

} // namespace
