// Both windows as their descriptions build them: every control where it belongs, with its text,
// font, hint, tag, cursor and handler, and the colours a player sees at start.
#include "WindowTest.h"

#include <gtest/gtest.h>

using namespace fenetres;
using namespace vcl;

namespace {

struct Controle {
    const char* nom;
    const char* classe;
    int left, top, width, height;
    const char* texte;  // caption, or nullptr when the control has none
    const char* police; // font name, or nullptr to skip the font
    int hauteurPolice;  // font height
    TFontStyles style;
    TColor couleurPolice;
    const char* bulle; // hint
    int tag;
    TCursor curseur;
    const char* evenement; // "OnClick"..., or nullptr
    const char* gestion;   // the handler bound to it
};
void PrintTo(const Controle& c, std::ostream* os) {
    *os << c.nom;
}

// A label sizes itself to its text in our font, whose letters are a little wider or narrower
// than the original's: its stored size holds within a few per cent.
int ToleranceLabel(int taille) {
    return std::max(3, taille * 6 / 100);
}

String Texte(TComponent* c) {
    if (auto* l = dynamic_cast<TLabel*>(c)) {
        return l->Caption;
    }
    if (auto* b = dynamic_cast<TButton*>(c)) {
        return b->Caption;
    }
    return {};
}

// A point of the control where it is the one on top, so that the window answers for it.
bool PointDessus(TForm* form, TControl* c, int& x, int& y) {
    for (y = c->Top + c->Height / 2; y < c->Top + c->Height; ++y) {
        for (x = c->Left + c->Width / 2; x < c->Left + c->Width; ++x) {
            if (form->ControlAt(x, y) == c) {
                return true;
            }
        }
    }
    return false;
}

void Verifier(TForm* form, const Controle& e) {
    SCOPED_TRACE(e.nom);
    auto* c = dynamic_cast<TControl*>(form->FindComponent(e.nom));
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->Class(), nullptr);
    EXPECT_EQ(c->Class()->name, e.classe);
    EXPECT_EQ(c->Parent(), form);
    EXPECT_EQ(c->Left(), e.left);
    EXPECT_EQ(c->Top(), e.top);
    const bool label = dynamic_cast<TLabel*>(c) != nullptr;
    EXPECT_NEAR(c->Width(), e.width, label ? ToleranceLabel(e.width) : 0);
    EXPECT_NEAR(c->Height(), e.height, label ? ToleranceLabel(e.height) : 0);
    if (e.texte != nullptr) {
        EXPECT_EQ(Texte(c), e.texte);
    }
    if (e.police != nullptr) {
        EXPECT_EQ(static_cast<String>(c->Font->Name), e.police);
        EXPECT_EQ(c->Font->Height(), e.hauteurPolice);
        EXPECT_EQ(c->Font->Style(), e.style);
        EXPECT_EQ(c->Font->Color(), e.couleurPolice);
    }
    EXPECT_EQ(static_cast<String>(c->Hint), e.bulle);
    EXPECT_EQ(c->Tag(), e.tag);
    EXPECT_EQ(c->Cursor(), e.curseur);
    if (e.evenement != nullptr) {
        EXPECT_EQ(c->Binding(e.evenement), e.gestion);
    }
    if (auto* fenetre = dynamic_cast<TWinControl*>(c); fenetre != nullptr) {
        // A windowed control stands where it says, in its own native window.
        EXPECT_EQ(PlaceNative(fenetre), c->BoundsRect());
        return;
    }
    // What the window shows of it when the mouse rests on it: its hint, its cursor.
    int x = 0;
    int y = 0;
    ASSERT_TRUE(PointDessus(form, c, x, y)) << "covered by other controls";
    const bool cachee = !form->Visible();
    if (cachee) {
        form->Show();
        Expose(form);
    }
    EXPECT_EQ(BulleA(form, x, y), form->ShowHint ? e.bulle : "");
    EXPECT_EQ(MainA(form, x, y), e.curseur == crHandPoint);
    if (cachee) {
        form->Hide();
        Traiter();
    }
}

const char* const kBulleSelecteur = "cliquer sur les pièces pour changer la couleur";
constexpr TFontStyles kGrasItalique = fsBold | fsItalic;

