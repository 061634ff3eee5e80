// Playing in the main window: selectors, validating, the refused guess, revealing, new games,
// the history rows as they are painted, the rules document and the contact links, input that
// arrives while a command runs, and errors raised while painting.
#include "WindowTest.h"

#include "Hasard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>

using namespace fenetres;
using namespace vcl;

namespace {

const Couleur kCouleurs[] = {kJaune, kRouge, kBleu};

Point CentreSelecteur(int i) {
    const int gauches[] = {35, 86, 136, 188};
    return {gauches[i] + 19, 415 + 19};
}

Couleur Selecteur(int i) {
    const Point c = CentreSelecteur(i);
    return Pixel(Form1, c.x, c.y);
}

Couleur Au(const Image& image, Point p) {
    return image.Pixel(p.x, p.y);
}

// The list's rows, in the window: from (34, 113), 261 wide and 24 high each.
constexpr int kListeX = 34;
constexpr int kListeY = 113;

void Valider() {
    Cliquer(Form1, 239 + 31, 416 + 18);
}
void Reveler() {
    Cliquer(Form1, 58 + 100, 4 + 24);
}

class Partie : public ::testing::Test {
protected:
    void SetUp() override { NouvellePartie(1); } // the code after srand(1) is 2110
    void TearDown() override { ResetOpener(); }
};

TEST_F(Partie, EachButtonAdvancesOneSelectorOnlyAndThreeClicksComeBack) {
    const Bouton boutons[] = {Bouton::Gauche, Bouton::Droit, Bouton::Milieu};
    for (int clic = 0; clic < 3; ++clic) {
        const Point c = CentreSelecteur(2);
        Cliquer(Form1, c.x, c.y, boutons[clic]);
        EXPECT_EQ(Selecteur(2), kCouleurs[(2 + clic + 1) % 3]) << "click " << clic;
        EXPECT_EQ(Selecteur(0), kJaune);
        EXPECT_EQ(Selecteur(1), kRouge);
        EXPECT_EQ(Selecteur(3), kJaune);
    }
    EXPECT_EQ(Selecteur(2), kBleu);
    EXPECT_TRUE(Lignes().empty());
}

TEST_F(Partie, ValidatingScoresTheGuessAndShowsTheRow) {
    Valider(); // yellow red blue yellow against 2110
    ASSERT_EQ(Lignes(), (std::vector<std::string>{"0120,5"}));
    const Image image = Capture(Form1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Au(image, CentreDisque(0, i)), kCouleurs["0120"[i] - '0']) << "disc " << i;
    }
    EXPECT_GT(ColonnesEncrees(image, kListeX + 5, kListeY + 4, 25, 13), 8);   // "001"
    EXPECT_GT(ColonnesEncrees(image, kListeX + 200, kListeY + 4, 30, 13), 3); // "5"
    // The button is back where it stands.
    EXPECT_EQ(Form1->Image3->Top(), 416);
}

// What the window shows of the validate button at each of its paints during a command, and
// when: the button goes down 2 pixels, stays down at least 50 ms, comes back up.
struct Appui {
    int haut;
    DWORD quand;
};

TEST_F(Partie, TheButtonGoesDownForFiftyMillisecondsThenComesBackBeforeTheRow) {
    std::vector<Appui> vus;
    std::size_t lignesAuRetour = 99;
    {
        Peintures peintures(Form1, TRect{239, 414, 301, 454}, [&] {
            vus.push_back({Form1->Image3->Top(), GetTickCount()});
            if (Form1->Image3->Top() == 416 && vus.size() > 1) {
                lignesAuRetour = std::min(lignesAuRetour, Lignes().size());
            }
        });
        Valider();
    }
    ASSERT_GE(vus.size(), 2U);
    EXPECT_EQ(vus.front().haut, 418) << "the first paint shows the button pressed";
    const auto retour =
        std::find_if(vus.begin(), vus.end(), [](const Appui& a) { return a.haut == 416; });
    ASSERT_NE(retour, vus.end()) << "the button never came back up";
    EXPECT_GE(retour->quand - vus.front().quand, 50U);
    EXPECT_EQ(lignesAuRetour, 0U) << "the row came before the button was back up";
    EXPECT_EQ(Lignes().size(), 1U);
}

