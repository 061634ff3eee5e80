// What a screen reader must find in the game and hear as the keys play it, the expectations of
// tests/accessibility that the Windows game is read against through MSAA and the Qt windows
// through their accessibility tree, checked here against the layer's model itself.
#include "Accessibility.h"
#include "Expectations.h"
#include "Keys.h"
#include "NullBackend.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using namespace vcl;
using expectations::Seen;

namespace {

const std::string kFiles = FOLVANE_ACCESSIBILITY_DIR;
// The game the table plays: the one that starts at 2026-12-17 00:01:58 UTC.
constexpr std::uint32_t kSeed = 1797465718;

Seen SeenOf(const access::Element& e) {
    static const std::map<access::Role, std::string> roles{
        {access::Role::Window, "client"},
        {access::Role::Dialog, "dialog"},
        {access::Role::PushButton, "push button"},
        {access::Role::Link, "link"},
        {access::Role::StaticText, "static text"},
        {access::Role::Graphic, "graphic"},
        {access::Role::List, "list"},
        {access::Role::ListItem, "list item"}};
    Seen seen;
    const auto role = roles.find(access::RoleOf(e));
    seen.role = role != roles.end() ? role->second : "";
    seen.name = access::NameOf(e);
    const access::States s = access::StatesOf(e);
    const std::pair<bool, const char*> states[] = {
        {s.focusable, "focusable"}, {s.focused, "focused"},
        {s.pressed, "pressed"},     {s.unavailable, "unavailable"},
        {s.invisible, "invisible"}, {s.offscreen, "offscreen"},
        {s.modal, "modal"},         {s.selectable, "selectable"},
        {s.selected, "selected"}};
    for (const auto& [held, word] : states) {
        if (held) {
            seen.states.insert(word);
        }
    }
    seen.action = access::ActionName(access::DefaultActionOf(e));
    const TRect b = access::BoundsOf(e);
    seen.x = b.Left;
    seen.y = b.Top;
    seen.w = b.Width();
    seen.h = b.Height();
    return seen;
}

void Walk(const access::Element& e, int depth, std::vector<std::pair<int, Seen>>& walk) {
    walk.emplace_back(depth, SeenOf(e));
    for (const access::Element& child : access::ChildrenOf(e)) {
        Walk(child, depth + 1, walk);
    }
}

std::vector<std::pair<int, Seen>> WalkOf(TForm* form) {
    std::vector<std::pair<int, Seen>> walk;
    Walk({form}, 0, walk);
    return walk;
}

// The window the keys go to: the one shown modally, else the main one.
TForm* Front() {
    TForm* modal = Application->ModalForm();
    return modal != nullptr ? modal : Form1;
}

// A key as xdotool names it (Keys.h), pressed in the window in front; what it causes is handled
// by the loop, after.
void Press(const std::string& name) {
    const std::optional<expectations::Keystroke> stroke = expectations::KeyNamed(name);
    ASSERT_TRUE(stroke) << "no such key: " << name;
    const auto shift =
        static_cast<TShiftState>((stroke->Holds(expectations::kShiftKey) ? ssShift : 0) |
                                 (stroke->Holds(expectations::kControlKey) ? ssCtrl : 0) |
                                 (stroke->Holds(expectations::kAltKey) ? ssAlt : 0));
    null::Key(Front()->Handle(), stroke->key.code, shift);
}

const std::map<std::string, access::Event> kEvents{{"focus", access::Event::Focus},
                                                   {"namechange", access::Event::NameChanged},
                                                   {"dialogstart", access::Event::WindowOpened},
                                                   {"create", access::Event::ChildAdded},
                                                   {"reorder", access::Event::ChildrenCleared}};

// Whether an object of the windows that show matches.
bool Found(const expectations::Query& q, std::string& closest) {
    for (TForm* form : {static_cast<TForm*>(Form1), static_cast<TForm*>(Form_a_propos)}) {
        if (!form->Visible()) {
            continue;
        }
        for (const auto& [depth, seen] : WalkOf(form)) {
            const std::string why = q.Mismatch(seen);
            if (why.empty()) {
                return true;
            }
            if (q.name && seen.name == *q.name) {
                closest = why;
            }
        }
    }
    return false;
}

TEST(ScreenReader, TheMainWindowIsAsItsOutlineSays) {
    seam::NewGame(kSeed);
    EXPECT_EQ(expectations::CompareOutline(expectations::ReadOutline(kFiles + "/main.tree"),
                                           WalkOf(Form1)),
              "");
}

TEST(ScreenReader, TheAboutWindowIsAsItsOutlineSaysWhileItIsOpen) {
    std::string compared = "the about window never opened";
    backend::Current().Post([&compared] {
        compared = expectations::CompareOutline(expectations::ReadOutline(kFiles + "/about.tree"),
                                                WalkOf(Form_a_propos));
        Form_a_propos->ModalResult = mrCancel;
    });
    Form_a_propos->ShowModal();
    EXPECT_EQ(compared, "");
}

// The table's rows, each run from the message loop once what the former one caused is over (the
// about window's own loop runs them while it is open).
TEST(ScreenReader, AGamePlayedWithTheKeysIsHeardAndFoundAsTheTableSays) {
    const std::vector<expectations::Row> rows = expectations::ReadTable(kFiles + "/game.table");
    ASSERT_FALSE(rows.empty());
    seam::NewGame(kSeed);
    std::size_t next = 0;
    std::size_t told = 0;
    int waited = 0;
    bool pressing = false;
    std::function<void()> press;
    std::function<void()> check = [&] {
        // After what the keys caused, the calls they posted included, unless they opened a
        // window whose own loop now runs.
        const bool keysDone = !pressing || Application->ModalForm() != nullptr;
        if ((!keysDone || null::Waiting() > 0) && ++waited < 1000) {
            backend::Current().Post(check);
            return;
        }
        waited = 0;
        const expectations::Row& row = rows[next];
        SCOPED_TRACE("game.table, line " + std::to_string(row.object.line));
        if (!row.event.empty()) {
            ASSERT_TRUE(kEvents.contains(row.event)) << row.event;
            bool heard = false;
            std::string was;
            const auto& events = null::ReaderEvents();
            for (std::size_t i = told; i < events.size() && !heard; ++i) {
                if (events[i].event == kEvents.at(row.event)) {
                    was = row.object.Mismatch(SeenOf(events[i].element));
                    heard = was.empty();
                }
            }
            EXPECT_TRUE(heard) << "not heard: " << row.event << " " << row.object.name.value_or("")
                               << (was.empty() ? "" : ": " + was);
        }
        std::string closest;
        EXPECT_TRUE(Found(row.object, closest)) << "not found: " << row.object.role << " "
                                                << row.object.name.value_or("") << " " << closest;
        ++next;
        if (next < rows.size()) {
            backend::Current().Post(press);
        } else if (Application->ModalForm() != nullptr) {
            Application->ModalForm()->ModalResult = mrCancel; // the table ends with it open
        }
    };
    press = [&] {
        told = null::ReaderEvents().size();
        backend::Current().Post(check); // before the keys: a key may open a modal window
        pressing = true;
        for (const std::string& key : rows[next].keys) {
            Press(key);
        }
        pressing = false;
    };
    press();
    seam::ProcessEvents();
    EXPECT_EQ(next, rows.size()) << "the table stopped at its row " << next;
}

} // namespace
