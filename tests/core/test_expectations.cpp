// The one reader of what a screen reader must find (tests/accessibility), which every
// screen-reader test relies on, the MSAA reader's scripts included: its queries, its outlines and
// tables, and the names of the keys they press.
#include "Expectations.h"
#include "Keys.h"
#include "Types.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using expectations::Error;
using expectations::KeyNamed;
using expectations::Query;

namespace {

// Runs both stages of the reader, splitting the line into words and then making a query of them,
// so an Error from either reaches the caller.
Query Read(const std::string& line) {
    return expectations::QueryOf(expectations::WordsOf(line));
}

// The table says Windows' numbers; the layer's keys are numbered the same.
TEST(Keys, EachNameIsTheLayersKeyWithTheExtendedFlagOfWindows) {
    // The extended flag has to be compared with the code: Return and KP_Enter share key::Return,
    // and only the flag tells them apart.
    struct Case {
        const char* name;
        vcl::KeyCode code;
        bool extended;
    };
    // Numbered keys count up from a base, so F12 is F1 + 11 and KP_3 is Keypad0 + 3. A letter
    // gives its capital's code whichever way it is written: "s" gives 'S', with no Shift held.
    const Case cases[] = {
        {"Return", vcl::key::Return, false},
        {"KP_Enter", vcl::key::Return, true},
        {"Escape", vcl::key::Escape, false},
        {"space", vcl::key::Space, false},
        {"Tab", vcl::key::Tab, false},
        {"Page_Up", vcl::key::PageUp, true},
        {"Page_Down", vcl::key::PageDown, true},
        {"Home", vcl::key::Home, true},
        {"End", vcl::key::End, true},
        {"Left", vcl::key::Left, true},
        {"Up", vcl::key::Up, true},
        {"Right", vcl::key::Right, true},
        {"Down", vcl::key::Down, true},
        {"KP_3", vcl::key::Keypad0 + 3, false},
        {"F2", vcl::key::F1 + 1, false},
        {"F12", vcl::key::F1 + 11, false},
        {"s", 'S', false},
        {"P", 'P', false},
        {"4", '4', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stroke = KeyNamed(c.name);
        // A name that is not known gives an empty result, so this is checked before the stroke is
        // read.
        ASSERT_TRUE(stroke);
        EXPECT_EQ(stroke->key.code, c.code);
        EXPECT_EQ(stroke->key.extended, c.extended);
        EXPECT_TRUE(stroke->held.empty());
    }
}

TEST(Keys, ModifiersAreHeldInTheOrderNamedAndOnlyModifiers) {
    const auto alt = KeyNamed("alt+f");
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->key.code, 'F');
    EXPECT_TRUE(alt->Holds(expectations::kAltKey));
    EXPECT_FALSE(alt->Holds(expectations::kShiftKey));
    const auto two = KeyNamed("ctrl+shift+Tab");
    ASSERT_TRUE(two);
    ASSERT_EQ(two->held.size(), 2U);
    EXPECT_EQ(two->held[0].code, expectations::kControlKey);
    EXPECT_EQ(two->held[1].code, expectations::kShiftKey);
    EXPECT_EQ(two->key.code, vcl::key::Tab);
    // In turn: a misspelling, a function key out of range, a keypad prefix without its key, a
    // plain key used as a modifier, modifiers with no key after them, nothing at all, and a letter
    // outside ASCII. Each gives an empty result, not an exception.
    for (const char* wrong : {"Retrun", "F25", "KP_", "f+alt", "alt+", "+", "", "é"}) {
        EXPECT_FALSE(KeyNamed(wrong)) << wrong;
    }
}

TEST(Expectations, AQueryIsReadAsWrittenAndWrittenBackSo) {
    // The two literals join into one line. A backslash keeps a quote inside the name, and the #
    // drops the rest, including a quoted "x" that would otherwise be a second name.
    const Query q = Read(R"(push button "Pion \"A\" : *" states focused,!selected action "App*" )"
                         R"(at 1,2,3,4 @2.1 within 0.5 # what follows is a comment "x")");
    EXPECT_EQ(q.role, "push button");
    EXPECT_EQ(q.name, "Pion \"A\" : *");
    EXPECT_EQ(q.states, (std::vector<std::string>{"focused", "!selected"}));
    EXPECT_EQ(q.action, "App*");
    EXPECT_EQ(q.at, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(q.path, "@2.1");
    EXPECT_EQ(q.within, 0.5);
    // The path comes first here though it was read after the box, the name's quotes are escaped
    // again, and the waiting time is left out.
    EXPECT_EQ(
        q.Written(),
        R"(@2.1 push button "Pion \"A\" : *" states focused,!selected action "App*" at 1,2,3,4)");
    EXPECT_EQ(Read("").Written(), "any object");
    EXPECT_EQ(Read(R"("")").name, "");
}

TEST(Expectations, WhatIsNoQueryIsRefused) {
    // In turn: a quote left open, states without a list, two names, a role after the name, a box
    // of three numbers, one with a letter, and a wait that is not a number or is negative.
    for (const char* wrong : {R"(list "Historique)", "list states", R"("a" "b")", R"("a" list)",
                              "at 1,2,3", "at 1,2,3,x", "within soon", "within -1"}) {
        EXPECT_THROW(Read(wrong), Error) << wrong;
    }
}