const Controle kFenetrePrincipale[] = {
    {"Label1", "TLabel", 39, 464, 252, 26, "Programme réalisé par Théo Marchal avec l'accord de ",
     "MS Sans Serif", -11, 0, clWindowText, "", 0, crDefault, nullptr, nullptr},
    {"Image1", "TImage", 58, 4, 217, 48, nullptr, nullptr, 0, 0, 0,
     "cliquer pour voir la solution (= fin du jeu)", 0, crDefault, "OnClick", "Image1Click"},
    {"Shape1", "TShape", 35, 415, 38, 38, nullptr, nullptr, 0, 0, 0, kBulleSelecteur, 0, crDefault,
     "OnMouseDown", "Shape1MouseDown"},
    {"Shape2", "TShape", 86, 415, 38, 38, nullptr, nullptr, 0, 0, 0, kBulleSelecteur, 1, crDefault,
     "OnMouseDown", "Shape1MouseDown"},
    {"Shape3", "TShape", 136, 415, 38, 38, nullptr, nullptr, 0, 0, 0, kBulleSelecteur, 2, crDefault,
     "OnMouseDown", "Shape1MouseDown"},
    {"Shape4", "TShape", 188, 415, 38, 38, nullptr, nullptr, 0, 0, 0, kBulleSelecteur, 3, crDefault,
     "OnMouseDown", "Shape1MouseDown"},
    {"Image2", "TImage", 32, 88, 265, 33, nullptr, nullptr, 0, 0, 0, "", 0, crDefault, "OnClick",
     ""},
    {"Label2", "TLabel", 70, 89, 14, 23, "A", "Arial", -19, kGrasItalique, clWindowText, "", 0,
     crDefault, nullptr, nullptr},
    {"Label3", "TLabel", 110, 89, 13, 23, "B", "Arial", -19, kGrasItalique, clWindowText, "", 0,
     crDefault, nullptr, nullptr},
    {"Label4", "TLabel", 150, 89, 14, 23, "C", "Arial", -19, kGrasItalique, clWindowText, "", 0,
     crDefault, nullptr, nullptr},
    {"Label5", "TLabel", 193, 89, 14, 23, "D", "Arial", -19, kGrasItalique, clWindowText, "", 0,
     crDefault, nullptr, nullptr},
    {"Label6", "TLabel", 232, 93, 45, 17, "Valeur", "Arial", -15, kGrasItalique, clWindowText, "",
     0, crDefault, nullptr, nullptr},
    {"Label7", "TLabel", 54, 477, 61, 13, "Vorn Games", "MS Sans Serif", -11, fsUnderline, clBlue,
     "", 0, crHandPoint, "OnClick", "Label7Click"},
    {"Image3", "TImage", 239, 416, 62, 36, nullptr, nullptr, 0, 0, 0, "", 0, crDefault, "OnClick",
     "BtValiderClick"},
    {"Image4", "TImage", 127, 56, 73, 26, nullptr, nullptr, 0, 0, 0, "Nouvelle partie", 0,
     crDefault, "OnClick", "Nouvellepartie1Click"},
    {"ListBox1", "TListBox", 32, 111, 265, 298, nullptr, "MS Sans Serif", -11, 0, clWindowText, "",
     0, crDefault, "OnDrawItem", "ListBox1DrawItem"},
};

const Controle kFenetreAPropos[] = {
    {"Bevel1", "TBevel", 0, 0, 378, 178, nullptr, nullptr, 0, 0, 0, "", 0, crDefault, nullptr,
     nullptr},
    {"Label1", "TLabel", 159, 50, 53, 13, "Version 1.3", "MS Sans Serif", -11, 0, clWindowText, "",
     0, crDefault, nullptr, nullptr},
    {"Label5", "TLabel", 71, 68, 256, 13, "Idée originale de Vorn Games pour l'association REPA",
     "MS Sans Serif", -11, fsUnderline, clBlue, "", 0, crHandPoint, "OnClick", "Label2Click"},
    {"Label2", "TLabel", 106, 84, 166, 13, "(Réfléchir Encore, Puis Agir ;-)) )", "MS Sans Serif",
     -11, 0, clWindowText, "", 0, crDefault, nullptr, nullptr},
    {"Image1", "TImage", 80, 2, 217, 48, nullptr, nullptr, 0, 0, 0, "", 0, crDefault, nullptr,
     nullptr},
    {"BtFermer", "TButton", 149, 142, 75, 25, "Fermer", "MS Sans Serif", -11, 0, clWindowText, "",
     0, crDefault, "OnClick", ""},
};

