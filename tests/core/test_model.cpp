// What a screen reader finds in the game's windows, as the layer's model gives it to every back
// end: the roles, names, states and actions of the windows, their controls and the history's
// rows, and what the screen reader is told after each command (where its focus goes).
#include "Accessibility.h"
#include "NullBackend.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace vcl;

namespace {

class Model : public ::testing::Test {
protected:
    void SetUp() override {
        seam::NewGame(1); // the code after srand(1) is 2110
        null::Forget();
    }
};

std::vector<std::pair<access::Role, std::string>> Children(TControl* window) {
    std::vector<std::pair<access::Role, std::string>> found;
    for (const access::Element& e : access::ChildrenOf({window})) {
        found.emplace_back(access::RoleOf(e), access::NameOf(e));
        EXPECT_EQ(access::ParentOf(e), access::Element{window});
    }
    return found;
}

// The last time the screen reader's focus was sent somewhere, since the last Forget.
access::Element LastFocus() {
    access::Element focus;
    for (const null::ReaderEvent& t : null::ReaderEvents()) {
        if (t.event == access::Event::Focus) {
            focus = t.element;
        }
    }
    return focus;
}

using R = access::Role;

// (Which objects the windows hold, and in which order, is main.tree's and about.tree's, read by
// test_screen_reader.cpp.)
TEST_F(Model, TheMainWindowIsAWindowOfItsNamedControlsWithoutItsDecoration) {
    EXPECT_EQ(access::RoleOf({Form1}), R::Window);
    EXPECT_EQ(access::NameOf({Form1}), "FOLVANE 1.3");
    EXPECT_FALSE(access::StatesOf({Form1}).modal);
    // Every child is named and knows its window; the heading strip only decorates.
    const auto children = Children(Form1);
    EXPECT_FALSE(children.empty());
    for (const auto& [role, name] : children) {
        EXPECT_NE(role, R::None);
        EXPECT_FALSE(name.empty());
    }
    for (const access::Element& e : access::ChildrenOf({Form1})) {
        EXPECT_NE(e.control, Form1->Image2);
    }
}

using SelectorCase = seam::SelectorNameCase;

class SelectorName : public Model, public ::testing::WithParamInterface<SelectorCase> {};

TEST_P(SelectorName, IsItsColumnAndColourAfterEachPress) {
    const SelectorCase& c = GetParam();
    TShape* selector = seam::Selectors().at(static_cast<std::size_t>(c.selector));
    const access::Element e{selector};
    EXPECT_EQ(access::DefaultActionOf(e), access::Action::Press);
    for (int i = 0; i < c.presses; ++i) {
        ASSERT_TRUE(access::DoDefaultAction(e));
        seam::ProcessEvents();
    }
    EXPECT_EQ(access::NameOf(e), c.name);
    if (c.presses > 0) {
        // Heard: renamed at once, and the screen reader's focus there once the press is over.
        EXPECT_EQ(LastFocus(), e);
        EXPECT_TRUE(access::StatesOf(e).focused);
    }
}

INSTANTIATE_TEST_SUITE_P(Selectors, SelectorName, ::testing::ValuesIn(seam::kSelectorNames),
                         [](const auto& info) { return seam::SelectorNameCaseName(info.param); });

TEST_F(Model, EachCommandSendsTheScreenReadersFocusToWhatItChanged) {
    const access::Element list{Form1->ListBox1};
    // Validating: the new row, spoken; revealing: the solution row; a win: its row.
    seam::PressKey(Form1, VK_RETURN);
    EXPECT_EQ(LastFocus(), (access::Element{Form1->ListBox1, 0}));
    EXPECT_EQ(access::NameOf(LastFocus()), "001 : jaune, rouge, bleu, jaune, valeur 5");
    seam::PressKey(Form1, 'S');
    EXPECT_EQ(access::NameOf(LastFocus()), "002 : bleu, rouge, rouge, jaune, solution");
    EXPECT_EQ(access::RoleOf(LastFocus()), R::ListItem);
    // A new game renames every selector and empties the list: what is heard is that a new game
    // began, the history empty and the selectors as they are, once the rows were told going
    // while they were still there.
    null::Forget();
    seam::PressKey(Form1, 'N');
    const access::Element newGame{Form1->Image4};
    EXPECT_EQ(LastFocus(), newGame);
    EXPECT_EQ(access::NameOf(newGame), "Nouvelle partie");
    EXPECT_EQ(access::DescriptionOf(newGame),
              "Historique vide. Pion A : jaune, Pion B : rouge, Pion C : bleu, Pion D : jaune.");
    int renamed = 0;
    bool removing = false;
    bool cleared = false;
    for (const null::ReaderEvent& t : null::ReaderEvents()) {
        renamed += t.event == access::Event::NameChanged ? 1 : 0;
        removing = removing || (t.event == access::Event::ChildrenRemoving && t.element == list);
        // (cleared after the removal was told, not before)
        cleared = cleared || (removing && t.event == access::Event::ChildrenCleared);
    }
    EXPECT_EQ(renamed, 4);
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(access::ChildrenOf(list).empty());
    // The description goes with the focus.
    seam::PressKey(Form1, '1');
    EXPECT_EQ(access::DescriptionOf(newGame), "");
}

TEST_F(Model, TheRowsAreTheListsChildrenAsSpokenWithTheirStates) {
    seam::PressKey(Form1, VK_RETURN);             // 0120 against 2110: 5
    for (const WORD key : {'1', '1', '3', '3'}) { // 2, 1, 1, 0: the code
        seam::PressKey(Form1, key);
    }
    seam::PressKey(Form1, VK_RETURN); // the code: won
    seam::PressKey(Form1, 'S');
    const access::Element list{Form1->ListBox1};
    const std::vector<access::Element> rows = access::ChildrenOf(list);
    const char* const spoken[] = {"001 : jaune, rouge, bleu, jaune, valeur 5",
                                  "002 : bleu, rouge, rouge, jaune, gagné",
                                  "003 : bleu, rouge, rouge, jaune, solution"};
    ASSERT_EQ(rows.size(), 3U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(access::RoleOf(rows[i]), R::ListItem);
        EXPECT_EQ(access::NameOf(rows[i]), spoken[i]);
        EXPECT_EQ(access::IndexOf(rows[i]), static_cast<int>(i));
        EXPECT_EQ(access::ParentOf(rows[i]), list);
        // The newest row is the current one, the one the screen reader was sent to.
        EXPECT_EQ(access::StatesOf(rows[i]).selected, i == 2);
        EXPECT_FALSE(access::StatesOf(rows[i]).offscreen);
    }
    // The row under a point of the screen is the one shown there.
    const TRect second = access::BoundsOf(rows[1]);
    EXPECT_EQ(access::ChildAt(list, second.Left + 5, second.Top + second.Height() / 2), rows[1]);
    EXPECT_EQ(second.Height(), Form1->Scale().Length(Form1->ListBox1->ItemHeight));
    // Moved to with the keys, a row is selected and has the screen reader's focus.
    Form1->ListBox1->SetFocus();
    seam::PressKey(Form1, VK_HOME);
    EXPECT_TRUE(access::StatesOf(rows[0]).selected);
    EXPECT_TRUE(access::StatesOf(rows[0]).focused);
    EXPECT_EQ(access::FocusOf(*Form1), rows[0]);
}

TEST_F(Model, TheAboutWindowIsAModalDialogWhileShown) {
    std::vector<std::pair<R, std::string>> shown;
    access::States states;
    R role = R::None;
    backend::Current().Post([&] {
        role = access::RoleOf({Form_a_propos});
        states = access::StatesOf({Form_a_propos});
        shown = Children(Form_a_propos);
        // The main window, under it, takes no input.
        EXPECT_TRUE(access::StatesOf({Form1->Image3}).unavailable);
        EXPECT_FALSE(access::DoDefaultAction({Form1->Image3}));
        EXPECT_TRUE(access::DoDefaultAction({Form_a_propos->BtFermer}));
    });
    Form_a_propos->ShowModal();
    EXPECT_EQ(role, R::Dialog);
    EXPECT_TRUE(states.modal);
    EXPECT_FALSE(shown.empty());
    // Heard as a dialog when it opened; still one once closed (a screen reader keeps the role
    // it first read), no longer modal.
    bool opened = false;
    for (const null::ReaderEvent& t : null::ReaderEvents()) {
        opened = opened || (t.event == access::Event::WindowOpened &&
                            t.element == access::Element{Form_a_propos});
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(access::RoleOf({Form_a_propos}), R::Dialog);
    EXPECT_EQ(access::RoleOf({Form1}), R::Window);
    EXPECT_FALSE(access::StatesOf({Form_a_propos}).modal);
    EXPECT_FALSE(access::StatesOf({Form1->Image3}).unavailable);
}

// The about window closed, the screen reader's focus goes back to the selector the player had
// moved, and stays there when the window system gives the keys back to the list only later (as
// a window manager activates the window again after the loop has turned).
TEST_F(Model, TheFocusReturnsWhereThePlayerWasWhenTheKeysComeBackLate) {
    seam::PressKey(Form1, '2');
    seam::ProcessEvents();
    const access::Element selector{seam::Selectors().at(1)};
    ASSERT_EQ(LastFocus(), selector);
    backend::Current().Post([] { Form_a_propos->ModalResult = mrOk; });
    Form_a_propos->ShowModal();
    seam::ProcessEvents();
    EXPECT_EQ(LastFocus(), selector);
    // The keys leave the window and come back to the list, whose platform tells of it first.
    null::Forget();
    Form1->WindowPeer().FocusClient();
    Form1->WindowPeer().Activate();
    Form1->ListBox1->SetFocus();
    seam::ProcessEvents();
    ASSERT_FALSE(null::ReaderEvents().empty());
    EXPECT_EQ(LastFocus(), selector);
    EXPECT_TRUE(access::DescriptionOf(selector).empty());
}

// A text changed in a window not shown is told to nobody (no screen reader can have read the
// former one); in the window shown, it is.
TEST_F(Model, ARenameIsToldOnlyInAWindowShown) {
    const auto renamed = [](const vcl::TControl* control) {
        seam::ProcessEvents();
        bool told = false;
        for (const null::ReaderEvent& t : null::ReaderEvents()) {
            told = told || (t.event == access::Event::NameChanged &&
                            t.element == access::Element{const_cast<vcl::TControl*>(control)});
        }
        null::Forget();
        return told;
    };
    ASSERT_FALSE(Form_a_propos->Visible);
    const String version = Form_a_propos->Label1->Caption;
    Form_a_propos->Label1->Caption = "Version 9.9";
    EXPECT_FALSE(renamed(Form_a_propos->Label1));
    Form_a_propos->Label1->Caption = version;
    const String title = Form1->Label1->Caption;
    Form1->Label1->Caption = "Valeur ?";
    EXPECT_TRUE(renamed(Form1->Label1));
    Form1->Label1->Caption = title;
}

// A screen reader acting where no player could: under the refusal box, and on the about window
// once it has closed. Each action is refused and none runs later.
TEST_F(Model, NothingRunsForAScreenReaderUnderAMessageBoxOrInAClosedWindow) {
    seam::SetSelectors({2, 2, 2, 2}); // four of one colour: refused with a box
    bool blocked = false;
    std::vector<bool> answers;
    null::WhileMessageShown([&](const null::ShownMessage&) {
        blocked =
            access::StatesOf({Form1}).unavailable && access::StatesOf({Form1->Image1}).unavailable;
        answers.push_back(access::DoDefaultAction({Form1->Image1})); // the solution
        answers.push_back(access::DoDefaultAction({Form1->Image3})); // VALIDER again
        answers.push_back(null::ReaderChoosesMenu(Form1->Handle(), 1));
        EXPECT_EQ(access::DefaultActionOf({Form1->Image1}), access::Action::None);
    });
    seam::PressKey(Form1, VK_RETURN);
    null::WhileMessageShown(nullptr);
    seam::ProcessEvents();
    EXPECT_TRUE(blocked);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(null::Messages().size(), 1U); // the box came once
    EXPECT_TRUE(seam::Rows().empty());      // nor the solution, nor a new game, afterwards
    EXPECT_FALSE(access::StatesOf({Form1}).unavailable);
    EXPECT_TRUE(Form1->WindowPeer().Active());

    // The about window's button and link, held while it was open, do nothing once it is closed.
    backend::Current().Post([] { Form_a_propos->ModalResult = mrCancel; });
    Form_a_propos->ShowModal();
    EXPECT_FALSE(access::DoDefaultAction({Form_a_propos->BtFermer}));
    EXPECT_FALSE(access::DoDefaultAction({Form_a_propos->Label5}));
    seam::ProcessEvents();
    EXPECT_TRUE(null::Opened().empty());
    EXPECT_TRUE(Form1->WindowPeer().Active());
}

} // namespace
