// What a screen reader finds in the game's windows on Qt: names, roles, states and actions of
// the accessibility tree, read the way the desktop's accessibility reads them, and the toolkit's
// own texts in French.
#include "../WindowTest.h"
#include "Expectations.h"
#include "Keys.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using namespace seam;
using namespace vcl;

namespace {

std::string NameOf(QAccessibleInterface* iface) {
    return iface->text(QAccessible::Name).toStdString();
}

QAccessibleInterface* Root(TForm* form) {
    return QAccessible::queryAccessibleInterface(static_cast<QWidget*>(form->Handle()));
}

// Every object under the window, depth first.
void Walk(QAccessibleInterface* iface, std::vector<QAccessibleInterface*>& all) {
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (child != nullptr) {
            // Each child knows its parent and its place under it, as screen readers ask.
            EXPECT_EQ(child->parent(), iface) << NameOf(child);
            EXPECT_EQ(iface->indexOfChild(child), i) << NameOf(child);
            all.push_back(child);
            Walk(child, all);
        }
    }
}

std::vector<QAccessibleInterface*> All(TForm* form) {
    std::vector<QAccessibleInterface*> all;
    Walk(Root(form), all);
    return all;
}

// The one object of that role whose name starts with `start`, or null.
QAccessibleInterface* Find(TForm* form, QAccessible::Role role, const std::string& start) {
    QAccessibleInterface* found = nullptr;
    for (QAccessibleInterface* iface : All(form)) {
        if (iface->role() == role && NameOf(iface).rfind(start, 0) == 0) {
            EXPECT_EQ(found, nullptr) << "two objects named " << start;
            found = iface;
        }
    }
    return found;
}