TEST_F(Partie, TheButtonShownPressedLeavesNothingBehind) {
    // What the screen holds right after the button is moved down and repainted at once, before
    // anything else is handled: the two rows it left show the window, not the button's top.
    const Couleur fond = Affichee(clBtnFace);
    Form1->Image3->Top = Form1->Image3->Top + 2;
    Form1->Image3->Refresh();
    const Image ecran = Ecran(Form1);
    Form1->Image3->Top = Form1->Image3->Top - 2;
    Form1->Image3->Refresh();
    for (int x = 239 + 8; x < 239 + 54; x += 4) {
        EXPECT_EQ(ecran.Pixel(x, 416), fond) << "x " << x;
    }
    EXPECT_NE(ecran.Pixel(239 + 31, 418 + 5), fond);
}

TEST_F(Partie, FourOfAColourIsRefusedAfterThePressWithTheMessage) {
    Composer({1, 1, 1, 1});
    std::vector<std::string> ordre;
    std::vector<Message> messages;
    {
        Peintures peintures(Form1, TRect{239, 414, 301, 454}, [&] {
            ordre.push_back(Form1->Image3->Top() == 418 ? "pressed" : "up");
        });
        messages =
            MessagesPendant(Valider, [&](const Message& /*m*/) { ordre.push_back("message"); });
    }
    EXPECT_EQ(messages, (std::vector<Message>{
                            {Application->Title,
                             "Saisie non valide, pas plus de 3 pions d'une même couleur"}}));
    // The message comes once the button is back up.
    const auto message = std::find(ordre.begin(), ordre.end(), "message");
    ASSERT_NE(message, ordre.end());
    EXPECT_NE(std::find(ordre.begin(), message, "pressed"), message);
    EXPECT_EQ(std::find(message, ordre.end(), "pressed"), ordre.end());
    EXPECT_NE(std::find(std::find(ordre.begin(), message, "pressed"), message, "up"), message);
    EXPECT_TRUE(Lignes().empty());
    EXPECT_EQ(Form1->Image3->Top(), 416);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Selecteur(i), kRouge);
    }
}

TEST_F(Partie, TheWinningGuessCanBeValidatedTwice) {
    Composer({2, 1, 1, 0});
    Valider();
    Valider();
    EXPECT_EQ(Lignes(), (std::vector<std::string>{"2110,gagné", "2110,gagné"}));
    EXPECT_GT(ColonnesEncrees(Capture(Form1), kListeX + 200, kListeY + 24 + 4, 40, 13), 20);
}

TEST_F(Partie, RevealingBeforeAnyTryGivesRowOneAndKeepsTheCode) {
    Reveler();
    ASSERT_EQ(Lignes(), (std::vector<std::string>{"2110,solution"}));
    const Image image = Capture(Form1);
    const Couleur attendues[] = {kBleu, kRouge, kRouge, kJaune};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Au(image, CentreDisque(0, i)), attendues[i]);
    }
    // The code is the same: playing it wins.
    Composer({2, 1, 1, 0});
    Valider();
    EXPECT_EQ(Lignes().back(), "2110,gagné");
}

TEST_F(Partie, TheListScrollsByOneRowForEachRowPastTwelve) {
    for (int n = 1; n <= 14; ++n) {
        Reveler();
        EXPECT_EQ(Form1->ListBox1->TopIndex(), std::max(0, n - 12)) << "after row " << n;
    }
    // The newest row is in view at the bottom, numbered 014; the first visible row is 003.
    const Image image = Capture(Form1);
    EXPECT_EQ(Au(image, CentreDisque(11, 0)), kBleu);
    EXPECT_GT(ColonnesEncrees(image, kListeX + 5, kListeY + 11 * 24 + 4, 25, 13), 8);
}

