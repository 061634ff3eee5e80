// Owners and parents are two relations: whichever goes first, the other is left sound. Run in
// the sanitizer build, a fault here is a use after free or a leak, reported by name.
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vcl;

namespace {

// A window, with a label and a list placed in it by someone else.
struct Placed {
    std::unique_ptr<TForm> window = std::make_unique<TForm>(nullptr);
    TLabel* label = nullptr;
    TListBox* list = nullptr;

    explicit Placed(TComponent* owner) {
        window->ClientWidth = 200;
        window->ClientHeight = 120;
        label = new TLabel(owner);
        label->SetParent(window.get());
        label->Caption = "placée ailleurs";
        list = new TListBox(owner);
        list->SetParent(window.get());
        list->SetBounds(10, 30, 150, 80);
        list->Items->Add("0120,3");
    }
};

TEST(Ownership, AWindowTakesItsControlsWithItWhoeverOwnsThem) {
    TForm owner(nullptr);
    Placed p(&owner);
    EXPECT_EQ(owner.ComponentCount(), 2);
    p.window->Show();
    seam::ProcessEvents();
    p.window.reset();
    // The owner no longer lists them, and goes in its turn without freeing them again.
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Ownership, AnOwnerThatGoesFirstTakesItsControlsOutOfTheWindow) {
    auto owner = std::make_unique<TForm>(nullptr);
    Placed p(owner.get());
    p.window->Show();
    seam::ProcessEvents();
    owner.reset();
    EXPECT_EQ(p.window->ControlCount(), 0);
    // The window still paints and answers the mouse where they were.
    const seam::Image image = seam::Grab(p.window.get());
    EXPECT_FALSE(image.Empty());
    seam::Click(p.window.get(), 5, 5);
}

TEST(Ownership, ControlsOwnedByTheApplicationInAWindowGoWithTheWindow) {
    Placed p(Application);
    const int before = Application->ComponentCount();
    p.window.reset();
    EXPECT_EQ(Application->ComponentCount(), before - 2);
}

TEST(Ownership, AControlMovedFromOneWindowToAnotherBelongsToTheSecond) {
    TForm first(nullptr);
    TForm second(nullptr);
    auto* label = new TLabel(&first);
    label->SetParent(&first);
    auto* list = new TListBox(&first);
    list->SetParent(&first);
    label->SetParent(&second);
    list->SetParent(&second);
    EXPECT_EQ(first.ControlCount(), 0);
    EXPECT_EQ(second.ControlCount(), 2);
    EXPECT_NE(list->Handle(), nullptr);
}

TEST(Ownership, AMenuAndItsItemsGoInEitherOrder) {
    TForm window(nullptr);
    auto* menu = new TMainMenu(&window);
    auto* fileMenu = new TMenuItem(&window);
    auto* quitItem = new TMenuItem(&window);
    fileMenu->Caption = "&Fichier";
    quitItem->Caption = "&Quitter";
    menu->Items->Add(fileMenu);
    fileMenu->Add(quitItem);
    window.Menu = menu;
    delete fileMenu; // the drop-down first: its item and the bar are left sound
    EXPECT_EQ(menu->Items->Count(), 0);
    EXPECT_EQ(quitItem->Parent(), nullptr);
    delete menu; // then the bar: the window keeps no menu
    EXPECT_EQ(window.Menu(), nullptr);
}

} // namespace