void Press(QAccessibleInterface* iface) {
    ASSERT_NE(iface->actionInterface(), nullptr) << NameOf(iface);
    EXPECT_EQ(iface->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ProcessEvents();
}

class ScreenReader : public ::testing::Test {
protected:
    void SetUp() override { NewGame(1); } // the code after srand(1) is 2110
};

// ---- the selectors ----

using SelectorCase = SelectorNameCase;

class SelectorName : public ScreenReader, public ::testing::WithParamInterface<SelectorCase> {};

TEST_P(SelectorName, AfterClicksItIsNamedByItsColumnAndColour) {
    const SelectorCase& c = GetParam();
    vcl::TShape* shape = Selectors().at(static_cast<std::size_t>(c.selector));
    for (int i = 0; i < c.presses; ++i) {
        ClickOn(shape);
    }
    const std::string column = std::string("Pion ") + static_cast<char>('A' + c.selector);
    QAccessibleInterface* selector = Find(Form1, QAccessible::Button, column);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(NameOf(selector), c.name);
    // It stands where the selector is painted.
    const QRect place = selector->rect();
    EXPECT_EQ(place.size(), QSize(shape->Width, shape->Height));
    EXPECT_TRUE(Root(Form1)->child(0)->childAt(place.center().x(), place.center().y()) == selector);
}

INSTANTIATE_TEST_SUITE_P(Selectors, SelectorName, ::testing::ValuesIn(kSelectorNames),
                         [](const auto& info) { return SelectorNameCaseName(info.param); });

// ---- what the main window holds, and what pressing its buttons does ----

TEST_F(ScreenReader, TheMainWindowIsAFrameOfNamedControlsAndNoDecoration) {
    QAccessibleInterface* window = Root(Form1);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(NameOf(window), "FOLVANE 1.3");
    EXPECT_FALSE(window->state().modal);
    struct Expected {
        QAccessible::Role role;
        const char* name;
    };
    const Expected expected[] = {
        {QAccessible::Button, "Voir la solution"},
        {QAccessible::Button, "Nouvelle partie"},
        {QAccessible::StaticText, "A"},
        {QAccessible::StaticText, "B"},
        {QAccessible::StaticText, "C"},
        {QAccessible::StaticText, "D"},
        {QAccessible::StaticText, "Valeur"},
        {QAccessible::List, "Historique"},
        {QAccessible::Button, "Pion A : jaune"},
        {QAccessible::Button, "Pion B : rouge"},
        {QAccessible::Button, "Pion C : bleu"},
        {QAccessible::Button, "Pion D : jaune"},
        {QAccessible::Button, "Valider"},
        {QAccessible::StaticText, "Programme réalisé par Théo Marchal avec l'accord de "},
        {QAccessible::Link, "Vorn Games"},
    };
    // The controls under the window's client area, in reading order: the heading strip is not
    // among them.
    QAccessibleInterface* client = nullptr;
    for (int i = 0; i < window->childCount(); ++i) {
        if (window->child(i)->role() != QAccessible::MenuBar) {
            client = window->child(i);
        }
    }
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(client->childCount(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < client->childCount(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(client->child(i)->role(), expected[i].role);
        EXPECT_EQ(NameOf(client->child(i)), expected[i].name);
        EXPECT_FALSE(client->child(i)->state().invisible);
    }
}

struct ButtonCase {
    QAccessible::Role role;
    const char* name;
    std::function<void()> check; // what the press did, as a click does it
};

TEST_F(ScreenReader, PressingAButtonThroughItsActionDoesWhatAClickDoes) {
    const RecordedOpenings opened;
    const ButtonCase cases[] = {
        {QAccessible::Button, "Valider",
         [] { EXPECT_EQ(Rows(), (std::vector<std::string>{"0120,5"})); }},
        {QAccessible::Button, "Voir la solution",
         [] { EXPECT_EQ(Rows().back(), "2110,solution"); }},
        {QAccessible::Button, "Pion C : bleu",
         [] {
             EXPECT_EQ(ShownColour(2), PegColour(kYellow));
             EXPECT_NE(Find(Form1, QAccessible::Button, "Pion C : jaune"), nullptr);
         }},
        {QAccessible::Link, "Vorn Games",
         [&opened] { EXPECT_EQ(opened.Targets(), std::vector<std::string>{kVornGamesMail}); }},
        {QAccessible::Button, "Nouvelle partie",
         [] {
             EXPECT_TRUE(Rows().empty());
             EXPECT_NE(Find(Form1, QAccessible::Button, "Pion C : bleu"), nullptr);
         }},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* button = Find(Form1, c.role, c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->state().focusable);
        Press(button);
        c.check();
    }
}

TEST_F(ScreenReader, ThePressActionIsNamedInFrench) {
    QAccessibleInterface* validate = Find(Form1, QAccessible::Button, "Valider");
    ASSERT_NE(validate, nullptr);
    ASSERT_NE(validate->actionInterface(), nullptr);
    const QString press = QAccessibleActionInterface::pressAction();
    EXPECT_EQ(validate->actionInterface()->localizedActionName(press).toStdString(), "Appuyer");
    EXPECT_EQ(validate->actionInterface()->localizedActionDescription(press).toStdString(),
              "Déclenche l'action");
}

// ---- the history list ----

TEST_F(ScreenReader, TheListsItemsAreItsRowsAsSpoken) {
    SetSelectors({0, 1, 2, 0});
    ClickOn(Form1->Image3); // 0120 against 2110: 5
    SetSelectors({2, 1, 1, 0});
    ClickOn(Form1->Image3); // the code: won
    ClickOn(Form1->Image1); // revealed
    QAccessibleInterface* list = Find(Form1, QAccessible::List, "Historique");
    ASSERT_NE(list, nullptr);
    const char* const expected[] = {"001 : jaune, rouge, bleu, jaune, valeur 5",
                                    "002 : bleu, rouge, rouge, jaune, gagné",
                                    "003 : bleu, rouge, rouge, jaune, solution"};
    ASSERT_EQ(list->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* row = list->child(i);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(NameOf(row), expected[i]);
        EXPECT_EQ(row->state().selected, i == 2); // the newest, where the screen reader went
    }
    // A row chosen with the mouse is the selected one; its place is the row's.
    Click(Form1, RowGap(1).x, RowGap(1).y);
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);
    EXPECT_EQ(list->child(1)->rect().height(), RowBox(1).Height());
    EXPECT_EQ(
        list->childAt(list->child(2)->rect().center().x(), list->child(2)->rect().center().y()),
        list->child(2));
    // A new game empties it.
    ChooseMenuItem(Form1->Nouvellepartie1);
    EXPECT_EQ(list->childCount(), 0);
}

// ---- the about window ----

TEST_F(ScreenReader, TheAboutWindowIsAModalDialogOfItsTextsLinkAndButton) {
    QAccessible::Role role = QAccessible::NoRole;
    bool modal = false;
    std::string name;
    std::vector<std::pair<QAccessible::Role, std::string>> content;
    seam::After(50, [&] {
        QAccessibleInterface* window = Root(Form_a_propos);
        role = window->role();
        modal = window->state().modal;
        name = NameOf(window);
        for (QAccessibleInterface* iface : All(Form_a_propos)) {
            content.emplace_back(iface->role(), NameOf(iface));
        }
        ClickOn(Form_a_propos->BtFermer);
    });
    Form_a_propos->ShowModal();
    EXPECT_EQ(role, QAccessible::Dialog);
    EXPECT_TRUE(modal);
    EXPECT_EQ(name, "à propos de");
    // The frame and the title picture only decorate.
    EXPECT_EQ(
        content,
        (std::vector<std::pair<QAccessible::Role, std::string>>{
            {QAccessible::Client, ""},
            {QAccessible::StaticText, "Version 1.3"},
            {QAccessible::Link, "Idée originale de Vorn Games pour l'association REPA"},
            {QAccessible::StaticText, "(Réfléchir Encore, Puis Agir ;-)) )"},
            {QAccessible::StaticText, "Programme & graphismes de Théo Marchal (www.example.net)"},
            {QAccessible::Button, "Fermer"},
        }));
    // Shown no longer, it is still a dialog (a screen reader keeps the role it first read), no
    // longer modal.
    EXPECT_EQ(Root(Form_a_propos)->role(), QAccessible::Dialog);
    EXPECT_FALSE(Root(Form_a_propos)->state().modal);
}

// ---- the toolkit's own texts ----

TEST_F(ScreenReader, TheListsScrollBarHasItsMenuInFrench) {
    for (int n = 0; n < 14; ++n) {
        Form1->Image1->Click(); // enough rows for the scroll bar
    }
    auto* list = static_cast<QAbstractScrollArea*>(Form1->ListBox1->Handle());
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QStringList texts;
    QTimer::singleShot(50, [&texts] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions()) {
                if (!a->isSeparator()) {
                    texts << a->text();
                }
            }
            menu->close();
        }
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 40),
                            bar->mapToGlobal(QPoint(5, 40)));
    QApplication::sendEvent(bar, &click);
    ProcessEvents();
    ASSERT_FALSE(texts.isEmpty()) << "the scroll bar showed no menu";
    EXPECT_TRUE(texts.contains(QStringLiteral("Défiler jusqu'ici")))
        << texts.join(", ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Haut"))) << texts.join(", ").toStdString();
}

} // namespace