TEST_F(Partie, NewGameFromTheMenuAndFromThePictureAreTheSame) {
    auto apres = [](const std::function<void()>& commande) {
        Composer({2, 2, 0, 1});
        Reveler();
        Valider();
        folvane::srand(77);
        commande();
        Traiter();
        const auto vide = Lignes();
        Reveler();
        return std::make_pair(vide, Capture(Form1));
    };
    const auto parMenu = apres([] { ChoisirMenu(Form1->Nouvellepartie1); });
    const auto parImage = apres([] { Cliquer(Form1, 127 + 36, 56 + 13); });
    EXPECT_TRUE(parMenu.first.empty());
    EXPECT_TRUE(parImage.first.empty());
    EXPECT_EQ(parMenu.second, parImage.second);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Selecteur(i), kCouleurs[i == 3 ? 0 : i]);
    }
}

// ---- the rows as painted from their texts ----

struct CasLigne {
    const char* nom;
    const char* texte;
    std::array<int, 4> disques; // colour index, or -1 for no disc
    bool suffixe;
};
void PrintTo(const CasLigne& c, std::ostream* os) {
    *os << '"' << c.texte << '"';
}

class Ligne : public Partie, public ::testing::WithParamInterface<CasLigne> {};

TEST_P(Ligne, PaintedFromItsTextAlone) {
    const CasLigne& c = GetParam();
    Form1->ListBox1->Items->Add(c.texte);
    const Image image = Capture(Form1);
    const Couleur fond = Affichee(clBtnFace);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Au(image, CentreDisque(0, i)), c.disques[i] < 0 ? fond : kCouleurs[c.disques[i]])
            << "disc " << i;
    }
    EXPECT_GT(ColonnesEncrees(image, kListeX + 5, kListeY + 4, 25, 13), 8);
    EXPECT_EQ(ColonnesEncrees(image, kListeX + 200, kListeY + 4, 40, 13) > 0, c.suffixe);
    // Nothing of the row spills outside it, nor a selection colour anywhere.
    EXPECT_EQ(image.Pixel(kListeX + 120, kListeY + 24 + 12), fond);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Ligne,
    ::testing::Values(
        CasLigne{"Try", "0120,3", {0, 1, 2, 0}, true},
        CasLigne{"Win", "0120,gagné", {0, 1, 2, 0}, true},
        CasLigne{"Reveal", "2201,solution", {2, 2, 0, 1}, true},
        // What play never writes is painted as far as it can be, and no further.
        CasLigne{"NotDigits", "9x/3,2", {-1, -1, -1, -1}, true},
        CasLigne{"Short", "21", {2, 1, -1, -1}, false},
        CasLigne{"NoComma", "0120", {0, 1, 2, 0}, false},
        CasLigne{"Empty", "", {-1, -1, -1, -1}, false},
        CasLigne{"LongSuffix", "1,une suite bien plus longue que solution", {1, -1, -1, -1}, true}),
    [](const auto& info) { return std::string(info.param.nom); });

using PartieDeathTest = Partie;

// Digits, in the regular expressions of the platform's GoogleTest.
#if GTEST_USES_POSIX_RE
#define DIGITS_RE "[0-9]+"
#else
#define DIGITS_RE "\\d+"
#endif

TEST_F(PartieDeathTest, ARowThatDoesNotExistStopsTheProgramNamingTheUnitAndLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Reveler();
    TRect rect{0, 0, 261, 24};
    EXPECT_DEATH(Form1->ListBox1DrawItem(Form1->ListBox1, 1, rect, 0),
                 "Assertion failed: Index >= 0 && Index < Lb->Items->Count, file Unit1\\.cpp, "
                 "line " DIGITS_RE);
    EXPECT_DEATH(Form1->ListBox1DrawItem(Form1->ListBox1, -1, rect, 0), "Unit1\\.cpp");
}