TEST(Expectations, AQueryMatchesOnlyWhatItSays) {
    expectations::Seen seen;
    seen.role = "push button";
    seen.name = "Pion A : jaune";
    seen.states = {"focusable", "focused"};
    seen.action = "Appuyer";
    seen.x = 35;
    seen.y = 415;
    seen.w = 38;
    seen.h = 38;
    seen.path = "@3";
    // An empty answer means a match. "focusable" is not asked for and does no harm; "!selected"
    // holds because that state is absent.
    EXPECT_EQ(Read(R"(push button "Pion * : *" states focused,!selected action "App*" )"
                   R"(at 35,415,38,38 @3)")
                  .Mismatch(seen),
              "");
    EXPECT_NE(Read("list").Mismatch(seen), "");
    EXPECT_NE(Read(R"("Pion B : *")").Mismatch(seen), "");
    EXPECT_NE(Read("states !focused").Mismatch(seen), "");
    EXPECT_NE(Read(R"(action "Press")").Mismatch(seen), "");
    EXPECT_NE(Read("at 35,415,38,39").Mismatch(seen), "");
    EXPECT_NE(Read("@4").Mismatch(seen), "");
    // What was not read, an event's box, matches no box, and the core of a query leaves it out.
    seen.located = false;
    EXPECT_EQ(Read("at 35,415,38,38").Mismatch(seen), "it has no box");
    // Both the action and the box are wrong for this object, so the match shows that Core drops
    // them.
    EXPECT_EQ(Read(R"("Pion A : jaune" action "X" at 1,1,1,1)").Core().Mismatch(seen), "");
}

TEST(Expectations, AnOutlineIsItsObjectsAtTheirLevels) {
    const std::vector<Query> outline = expectations::OutlineOf(
        {"# the window", "client \"FOLVANE 1.3\"", "", "  list \"Historique\"", "    # its rows",
         "    list item \"001 : *\""},
        "w.tree");
    ASSERT_EQ(outline.size(), 3U);
    EXPECT_EQ(outline[0].depth, 0);
    EXPECT_EQ(outline[1].depth, 1);
    EXPECT_EQ(outline[2].depth, 2);
    EXPECT_EQ(outline[2].line, 6);
    // A wait is refused in an outline. The failure line is reached only if nothing was thrown.
    try {
        expectations::OutlineOf({"client", "  list within 3"}, "w.tree");
        ADD_FAILURE() << "an outline that waits";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("w.tree:2: ", 0), 0U) << e.what();
    }
}

TEST(Expectations, ATableIsItsRowsAndSaysWhereItCannotBeRead) {
    // Text before the header and the dashed rule give no row, while a row of empty cells does, and
    // its object matches anything.
    const std::vector<expectations::Row> rows = expectations::TableOf(
        {"a comment", "| keys | event | role | name | states | at |",
         "|:-----|---|---|---|---|---|",
         "| 3 3 | focus | push button | Pion C : rouge | focused selectable | 1,2,3,4 |",
         "|||||||"},
        "g.table");
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].keys, (std::vector<std::string>{"3", "3"}));
    EXPECT_EQ(rows[0].event, "focus");
    EXPECT_EQ(rows[0].object.line, 4);
    EXPECT_EQ(rows[0].object.Written(),
              R"(push button "Pion C : rouge" states focused,selectable at 1,2,3,4)");
    EXPECT_EQ(rows[1].object.Written(), "any object");
    // Gives the error's text, or "read" when the table was accepted, so a missing error fails the
    // comparison too.
    const auto where = [](const std::vector<std::string>& lines) {
        try {
            expectations::TableOf(lines, "g.table");
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string("read");
    };
    EXPECT_EQ(where({"| keys | colour |", "| 1 | red |"}), "g.table:1: no such column: \"colour\"");
    EXPECT_EQ(where({"| keys |", "|---|", "| Retrun |"}), "g.table:3: no key named \"Retrun\"");
    EXPECT_EQ(where({"| keys | at |", "| 1 | 1,2 |"}),
              "g.table:2: a box is X,Y,WIDTH,HEIGHT, not 1,2");
    // With no row to blame, the message names the file without a line number.
    EXPECT_EQ(where({"| keys |", "|---|"}), "g.table: holds no table");
}

} // namespace