// ---- the expectations every platform is read against (tests/accessibility) ----

namespace {

using expectations::Seen;

const std::string kFiles = FOLVANE_ACCESSIBILITY_DIR;

Seen SeenOf(QAccessibleInterface* iface, const QWidget* client) {
    static const std::map<QAccessible::Role, std::string> roles{
        {QAccessible::Window, "client"},
        {QAccessible::Dialog, "dialog"},
        {QAccessible::Button, "push button"},
        {QAccessible::Link, "link"},
        {QAccessible::StaticText, "static text"},
        {QAccessible::Graphic, "graphic"},
        {QAccessible::List, "list"},
        {QAccessible::ListItem, "list item"},
        {QAccessible::MenuItem, "menu item"}};
    Seen seen;
    const auto role = roles.find(iface->role());
    seen.role = role != roles.end() ? role->second : "";
    seen.name = NameOf(iface);
    seen.description = iface->text(QAccessible::Description).toStdString();
    const QAccessible::State s = iface->state();
    const std::pair<bool, const char*> states[] = {
        {s.focusable, "focusable"},  {s.focused, "focused"},       {s.pressed, "pressed"},
        {s.disabled, "unavailable"}, {s.invisible, "invisible"},   {s.offscreen, "offscreen"},
        {s.modal, "modal"},          {s.selectable, "selectable"}, {s.selected, "selected"}};
    for (const auto& [held, word] : states) {
        if (held) {
            seen.states.insert(word);
        }
    }
    if (QAccessibleActionInterface* actions = iface->actionInterface();
        actions != nullptr &&
        actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
        seen.action =
            actions->localizedActionName(QAccessibleActionInterface::pressAction()).toStdString();
    }
    const QRect box = iface->rect();
    const QPoint at = client->mapFromGlobal(box.topLeft());
    seen.x = at.x();
    seen.y = at.y();
    seen.w = box.width();
    seen.h = box.height();
    return seen;
}

// The widget of a window's client area.
QWidget* ClientOf(TForm* form) {
    auto* surface = static_cast<QWidget*>(form->Handle())
                        ->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : static_cast<QWidget*>(form->Handle())
                          ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (QAccessible::queryAccessibleInterface(w)->role() == QAccessible::Client) {
            surface = w;
        }
    }
    return surface;
}