TEST_F(Partie, NumbersKeepAllTheirDigitsPastNineHundredAndNinetyNine) {
    for (int n = 0; n < 1000; ++n) {
        Form1->ListBox1->Items->Add("0120,3");
    }
    Form1->ListBox1->TopIndex = 1000;
    const Image image = Capture(Form1);
    // The last two visible rows are 999 and 1000: the second number is wider.
    const int rang999 = 998 - Form1->ListBox1->TopIndex;
    const int large999 = ColonnesEncrees(image, kListeX + 5, kListeY + rang999 * 24 + 4, 30, 13);
    const int large1000 =
        ColonnesEncrees(image, kListeX + 5, kListeY + (rang999 + 1) * 24 + 4, 30, 13);
    EXPECT_GT(large1000, large999);
}

TEST_F(Partie, ASelectedRowLooksLikeAnyOther) {
    Reveler();
    Reveler();
    Form1->ListBox1->SetFocus();
    const Image avant = Capture(Form1);
    Cliquer(Form1, kListeX + 120, kListeY + 24 + 12); // selects row 2
    EXPECT_EQ(Form1->ListBox1->ItemIndex(), 1);
    const Image apres = Capture(Form1);
    // Row 2, inside the dotted focus frame, which alone may move: every pixel as before.
    const Image ligneAvant = avant.Partie(kListeX + 1, kListeY + 24 + 1, 259, 22);
    const Image ligneApres = apres.Partie(kListeX + 1, kListeY + 24 + 1, 259, 22);
    int differents = 0;
    for (std::size_t i = 0; i < ligneAvant.pixels.size(); ++i) {
        differents += ligneAvant.pixels[i] != ligneApres.pixels[i] ? 1 : 0;
    }
    EXPECT_EQ(differents, 0) << "pixels of the selected row changed";
    EXPECT_EQ(apres.Pixel(kListeX + 150, kListeY + 24 + 12), Affichee(clBtnFace));
}

// ---- documents and links ----

struct Ouverture {
    std::string cible;
    int show;
};

std::vector<Ouverture>& Ouvertures() {
    static std::vector<Ouverture> ouvertures;
    return ouvertures;
}

void Enregistrer() {
    Ouvertures().clear();
    SetOpener([](const std::string& cible, int show) {
        Ouvertures().push_back({cible, show});
        return true;
    });
}

TEST_F(Partie, TheRulesDocumentIsOpenedFromTheCurrentFolder) {
    Enregistrer();
    ChoisirMenu(Form1->Rgledujeu1);
    ASSERT_EQ(Ouvertures().size(), 1U);
    const std::filesystem::path attendu =
        std::filesystem::current_path() / Utf8Path("FOLVANE - Règle du jeu.pdf");
    EXPECT_EQ(Ouvertures()[0].cible, PathUtf8(attendu));
    EXPECT_EQ(Ouvertures()[0].show, SW_SHOWMAXIMIZED);
}

TEST_F(Partie, AMissingRulesDocumentOpensNothingAndSaysNothing) {
    Enregistrer();
    const std::filesystem::path ici = std::filesystem::current_path();
    const std::filesystem::path vide =
        std::filesystem::temp_directory_path() / "folvane-sans-regle";
    std::filesystem::create_directories(vide);
    std::filesystem::current_path(vide);
    const auto messages = MessagesPendant([] { ChoisirMenu(Form1->Rgledujeu1); });
    std::filesystem::current_path(ici);
    EXPECT_TRUE(messages.empty());
    // Found where the game is installed or built, or nowhere: never in the empty folder.
    for (const Ouverture& o : Ouvertures()) {
        EXPECT_EQ(o.cible.find(PathUtf8(vide)), std::string::npos) << o.cible;
    }
}

