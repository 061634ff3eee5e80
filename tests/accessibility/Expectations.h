// The expectations of tests/accessibility (README.md there) read for every test that checks a
// screen reader's view of the game: the layer's model, Qt's accessibility tree, and the MSAA
// reader that reads the Windows game from another process (whose scripts write their objects as
// the files do, and are read here too). What a test finds is written as `Seen` objects, in the
// files' own words (MSAA's roles and states), and compared with the outlines and the table.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace expectations {

// A line of the files, or a query, that cannot be read: what and, for a file, where
// ("main.tree:3: ...").
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One object as a screen reader finds it, in the words of the files.
struct Seen {
    std::string role; // "push button", "list item", "client", "dialog"...
    std::string name;
    std::set<std::string> states;   // "focused", "focusable", "modal"...
    std::string action;             // the default action's name, "" for none
    std::string description;        // what it says after its name, "" for nothing
    int x = 0, y = 0, w = 0, h = 0; // its box in its window's client area
    bool located = true;            // false when it gave no box: no `at` matches it
    std::string path;               // its place in its window's tree ("@2.1"), where one is kept
};

// One object as a line of the files says it: each part empty when it checks nothing.
struct Query {
    std::string role;
    std::optional<std::string> name;        // "*" stands for any run of characters
    std::vector<std::string> states;        // "word" must be there, "!word" must not
    std::optional<std::string> action;      // "*" as in the name
    std::optional<std::string> description; // "*" as in the name
    std::optional<std::vector<int>> at;     // x, y, w, h
    std::string path;                       // "@2.1": only the object at that place of the tree
    std::optional<double> within;           // how long a script's check waits for it, in seconds
    int depth = 0;                          // in an outline
    int line = 0;
    // Why the object does not match, or "" when it does.
    [[nodiscard]] std::string Mismatch(const Seen& seen) const;
    // The role, name and states alone: what a screen reader reads of every object it is told of
    // (an event's), and what a reader compares before it asks for the action and the box.
    [[nodiscard]] Query Core() const;
    // The query as a line writes it (the path first), "any object" when it checks nothing.
    [[nodiscard]] std::string Written() const;
};

// What a screen reader does in a row of the table, after its keys: presses the object's default
// action (the row's object, or the one it holds under `label`), or holds the row's object under
// `label`, to act on it later, when its window may have closed.
struct Act {
    enum class Verb { None, Press, Hold };
    Verb verb = Verb::None;
    std::string label;
};

// A row of the table: its keys (xdotool's names), what the reader then does and the answer it
// gets ("done" or "refused"), the event heard, the object then found.
struct Row {
    std::vector<std::string> keys;
    Act act;
    std::string answer; // "done", "refused", or "": not checked
    std::string event;  // "focus", "namechange", "dialogstart"..., or ""
    Query object;
};

// One word of a line: split at blanks, a quoted word holds blanks (\" \\ \n \t inside), and a
// word that starts with # ends the line (a comment).
struct Word {
    std::string text;
    bool quoted = false;
};
// The words of one line; an unclosed quote throws.
std::vector<Word> WordsOf(std::string_view line);
// The query the words say from `from` on: ROLE WORDS "NAME" states A,!B action "X" at X,Y,W,H
// @PATH within SECONDS, each part left out when it checks nothing; what is not a query throws.
Query QueryOf(const std::vector<Word>& words, std::size_t from = 0);

// The files: from their lines (`file` names them in errors), or read from disk (UTF-8, with or
// without a byte-order mark). A line that cannot be read throws, naming it; so does a table of
// no rows, and a key that has no name in KeyNamed (Keys.h).
std::vector<Query> OutlineOf(const std::vector<std::string>& lines, const std::string& file);
std::vector<Row> TableOf(const std::vector<std::string>& lines, const std::string& file);
std::vector<Query> ReadOutline(const std::string& file);
std::vector<Row> ReadTable(const std::string& file);

// Compares a walk (depth first, each object with its depth) with an outline: "" when they are
// the same objects at the same levels, else what differs.
std::string CompareOutline(const std::vector<Query>& outline,
                           const std::vector<std::pair<int, Seen>>& walk);
// What a seen object is, as a line of the files would write it, for messages.
std::string Describe(const Seen& seen);

// Whether a text is like the pattern, where '*' stands for any run of characters.
bool Like(std::string_view pattern, std::string_view text);
// A text between double quotes, as the files write it: \" and \\, and \n and \t for the line ends
// and tabs a message would otherwise break at.
std::string Quoted(std::string_view text);

} // namespace expectations