// A window as a screen reader walks it: the window, then the controls of its client area.
std::vector<std::pair<int, Seen>> WalkOf(TForm* form) {
    QAccessibleInterface* window = Root(form);
    QWidget* surface = ClientOf(form);
    // The window's name, role and states, over its client area, as Windows' client object is.
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(surface);
    Seen root = SeenOf(window, surface);
    const Seen area = SeenOf(client, surface);
    root.x = area.x;
    root.y = area.y;
    root.w = area.w;
    root.h = area.h;
    std::vector<std::pair<int, Seen>> walk{{0, root}};
    std::function<void(QAccessibleInterface*, int)> down = [&](QAccessibleInterface* iface,
                                                               int depth) {
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* child = iface->child(i);
            walk.emplace_back(depth, SeenOf(child, surface));
            down(child, depth + 1);
        }
    };
    down(client, 1);
    return walk;
}

TEST_F(ScreenReader, TheWindowsAreAsTheirOutlinesSay) {
    NewGame(1797465718); // the game of the expectations
    EXPECT_EQ(expectations::CompareOutline(expectations::ReadOutline(kFiles + "/main.tree"),
                                           WalkOf(Form1)),
              "");
    std::string compared = "the about window never opened";
    After(50, [&compared] {
        compared = expectations::CompareOutline(expectations::ReadOutline(kFiles + "/about.tree"),
                                                WalkOf(Form_a_propos));
        Form_a_propos->ModalResult = mrCancel;
    });
    Form_a_propos->ShowModal();
    EXPECT_EQ(compared, "");
}

// A key as the table names it (Keys.h), pressed in the window.
void Press(TForm* form, const std::string& name) {
    const std::optional<expectations::Keystroke> stroke = expectations::KeyNamed(name);
    ASSERT_TRUE(stroke) << "no such key: " << name;
    PressKey(form, stroke->key.code,
             static_cast<TShiftState>((stroke->Holds(expectations::kShiftKey) ? ssShift : 0) |
                                      (stroke->Holds(expectations::kControlKey) ? ssCtrl : 0) |
                                      (stroke->Holds(expectations::kAltKey) ? ssAlt : 0)));
}

// The objects of a window's menu bar, its items and their menus' items, depth first.
void MenuItems(QAccessibleInterface* iface, std::vector<QAccessibleInterface*>& items) {
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (child == nullptr) {
            continue;
        }
        if (child->role() == QAccessible::MenuItem) {
            items.push_back(child);
        }
        if (child->role() != QAccessible::Client) {
            MenuItems(child, items);
        }
    }
}