TEST_F(Partie, WithNoProgramForDocumentsOrMailNothingIsReportedAndPlayGoesOn) {
    int demandes = 0;
    SetOpener([&demandes](const std::string& /*cible*/, int /*show*/) {
        ++demandes;
        return false; // the desktop has nothing for PDF files nor for mail
    });
    const auto messages = MessagesPendant([] {
        ChoisirMenu(Form1->Rgledujeu1);
        Cliquer(Form1, 54 + 20, 477 + 6);
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(demandes, 2);
    Valider();
    EXPECT_EQ(Lignes().size(), 1U);
}

TEST_F(Partie, VornGamesFlashesRedThenOpensTheMailLink) {
    Enregistrer();
    std::vector<TColor> couleurs;
    {
        Peintures peintures(Form1, Form1->Label7->BoundsRect(),
                            [&couleurs] { couleurs.push_back(Form1->Label7->Font->Color); });
        Cliquer(Form1, 54 + 20, 477 + 6);
    }
    ASSERT_EQ(Ouvertures().size(), 1U);
    EXPECT_EQ(Ouvertures()[0].cible, "mailto:vorn.games@example.org?subject=FOLVANE");
    EXPECT_EQ(Ouvertures()[0].show, SW_SHOWNORMAL);
    ASSERT_GE(couleurs.size(), 2U);
    EXPECT_EQ(couleurs.front(), clRed);
    EXPECT_EQ(couleurs.back(), clBlue);
    EXPECT_EQ(Form1->Label7->Font->Color(), clBlue);
}

TEST_F(Partie, TheAboutWindowsLinkWorksWhileItIsModal) {
    Enregistrer();
    TColor premiere = clBlack;
    Apres(50, [&premiere] {
        {
            Peintures peintures(Form_a_propos, Form_a_propos->Label5->BoundsRect(), [&premiere] {
                if (premiere == clBlack) {
                    premiere = Form_a_propos->Label5->Font->Color;
                }
            });
            Cliquer(Form_a_propos, 71 + 40, 68 + 6);
        }
        Cliquer(Form_a_propos, 149 + 37, 142 + 12);
    });
    ChoisirMenu(Form1->Apropos1);
    EXPECT_FALSE(Form_a_propos->Visible());
    EXPECT_EQ(premiere, clRed);
    ASSERT_EQ(Ouvertures().size(), 1U);
    EXPECT_EQ(Ouvertures()[0].cible, "mailto:vorn.games@example.org?subject=FOLVANE");
    EXPECT_EQ(Form_a_propos->Label5->Font->Color(), clBlue);
}

// ---- input that arrives while a command lets the window handle it ----

TEST_F(Partie, ClicksDuringThePressAnimationAreHandledSoundly) {
    // A second validate and a selector click arrive while the first validate runs.
    PosterClic(Form1, 239 + 31, 416 + 18);
    PosterClic(Form1, CentreSelecteur(3).x, CentreSelecteur(3).y);
    Valider();
    Traiter();
    const auto lignes = Lignes();
    ASSERT_EQ(lignes.size(), 2U);
    for (const auto& l : lignes) {
        EXPECT_TRUE(l == "0120,5" || l == "0121,5") << l;
    }
    EXPECT_EQ(Form1->Image3->Top(), 416);
    EXPECT_EQ(Selecteur(3), kRouge);
}

TEST_F(Partie, ANewGameDuringARevealLeavesAConsistentList) {
    Reveler();
    // The click on the new-game picture comes while the second reveal paints its row.
    const TDrawItemEvent dessin = Form1->ListBox1->OnDrawItem;
    bool poste = false;
    Form1->ListBox1->OnDrawItem = [&](TWinControl* c, int i, TRect& r, TOwnerDrawState s) {
        if (!poste && i == 1) {
            poste = true;
            PosterClic(Form1, 127 + 36, 56 + 13);
        }
        dessin(c, i, r, s);
    };
    Reveler();
    Traiter();
    Form1->ListBox1->OnDrawItem = dessin;
    EXPECT_TRUE(poste);
    // The new game waited for the reveal, then emptied the list.
    EXPECT_TRUE(Lignes().empty());
    EXPECT_EQ(Form1->ListBox1->TopIndex(), 0);
}

TEST_F(Partie, AFloodOfValidateClicksIsPlayedInOrderWithoutNesting) {
    // Hundreds of clicks on VALIDER, all waiting while the first press runs: each is played in
    // its turn. A selector clicked during one of the presses counts from that press on.
    constexpr int kClics = 200;
    for (int i = 0; i < kClics; ++i) {
        PosterClic(Form1, 239 + 31, 416 + 18);
    }
    const std::map<int, int> selecteurAuxAppuis{{20, 0}, {60, 1}, {110, 2}, {170, 3}};
    int appuis = 0;
    std::uintptr_t plusHaut = 0;
    std::uintptr_t plusBas = UINTPTR_MAX;
    {
        Peintures peintures(Form1, TRect{239, 414, 301, 454}, [&] {
            if (Form1->Image3->Top() != 418) {
                return;
            }
            ++appuis;
            if (auto it = selecteurAuxAppuis.find(appuis); it != selecteurAuxAppuis.end()) {
                PosterClic(Form1, CentreSelecteur(it->second).x, CentreSelecteur(it->second).y);
            }
            const char ici = 0;
            const auto adresse = reinterpret_cast<std::uintptr_t>(&ici);
            plusHaut = std::max(plusHaut, adresse);
            plusBas = std::min(plusBas, adresse);
        });
        Valider();
        Traiter();
    }
    std::vector<std::string> attendues;
    std::array<int, 4> pions{0, 1, 2, 0};
    for (int appui = 1; appui <= kClics + 1; ++appui) {
        if (auto it = selecteurAuxAppuis.find(appui); it != selecteurAuxAppuis.end()) {
            int& c = pions[static_cast<std::size_t>(it->second)];
            c = (c + 1) % 3;
        }
        std::string essai;
        for (int c : pions) {
            essai += static_cast<char>('0' + c);
        }
        attendues.push_back(folvane::LigneHistorique(essai, folvane::ValeurEssai(essai, "2110")));
    }
    EXPECT_EQ(appuis, kClics + 1);
    EXPECT_EQ(Lignes(), attendues);
    // Every press was painted at the same depth of the stack, give or take a few frames.
    EXPECT_LT(plusHaut - plusBas, 64U * 1024U);
    EXPECT_EQ(Form1->Image3->Top(), 416);
}

// ---- errors while painting ----

TEST_F(Partie, AnErrorInTheRowDrawingIsShownOnceAndTheListPaintsAgain) {
    const TDrawItemEvent dessin = Form1->ListBox1->OnDrawItem;
    bool lance = false;
    Form1->ListBox1->OnDrawItem = [&](TWinControl* c, int i, TRect& r, TOwnerDrawState s) {
        if (!lance) {
            lance = true;
            throw Exception("Le pinceau est introuvable");
        }
        dessin(c, i, r, s);
    };
    const auto messages = MessagesPendant([] { Reveler(); });
    Form1->ListBox1->OnDrawItem = dessin;
    EXPECT_EQ(messages,
              (std::vector<Message>{{Application->Title, "Le pinceau est introuvable."}}));
    Form1->ListBox1->Invalidate();
    const Image image = Capture(Form1);
    EXPECT_EQ(Au(image, CentreDisque(0, 0)), kBleu);
    EXPECT_EQ(Lignes().size(), 1U);
    Valider();
    EXPECT_EQ(Lignes().size(), 2U);
}

} // namespace
