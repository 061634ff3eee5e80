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
    seen.description = access::DescriptionOf(e);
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
                                                   {"destroy", access::Event::ChildrenRemoving},
                                                   {"reorder", access::Event::ChildrenCleared}};

// What a screen reader finds and acts on: an element of the model, or a command of a window's
// menu bar, which the platform serves.
struct Object {
    access::Element element;
    TForm* menuOf = nullptr;
    int command = 0;
};

// The commands of a menu bar's entries, with their names as a screen reader reads them.
void MenuItems(const std::vector<backend::MenuEntry>& entries,
               std::vector<std::pair<String, int>>& items) {
    for (const backend::MenuEntry& entry : entries) {
        if (!entry.line) {
            items.emplace_back(StripAccelChars(entry.caption), entry.command);
        }
        MenuItems(entry.items, items);
    }
}

// An object of the windows that show that matches, if one does.
std::optional<Object> Find(const expectations::Query& q, std::string& closest) {
    for (TForm* form : {static_cast<TForm*>(Form1), static_cast<TForm*>(Form_a_propos)}) {
        if (!form->Visible()) {
            continue;
        }
        std::vector<std::pair<int, access::Element>> elements;
        std::function<void(const access::Element&)> down = [&](const access::Element& e) {
            elements.emplace_back(0, e);
            for (const access::Element& child : access::ChildrenOf(e)) {
                down(child);
            }
        };
        down({form});
        for (const auto& [depth, e] : elements) {
            const Seen seen = SeenOf(e);
            const std::string why = q.Mismatch(seen);
            if (why.empty()) {
                return Object{e};
            }
            if (q.name && seen.name == *q.name) {
                closest = why;
            }
        }
        std::vector<std::pair<String, int>> items;
        MenuItems(null::MenuOf(form->Handle()), items);
        for (const auto& [name, command] : items) {
            Seen seen;
            seen.role = "menu item";
            seen.name = name;
            seen.located = false;
            if (!form->TakesInput()) {
                seen.states.insert("unavailable");
            }
            if (q.Mismatch(seen).empty()) {
                return Object{{}, form, command};
            }
        }
    }
    return std::nullopt;
}

// Runs the object's default action as a screen reader does; true when it is told it was done.
bool PressAsReader(const Object& o) {
    if (o.menuOf != nullptr) {
        return null::ReaderChoosesMenu(o.menuOf->Handle(), o.command);
    }
    TForm* form = access::FormOf(o.element);
    return form != nullptr && form->WindowPeer().Handle() != nullptr && access::Valid(o.element) &&
           access::DoDefaultAction(o.element);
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
    std::map<std::string, Object> held;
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
        const std::optional<Object> found = Find(row.object, closest);
        EXPECT_TRUE(found) << "not found: " << row.object.role << " "
                           << row.object.name.value_or("") << " " << closest;
        if (found && row.act.verb == expectations::Act::Verb::Hold) {
            held[row.act.label] = *found;
        }
        ++next;
        if (next < rows.size()) {
            backend::Current().Post(press);
        } else if (Application->ModalForm() != nullptr) {
            Application->ModalForm()->ModalResult = mrCancel; // the table ends with it open
        }
    };
    press = [&] {
        const expectations::Row& row = rows[next];
        const bool presses = row.act.verb == expectations::Act::Verb::Press;
        // Events are heard from the last row that acted on.
        if (!row.keys.empty() || presses) {
            told = null::ReaderEvents().size();
        }
        backend::Current().Post(check); // before the keys: a key may open a modal window
        pressing = true;
        for (const std::string& key : row.keys) {
            Press(key);
        }
        pressing = false;
        if (presses) {
            SCOPED_TRACE("game.table, line " + std::to_string(row.object.line));
            std::string closest;
            const std::optional<Object> o =
                row.act.label.empty() ? Find(row.object, closest) : held[row.act.label];
            ASSERT_TRUE(o) << "nothing to press: " << row.object.Written() << " " << closest;
            const bool done = PressAsReader(*o);
            if (!row.answer.empty()) {
                EXPECT_EQ(done ? "done" : "refused", row.answer);
            }
        }
    };
    press();
    seam::ProcessEvents();
    EXPECT_EQ(next, rows.size()) << "the table stopped at its row " << next;
}

} // namespace
