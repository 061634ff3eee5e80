// Owners and parents are two relations: whichever goes first, the other is left sound. Run in
// the sanitizer build, a fault here is a use after free or a leak, reported by name.
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vcl;

namespace {

// A window, with a label and a list placed in it by someone else.
struct Placement {
    std::unique_ptr<TForm> fenetre = std::make_unique<TForm>(nullptr);
    TLabel* label = nullptr;
    TListBox* liste = nullptr;

    explicit Placement(TComponent* proprietaire) {
        fenetre->ClientWidth = 200;
        fenetre->ClientHeight = 120;
        label = new TLabel(proprietaire);
        label->SetParent(fenetre.get());
        label->Caption = "placée ailleurs";
        liste = new TListBox(proprietaire);
        liste->SetParent(fenetre.get());
        liste->SetBounds(10, 30, 150, 80);
        liste->Items->Add("0120,3");
    }
};

TEST(Ownership, AWindowTakesItsControlsWithItWhoeverOwnsThem) {
    TForm proprietaire(nullptr);
    Placement p(&proprietaire);
    EXPECT_EQ(proprietaire.ComponentCount(), 2);
    p.fenetre->Show();
    fenetres::Traiter();
    p.fenetre.reset();
    // The owner no longer lists them, and goes in its turn without freeing them again.
    EXPECT_EQ(proprietaire.ComponentCount(), 0);
}

TEST(Ownership, AnOwnerThatGoesFirstTakesItsControlsOutOfTheWindow) {
    auto proprietaire = std::make_unique<TForm>(nullptr);
    Placement p(proprietaire.get());
    p.fenetre->Show();
    fenetres::Traiter();
    proprietaire.reset();
    EXPECT_EQ(p.fenetre->ControlCount(), 0);
    // The window still paints and answers the mouse where they were.
    const fenetres::Image image = fenetres::Capture(p.fenetre.get());
    EXPECT_FALSE(image.Vide());
    fenetres::Cliquer(p.fenetre.get(), 5, 5);
}

TEST(Ownership, ControlsOwnedByTheApplicationInAWindowGoWithTheWindow) {
    Placement p(Application);
    const int avant = Application->ComponentCount();
    p.fenetre.reset();
    EXPECT_EQ(Application->ComponentCount(), avant - 2);
}

TEST(Ownership, AControlMovedFromOneWindowToAnotherBelongsToTheSecond) {
    TForm premiere(nullptr);
    TForm seconde(nullptr);
    auto* label = new TLabel(&premiere);
    label->SetParent(&premiere);
    auto* liste = new TListBox(&premiere);
    liste->SetParent(&premiere);
    label->SetParent(&seconde);
    liste->SetParent(&seconde);
    EXPECT_EQ(premiere.ControlCount(), 0);
    EXPECT_EQ(seconde.ControlCount(), 2);
    EXPECT_NE(liste->Handle(), nullptr);
}

TEST(Ownership, AMenuAndItsItemsGoInEitherOrder) {
    TForm fenetre(nullptr);
    auto* menu = new TMainMenu(&fenetre);
    auto* fichier = new TMenuItem(&fenetre);
    auto* quitter = new TMenuItem(&fenetre);
    fichier->Caption = "&Fichier";
    quitter->Caption = "&Quitter";
    menu->Items->Add(fichier);
    fichier->Add(quitter);
    fenetre.Menu = menu;
    delete fichier; // the drop-down first: its item and the bar are left sound
    EXPECT_EQ(menu->Items->Count(), 0);
    EXPECT_EQ(quitter->Parent(), nullptr);
    delete menu; // then the bar: the window keeps no menu
    EXPECT_EQ(fenetre.Menu(), nullptr);
}

} // namespace