class FenetrePrincipale : public ::testing::TestWithParam<Controle> {};
TEST_P(FenetrePrincipale, ControlAsDescribed) {
    Verifier(Form1, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Controls, FenetrePrincipale, ::testing::ValuesIn(kFenetrePrincipale),
                         [](const auto& info) { return std::string(info.param.nom); });

class FenetreAPropos : public ::testing::TestWithParam<Controle> {};
TEST_P(FenetreAPropos, ControlAsDescribed) {
    Verifier(Form_a_propos, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Controls, FenetreAPropos, ::testing::ValuesIn(kFenetreAPropos),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(FenetrePrincipale, WindowFrameCaptionAndClientArea) {
    EXPECT_EQ(static_cast<String>(Form1->Caption), "FOLVANE 1.3");
    const Cadre cadre = CadreDe(Form1);
    EXPECT_EQ(cadre.titre, "FOLVANE 1.3");
    EXPECT_EQ(cadre.largeurClient, 331);
    EXPECT_EQ(cadre.hauteurClient, 501);
    // Fixed size, and only the close box in the caption, a tool window's where there are some;
    // listed in the task bar all the same.
    EXPECT_FALSE(cadre.redimensionnable);
    EXPECT_TRUE(cadre.fermeture);
    EXPECT_FALSE(cadre.reduction);
    EXPECT_FALSE(cadre.agrandissement);
    EXPECT_EQ(cadre.outil, FenetresOutils());
    EXPECT_TRUE(cadre.barreDesTaches);
    EXPECT_TRUE(cadre.icone);
    EXPECT_TRUE(cadre.visible);
}

TEST(FenetrePrincipale, MenuItemsAndTheirHandlers) {
    struct Article {
        const char* nom;
        const char* texte;
        const char* sous;
        const char* gestion;
    };
    const Article articles[] = {
        {"Fichier1", "&Fichier", "", ""},
        {"Nouvellepartie1", "Nouvelle partie", "Fichier1", "Nouvellepartie1Click"},
        {"N1", "-", "Fichier1", ""},
        {"Quitter1", "&Quitter", "Fichier1", "Quitter1Click"},
        {"Rgledujeu1", "Règle du jeu", "", "Rgledujeu1Click"},
        {"Apropos1", "A propos", "", "Apropos1Click"},
    };
    for (const Article& a : articles) {
        SCOPED_TRACE(a.nom);
        auto* item = dynamic_cast<TMenuItem*>(Form1->FindComponent(a.nom));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(static_cast<String>(item->Caption), a.texte);
        EXPECT_EQ(item->Parent() != nullptr ? item->Parent()->Name() : "?",
                  a.sous[0] == '\0' ? "" : a.sous);
        EXPECT_EQ(item->Binding("OnClick"), a.gestion);
        EXPECT_NE(item->Handle(), nullptr) << "not in the window's menu";
    }
    // On the bar: the drop-down and the two commands, in that order; in the drop-down, the new
    // game, a line and Quitter.
    EXPECT_EQ(BarreDeMenu(Form1),
              (std::vector<std::string>{"&Fichier", "Règle du jeu", "A propos"}));
    EXPECT_EQ(SousMenu(Form1, 0), (std::vector<std::string>{"Nouvelle partie", "", "&Quitter"}));
}

TEST(FenetrePrincipale, OnlyTheListTakesTheFocus) {
    EXPECT_EQ(ControlesAuClavier(Form1), (std::vector<TWinControl*>{Form1->ListBox1}));
}

TEST(FenetrePrincipale, SelectorsStartYellowRedBlueYellow) {
    NouvellePartie(1);
    const Image image = Capture(Form1);
    const int centres[] = {35, 86, 136, 188};
    const Couleur attendues[] = {{255, 255, 128}, {255, 0, 0}, {0, 128, 255}, {255, 255, 128}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image.Pixel(centres[i] + 19, 415 + 19), attendues[i]) << "selector " << i;
    }
}

TEST(FenetrePrincipale, HeadingStripGoesFromDarkToLightGreen) {
    const Image image = Capture(Form1);
    EXPECT_EQ(image.Pixel(32, 95), (Couleur{47, 144, 48}));
    EXPECT_EQ(image.Pixel(32 + 264, 95), (Couleur{150, 231, 151}));
}

TEST(FenetrePrincipale, TransparentPicturesShowTheWindowBehind) {
    const Image image = Capture(Form1);
    const Couleur fond = Affichee(clBtnFace);
    // Bottom-left corners of the title, validate and new-game pictures.
    EXPECT_EQ(image.Pixel(58, 4 + 47), fond);
    EXPECT_EQ(image.Pixel(239, 416 + 35), fond);
    EXPECT_EQ(image.Pixel(127, 56 + 25), fond);
    // ... while the validate button's face is painted.
    EXPECT_NE(image.Pixel(239 + 31, 416 + 5), fond);
}

TEST(FenetreAPropos, WindowFrameAndCaption) {
    const Cadre cadre = CadreDe(Form_a_propos);
    EXPECT_EQ(cadre.titre, "à propos de");
    EXPECT_EQ(cadre.largeurClient, 378);
    EXPECT_EQ(cadre.hauteurClient, 178);
    EXPECT_FALSE(cadre.fermeture);
    EXPECT_FALSE(cadre.reduction);
    EXPECT_FALSE(cadre.agrandissement);
    EXPECT_EQ(cadre.outil, FenetresOutils());
    EXPECT_FALSE(cadre.visible);
    EXPECT_FALSE(Form_a_propos->Visible());
    EXPECT_EQ(Form_a_propos->Label3->Caption(),
              "Programme && graphismes de Théo Marchal (www.example.net)");
    EXPECT_EQ(Form_a_propos->Label3->DisplayText(),
              "Programme & graphismes de Théo Marchal (www.example.net)");
    EXPECT_EQ(Form_a_propos->BtFermer->ModalResult(), mrCancel);
}

TEST(FenetreAPropos, ShownModallyAndClosedByFermerWithTheGameUntouched) {
    NouvellePartie(3);
    Form1->Image1->Click(); // a row, so that "untouched" means something
    const auto lignes = Lignes();
    const Image avant = Capture(Form1);
    for (int fois = 0; fois < 2; ++fois) {
        Image vue;
        Cadre principale;
        Apres(50, [&vue, &principale] {
            vue = Capture(Form_a_propos);
            principale = CadreDe(Form1);
            Cliquer(Form_a_propos, 149 + 37, 142 + 12);
        });
        EXPECT_EQ(Form_a_propos->ShowModal(), mrCancel);
        EXPECT_FALSE(Form_a_propos->Visible());
        ASSERT_FALSE(vue.Vide());
        // The title picture is there, above the version line; the main window waited.
        EXPECT_NE(vue.Pixel(80 + 100, 2 + 24), Affichee(clBtnFace));
        EXPECT_TRUE(principale.bloquee);
    }
    EXPECT_EQ(Lignes(), lignes);
    EXPECT_EQ(Capture(Form1), avant);
    EXPECT_FALSE(CadreDe(Form1).bloquee);
    // And the main window takes clicks again.
    Cliquer(Form1, 35 + 19, 415 + 19);
    EXPECT_EQ(Pixel(Form1, 35 + 19, 415 + 19), (Couleur{255, 0, 0}));
}

// A window shown for the first time, its controls placed and set while it was hidden: each of
// them is there with what it was given, the one that takes the focus and the others alike.
TEST(FenetreCacheeAuDepart, ShowsEveryControlItWasGivenWhileHidden) {
    TForm fenetre(nullptr);
    fenetre.ClientWidth = 240;
    fenetre.ClientHeight = 120;
    fenetre.Color = clWhite;
    auto* premier = new TButton(&fenetre);
    premier->SetParent(&fenetre);
    premier->SetBounds(10, 10, 100, 30);
    premier->Caption = "Premier";
    auto* second = new TButton(&fenetre);
    second->SetParent(&fenetre);
    second->SetBounds(130, 10, 100, 30);
    second->Caption = "Second";
    auto* liste = new TListBox(&fenetre);
    liste->SetParent(&fenetre);
    liste->SetBounds(10, 50, 220, 60);
    liste->Color = clYellow;
    fenetre.Show();
    ASSERT_TRUE(Expose(&fenetre));
    const Image image = Capture(&fenetre);
    EXPECT_EQ(image.Pixel(5, 5), Affichee(clWhite));
    // Inside each button, away from its text: its face, not the window behind it.
    EXPECT_NE(image.Pixel(10 + 8, 10 + 15), Affichee(clWhite));
    EXPECT_NE(image.Pixel(130 + 8, 10 + 15), Affichee(clWhite));
    EXPECT_EQ(image.Pixel(10 + 110, 50 + 30), Affichee(clYellow));
    fenetre.Hide();
}

} // namespace
