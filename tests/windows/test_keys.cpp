// The game played from the keyboard alone: the keys of the selectors, of validating and of every
// other command, the about window closed with Escape, Enter or Space, and the keys that stay the
// menu's and the list's.
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <functional>

using namespace seam;
using namespace vcl;

namespace {

const int kStart[] = {kYellow, kRed, kBlue, kYellow};
const int kOneOn[] = {kRed, kBlue, kYellow, kRed}; // each one colour on

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        NewGame(1); // the code after srand(1) is 2110
    }
    const RecordedOpenings opened_;
};

struct SelectorKeyCase {
    const char* name;
    WORD key;
    int selector;
};
void PrintTo(const SelectorKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectorKey : public Keyboard, public ::testing::WithParamInterface<SelectorKeyCase> {};

TEST_P(SelectorKey, AdvancesItsSelectorOnly) {
    const SelectorKeyCase& c = GetParam();
    PressKey(Form1, c.key);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ShownColour(i), PegColour(i == c.selector ? kOneOn[i] : kStart[i]))
            << "selector " << i;
    }
    // Three presses come back round, as three clicks do.
    PressKey(Form1, c.key);
    PressKey(Form1, c.key);
    EXPECT_EQ(ShownColour(c.selector), PegColour(kStart[c.selector]));
    EXPECT_TRUE(Rows().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, SelectorKey,
                         ::testing::Values(SelectorKeyCase{"Row1", '1', 0},
                                           SelectorKeyCase{"Row2", '2', 1},
                                           SelectorKeyCase{"Row3", '3', 2},
                                           SelectorKeyCase{"Row4", '4', 3},
                                           SelectorKeyCase{"Keypad1", VK_NUMPAD0 + 1, 0},
                                           SelectorKeyCase{"Keypad2", VK_NUMPAD0 + 2, 1},
                                           SelectorKeyCase{"Keypad3", VK_NUMPAD0 + 3, 2},
                                           SelectorKeyCase{"Keypad4", VK_NUMPAD0 + 4, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keyboard, EnterValidatesWithThePress) {
    std::vector<bool> pressed;
    {
        PaintCounter paints(Form1, ValidateArea(),
                            [&pressed] { pressed.push_back(ValidatePressed()); });
        PressKey(Form1, VK_RETURN);
    }
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0120,5"}));
    ASSERT_FALSE(pressed.empty());
    EXPECT_TRUE(pressed.front()) << "the button was not shown pressed";
    EXPECT_TRUE(ValidateAtRest());
}

TEST_F(Keyboard, TheOtherCommandsHaveTheirKeys) {
    PressKey(Form1, 'S');
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2110,solution"}));
    for (const WORD newGameKey : {WORD{'N'}, VK_F2}) {
        PressKey(Form1, '1');
        PressKey(Form1, 'S');
        PressKey(Form1, newGameKey);
        EXPECT_TRUE(Rows().empty()) << "key " << newGameKey;
        EXPECT_EQ(ShownColour(0), PegColour(kYellow)) << "key " << newGameKey;
    }
    PressKey(Form1, 'M');
    PressKey(Form1, VK_F1);
    const std::vector<std::string> opened = opened_.Targets();
    ASSERT_EQ(opened.size(), 2U);
    EXPECT_EQ(opened[0], kVornGamesMail);
    EXPECT_NE(opened[1].find(RulesName()), std::string::npos) << opened[1];
}

TEST_F(Keyboard, KeysHeldWithCtrlOrAltAreNotTheGames) {
    PressKey(Form1, '1', ssCtrl);
    PressKey(Form1, 'S', ssCtrl);
    PressKey(Form1, VK_RETURN, ssAlt);
    EXPECT_EQ(ShownColour(0), PegColour(kYellow));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(Keyboard, TheListKeepsItsArrows) {
    PressKey(Form1, 'S');
    PressKey(Form1, 'S');
    Form1->ListBox1->SetFocus();
    PressKey(Form1, VK_DOWN);
    PressKey(Form1, VK_DOWN);
    EXPECT_EQ(Form1->ListBox1->ItemIndex(), 1);
    PressKey(Form1, VK_UP);
    EXPECT_EQ(Form1->ListBox1->ItemIndex(), 0);
    EXPECT_EQ(Rows().size(), 2U);
}

// The about window opened with P; `close` is what the player does once it is up. Whatever
// happens, it is closed within a few seconds, so that a key that fails does not hold the run.
struct Visit {
    bool shown = false;
    bool closedByTheKey = false;
};
Visit AboutWindow(const std::function<void()>& close) {
    Visit visit;
    // (The loop may turn while the player acts, a link's flash: the guard waits for the end.)
    static bool acting = false;
    seam::After(50, [&visit, close] {
        visit.shown = Form_a_propos->Visible();
        acting = true;
        close();
        acting = false;
        visit.closedByTheKey = Form_a_propos->ModalResult() == mrCancel;
    });
    seam::After(5000, [] {
        if (!acting && Form_a_propos->Visible()) {
            Form_a_propos->ModalResult = mrCancel;
        }
    });
    PressKey(Form1, 'P');
    ProcessEvents();
    return visit;
}

TEST_F(Keyboard, TheAboutWindowOpensWithPAndClosesWithEscapeEnterOrSpace) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"Escape", [] { PressKey(Form_a_propos, VK_ESCAPE); }},
        {"Enter", [] { PressKey(Form_a_propos, VK_RETURN); }},
        {"Space on Fermer",
         [] {
             // To "Fermer", which has the focus in the window.
             PressKey(Form_a_propos, VK_SPACE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Visit visit = AboutWindow(c.close);
        EXPECT_TRUE(visit.shown);
        EXPECT_TRUE(visit.closedByTheKey);
        EXPECT_FALSE(Form_a_propos->Visible());
    }
    // The main window takes its keys again.
    PressKey(Form1, '1');
    EXPECT_EQ(ShownColour(0), PegColour(kRed));
}

TEST_F(Keyboard, TabReachesTheAboutWindowsLinkWhichEnterFollowsAndAFrameShows) {
    const RecordedOpenings opened;
    TControl* focused = nullptr;
    bool framed = false;
    bool stayed = false;
    const Visit visit = AboutWindow([&] {
        const TRect link = Form_a_propos->Scale()(Form_a_propos->Label5->BoundsRect());
        const TRect around{link.Left - 2, link.Top - 2, link.Right + 2, link.Bottom + 2};
        const Image before = GrabPart(Form_a_propos, around);
        PressKey(Form_a_propos, VK_TAB); // from "Fermer" to the link
        focused = Form_a_propos->FocusedControl();
        framed = GrabPart(Form_a_propos, around) != before;
        PressKey(Form_a_propos, VK_RETURN); // followed, not closing the window
        stayed = Form_a_propos->ModalResult() == mrNone;
        PressKey(Form_a_propos, VK_TAB); // back to "Fermer"
        PressKey(Form_a_propos, VK_ESCAPE);
    });
    EXPECT_TRUE(visit.shown);
    EXPECT_EQ(focused, Form_a_propos->Label5);
    EXPECT_TRUE(framed) << "no focus frame around the link";
    EXPECT_TRUE(stayed);
    EXPECT_EQ(opened.Targets(), std::vector<std::string>{kVornGamesMail});
    EXPECT_TRUE(visit.closedByTheKey);
}

} // namespace