// An object of the windows that show, their menu bars' included, that matches the query.
QAccessibleInterface* FindObject(const expectations::Query& q) {
    for (TForm* form : {static_cast<TForm*>(Form1), static_cast<TForm*>(Form_a_propos)}) {
        auto* window = static_cast<QWidget*>(form->Handle());
        if (!window->isVisible()) {
            continue;
        }
        std::vector<QAccessibleInterface*> objects{Root(form)};
        Walk(Root(form), objects);
        std::vector<QAccessibleInterface*> items;
        MenuItems(Root(form), items);
        const auto walk = WalkOf(form);
        for (QAccessibleInterface* iface : objects) {
            Seen seen = SeenOf(iface, ClientOf(form));
            if (iface == Root(form)) {
                seen = walk.front().second; // the window over its client area, as walked
            }
            if (iface->role() != QAccessible::MenuItem && q.Mismatch(seen).empty()) {
                return iface;
            }
        }
        for (QAccessibleInterface* iface : items) {
            Seen seen = SeenOf(iface, ClientOf(form));
            seen.located = false;
            if (q.Mismatch(seen).empty()) {
                return iface;
            }
        }
    }
    return nullptr;
}

// A screen reader's press of an object's default action: done when it has one to run.
bool PressAsReader(QAccessibleInterface* iface) {
    QAccessibleActionInterface* actions =
        iface != nullptr && iface->isValid() ? iface->actionInterface() : nullptr;
    const QString press = QAccessibleActionInterface::pressAction();
    if (actions == nullptr || !actions->actionNames().contains(press)) {
        return false;
    }
    actions->doAction(press);
    return true;
}

// The table's rows played with the keys, each object found as it says, and what a screen reader
// does done as it says it (what is heard is the accessibility bus's: e2e_blind and e2e_orca
// listen to it).
TEST_F(ScreenReader, AGamePlayedWithTheKeysShowsWhatTheTableSays) {
    const std::vector<expectations::Row> rows = expectations::ReadTable(kFiles + "/game.table");
    NewGame(1797465718);
    std::size_t row = 0;
    std::map<std::string, QAccessible::Id> held;
    std::function<void()> next = [&] {
        for (; row < rows.size(); ++row) {
            const expectations::Row& r = rows[row];
            SCOPED_TRACE("game.table, line " + std::to_string(r.object.line));
            TForm* front = Application->ModalForm() != nullptr ? Application->ModalForm() : Form1;
            if (!r.keys.empty() && r.keys.front() == "p") {
                // The about window opens: the rows after it are looked at from its own loop.
                ++row;
                After(50, next);
                Press(Form1, "p");
                return;
            }
            for (const std::string& key : r.keys) {
                Press(front, key);
            }
            if (front->Modal() && front->ModalResult != mrNone) {
                // The keys closed it: the rows after it once its loop has returned.
                ++row;
                After(50, next);
                return;
            }
            // The screen reader's focus: a state the bus tells; the rest of the row here.
            expectations::Query q = r.object;
            std::erase_if(q.states, [](const std::string& s) {
                return s.find("focused") != std::string::npos;
            });
            if (r.act.verb == expectations::Act::Verb::Press) {
                QAccessibleInterface* target =
                    r.act.label.empty() ? FindObject(q)
                                        : QAccessible::accessibleInterface(held[r.act.label]);
                // (no ASSERT here: a row that fails must not leave the about window's loop
                // running)
                EXPECT_TRUE(!r.act.label.empty() || target != nullptr) << q.Written();
                const bool done = target != nullptr && PressAsReader(target);
                if (!r.answer.empty()) {
                    EXPECT_EQ(done ? "done" : "refused", r.answer);
                }
            }
            ProcessEventsFor(20);
            QAccessibleInterface* found = FindObject(q);
            EXPECT_NE(found, nullptr) << q.Written();
            if (found != nullptr && r.act.verb == expectations::Act::Verb::Hold) {
                held[r.act.label] = QAccessible::uniqueId(found);
            }
        }
        if (Application->ModalForm() != nullptr) {
            Application->ModalForm()->ModalResult = mrCancel;
        }
    };
    next();
    for (int waited = 0; row < rows.size() && waited < 200; ++waited) {
        ProcessEventsFor(10);
    }
    EXPECT_EQ(row, rows.size());
}

} // namespace
