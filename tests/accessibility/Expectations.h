// The expectations of tests/accessibility (README.md there) read for the tests that check a
// screen reader's view of the game on Linux: the layer's model, and Qt's accessibility tree. What
// a test finds is written as `Seen` objects, in the files' own words (MSAA's roles and states),
// and compared with the outlines and the table.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace expectations {

// One object as a screen reader finds it, in the words of the files.
struct Seen {
    std::string role; // "push button", "list item", "client", "dialog"...
    std::string name;
    std::set<std::string> states;   // "focused", "focusable", "modal"...
    std::string action;             // the default action's name, "" for none
    int x = 0, y = 0, w = 0, h = 0; // its box in its window's client area
};

// One object as a line of the files says it: each part empty when it checks nothing.
struct Query {
    std::string role;
    std::optional<std::string> name; // "*" stands for any run of characters
    std::vector<std::string> states; // "word" must be there, "!word" must not
    std::optional<std::string> action;
    std::optional<std::vector<int>> at; // x, y, w, h
    int depth = 0;                      // in an outline
    int line = 0;
    // Why the object does not match, or "" when it does.
    [[nodiscard]] std::string Mismatch(const Seen& seen) const;
};

// A row of the table: its keys (xdotool's names), the event heard, the object then found.
struct Row {
    std::vector<std::string> keys;
    std::string event; // "focus", "namechange", "dialogstart"..., or ""
    Query object;
};

// The files, read from tests/accessibility; a line that cannot be read throws, naming it.
std::vector<Query> ReadOutline(const std::string& file);
std::vector<Row> ReadTable(const std::string& file);

// Compares a walk (depth first, each object with its depth) with an outline: "" when they are
// the same objects at the same levels, else what differs.
std::string CompareOutline(const std::vector<Query>& outline,
                           const std::vector<std::pair<int, Seen>>& walk);
// What a seen object is, as a line of the files would write it, for messages.
std::string Describe(const Seen& seen);

} // namespace expectations
