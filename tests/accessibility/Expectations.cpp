// Reading and comparing the expectations of tests/accessibility (see Expectations.h).
#include "Expectations.h"

#include "Keys.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace expectations {

namespace {

// Only blanks, tabs and carriage returns at the ends go; those inside stay. For "  ab " the first
// kept index is 2 and the last 3, so two characters are taken.
std::string Trim(std::string_view s) {
    const auto begin = s.find_first_not_of(" \t\r");
    // Empty or blank text has to leave here, since substr would throw on a start of npos.
    if (begin == std::string_view::npos) {
        return {};
    }
    const auto end = s.find_last_not_of(" \t\r");
    return std::string(s.substr(begin, end - begin + 1));
}

// The parts between the separators, trimmed; empty ones left out.
std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, by)) {
        // Trimmed before the test, so a part of blanks alone is dropped too: "a, ,b" gives "a" and
        // "b".
        part = Trim(part);
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// "focused,!selected": a query's states, separated by commas (blanks too, in a table's cell).
std::vector<std::string> States(const std::string& text) {
    // A leading "!" stays on the word; Mismatch reads it as "must not have this state".
    std::vector<std::string> states;
    for (const std::string& part : Split(text, ',')) {
        for (const std::string& word : Split(part, ' ')) {
            states.push_back(word);
        }
    }
    return states;
}

// Reads exactly four whole numbers or throws, and BoxText relies on that count. Blanks around the
// commas are allowed, as Split trims the parts.
std::vector<int> Box(const std::string& text) {
    std::vector<int> box;
    for (const std::string& n : Split(text, ',')) {
        char* end = nullptr;
        box.push_back(static_cast<int>(std::strtol(n.c_str(), &end, 10)));
        // strtol stops at the first character that is no digit, so "12px" leaves end at the "p"
        // and is refused instead of being read as 12.
        if (end == nullptr || *end != 0) {
            throw Error("a box is X,Y,WIDTH,HEIGHT, not " + text);
        }
    }
    if (box.size() != 4) {
        throw Error("a box is X,Y,WIDTH,HEIGHT, not " + text);
    }
    return box;
}

double Seconds(const std::string& text) {
    char* end = nullptr;
    const double s = std::strtod(text.c_str(), &end);
    // Empty text needs the first test: strtod then reads nothing and end already stands on the
    // closing zero, so the second test alone would let it pass as 0. The second test catches a
    // tail, as in "2s".
    if (end == text.c_str() || *end != 0 || s < 0) {
        throw Error("not a number of seconds: " + text);
    }
    return s;
}

// The box must hold four numbers; they are indexed without a check. The result is in the form that
// Box reads.
std::string BoxText(const std::vector<int>& box) {
    return std::to_string(box[0]) + "," + std::to_string(box[1]) + "," + std::to_string(box[2]) +
           "," + std::to_string(box[3]);
}

// What one line says, or an error that names the line.
template <class F> auto AtLine(const std::string& file, int line, F read) {
    try {
        return read();
    } catch (const Error& e) {
        // The message becomes "file:line: reason". Only Error is caught; any other exception
        // passes through unchanged.
        throw Error(file + ":" + std::to_string(line) + ": " + e.what());
    }
}

// "press", "press LABEL", "hold LABEL".
Act ActOf(const std::string& text) {
    const std::vector<std::string> words = Split(text, ' ');
    Act act;
    // The label is a single word, because the text was split at blanks: "press Save As" makes
    // three words and is refused. A press may go without a label, a hold may not.
    if (!words.empty() && words[0] == "press" && words.size() <= 2) {
        act.verb = Act::Verb::Press;
    } else if (!words.empty() && words[0] == "hold" && words.size() == 2) {
        act.verb = Act::Verb::Hold;
    } else {
        throw Error("a reader does press, press LABEL or hold LABEL, not " + Quoted(text));
    }
    act.label = words.size() == 2 ? words[1] : "";
    return act;
}

std::vector<std::string> Lines(const std::string& file) {
    // Opened as binary, so that line ends arrive alike on every platform; the carriage return of a
    // Windows line end is taken off below.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw Error(file + ": cannot be read");
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Only the first line can carry the mark, hence the test that nothing has been stored yet.
        // Left in place, it would become part of the first word or hide a table's first bar.
        if (lines.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0) {
            line.erase(0, 3); // a byte-order mark, which some editors write
        }
        // Blank lines are kept, because OutlineOf and TableOf count the entries to get the line
        // numbers for their messages.
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// Matches the whole text, not a part of it; "*" stands for any run of characters, an empty one
// included. An empty pattern matches only empty text.
bool Like(std::string_view pattern, std::string_view text) {
    // The last '*' met takes one more character each time the rest fails to match.
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::string_view::npos;
    std::size_t mark = 0;
    while (t < text.size()) {
        // The star is tested before the plain comparison, so a "*" in the pattern is a wildcard
        // even where the text has a "*" itself. No escape exists for it.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // Back to just after the star, which now swallows one character more. With "a*c" and
            // "abcc", the star first takes nothing, then "b", then "bc", and the last "c" ends
            // both pattern and text. Going back to the latest star is enough; earlier ones need no
            // second try.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over stand for nothing, so "ab*" matches "ab". Anything else left over makes the
    // match fail.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// The escapes written here are those that WordsOf undoes: quote, backslash, newline and tab. A
// change to one needs the same change in the other.
std::string Quoted(std::string_view text) {
    std::string q = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += c;
        } else if (c == '\n') {
            q += "\\n";
        } else if (c == '\t') {
            q += "\\t";
        } else {
            q += c;
        }
    }
    return q + "\"";
}

// Splits a line at blanks, with quoted text as one word, and stops at a comment. A blank or
// comment line gives no words, which OutlineOf uses to pass over it.
std::vector<Word> WordsOf(std::string_view line) {
    std::vector<Word> words;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t i = 0;
    while (i < line.size()) {
        if (blank(line[i])) {
            // A "#" opens a comment only where a word would begin; inside a word, as in "a#b", or
            // inside quotes it is plain text.
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            // The mark that the word was quoted lets QueryOf tell a name such as "states" from the
            // keyword states.
            Word w{"", true};
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // After a backslash, n and t become newline and tab, and any other character
                // stands for itself. This is how a quote gets into quoted text without ending it.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    ++i;
                    w.text += line[i] == 'n' ? '\n' : line[i] == 't' ? '\t' : line[i];
                } else {
                    w.text += line[i];
                }
            }
            // The loop ended at the end of the line and not at a closing quote.
            if (i >= line.size()) {
                throw Error("unclosed quote");
            }
            ++i;
            words.push_back(w);
        } else {
            Word w;
            while (i < line.size() && !blank(line[i])) {
                w.text += line[i++];
            }
            words.push_back(w);
        }
    }
    return words;
}

// Sorts the words from index "from" on into the query's fields. For instance, push button "OK"
// states focused,!selected gives the role "push button", the name "OK" and two states. A keyword
// counts only when unquoted, and the word after it is taken as its value whatever it is.
Query QueryOf(const std::vector<Word>& words, std::size_t from) {
    Query q;
    const auto value = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= words.size()) {
            throw Error("\"" + words[i].text + "\" wants a value after it");
        }
        // Moves the caller's own index on, so that the loop does not read the value again as a
        // word of the query.
        return words[++i].text;
    };
    for (std::size_t i = from; i < words.size(); ++i) {
        const Word& w = words[i];
        if (!w.quoted && w.text == "within") {
            q.within = Seconds(value(i));
        } else if (!w.quoted && w.text == "states") {
            q.states = States(value(i));
        } else if (!w.quoted && w.text == "action") {
            q.action = value(i);
        } else if (!w.quoted && w.text == "description") {
            q.description = value(i);
        } else if (!w.quoted && w.text == "at") {
            q.at = Box(value(i));
        } else if (!w.quoted && w.text[0] == '@') {
            q.path = w.text;
        } else if (w.quoted && !q.name) {
            // An empty quoted name still counts as given: it asks for an object with an empty
            // name, while a query without a name accepts any.
            q.name = w.text;
        } else if (!w.quoted && !q.name) {
            // Words that are none of the above, before the name, make the role.
            q.role += (q.role.empty() ? "" : " ") + w.text;
        } else {
            // Reached by a second quoted text, or by a plain word after the name that is no
            // keyword and no path.
            throw Error("unexpected " + Quoted(w.text) + " after the name");
        }
    }
    return q;
}

// Gives the first difference found, or an empty string when the object fits. Fields the query
// leaves out are not compared. Path and role must be equal; name, action and description are
// patterns for Like.
std::string Query::Mismatch(const Seen& seen) const {
    if (!path.empty() && path != seen.path) {
        return "it is at " + (seen.path.empty() ? "no place" : seen.path) + ", not " + path;
    }
    if (!role.empty() && role != seen.role) {
        return "its role is \"" + seen.role + "\", not \"" + role + "\"";
    }
    if (name && !Like(*name, seen.name)) {
        return "its name is \"" + seen.name + "\", not \"" + *name + "\"";
    }
    for (const std::string& s : states) {
        // The states come from States, which leaves out empty words, so the first character
        // exists. "!selected" fails when the object has "selected"; "selected" fails when it has
        // not.
        const bool wanted = s[0] != '!';
        const std::string state = wanted ? s : s.substr(1);
        if (seen.states.contains(state) != wanted) {
            return std::string(wanted ? "it is not " : "it is ") + state;
        }
    }
    if (action && !Like(*action, seen.action)) {
        return "its action is \"" + seen.action + "\", not \"" + *action + "\"";
    }
    if (description && !Like(*description, seen.description)) {
        return "its description is \"" + seen.description + "\", not \"" + *description + "\"";
    }
    // Tested before the numbers, so that an object without a box is reported as that and not as
    // one in the wrong place.
    if (at && !seen.located) {
        return "it has no box";
    }
    if (at && (*at != std::vector<int>{seen.x, seen.y, seen.w, seen.h})) {
        return "its box is " + BoxText({seen.x, seen.y, seen.w, seen.h});
    }
    return {};
}

// A copy that asks for everything but the action and the box; the query itself is unchanged.
Query Query::Core() const {
    Query core = *this;
    core.action.reset();
    core.at.reset();
    return core;
}

// Puts the fields back in the notation that QueryOf reads, with states joined by commas so that
// they stay one word. The waiting time is not written.
std::string Query::Written() const {
    std::string s = path;
    if (!role.empty()) {
        s += (s.empty() ? "" : " ") + role;
    }
    if (name) {
        s += (s.empty() ? "" : " ") + Quoted(*name);
    }
    if (!states.empty()) {
        s += " states ";
        for (std::size_t i = 0; i < states.size(); ++i) {
            s += (i != 0 ? "," : "") + states[i];
        }
    }
    if (action) {
        s += " action " + Quoted(*action);
    }
    if (description) {
        s += " description " + Quoted(*description);
    }
    if (at) {
        s += " at " + BoxText(*at);
    }
    return s.empty() ? "any object" : s;
}

std::vector<Query> OutlineOf(const std::vector<std::string>& lines, const std::string& file) {
    std::vector<Query> outline;
    // Counted from 1, so an object's line is never 0, and 0 can mark a line that holds no object.
    int n = 0;
    for (const std::string& line : lines) {
        ++n;
        Query q = AtLine(file, n, [&] {
            const std::vector<Word> words = WordsOf(line);
            if (words.empty()) {
                return Query(); // a blank line or a comment
            }
            Query object = QueryOf(words);
            // A waiting time on a single line is refused here, within AtLine, so the error names
            // that line.
            if (object.within) {
                throw Error("an outline is waited for as a whole, by the command that reads it");
            }
            object.line = n;
            return object;
        });
        if (q.line != 0) {
            // Two spaces make one level: 4 spaces give level 2, and 5 do too, as the division
            // rounds down. Only spaces count, not tabs.
            q.depth = static_cast<int>(line.find_first_not_of(' ') / 2);
            outline.push_back(q);
        }
    }
    return outline;
}

// Lines that do not begin with a bar are skipped, so prose may stand around the table. The first
// line with bars names the columns for the rest of the file.
std::vector<Row> TableOf(const std::vector<std::string>& lines, const std::string& file) {
    static const std::set<std::string> kColumns{"keys", "do",     "answer", "event",       "role",
                                                "name", "states", "action", "description", "at"};
    std::vector<Row> rows;
    std::vector<std::string> columns;
    int n = 0;
    for (const std::string& text : lines) {
        ++n;
        const std::string line = Trim(text);
        if (line.empty() || line[0] != '|') {
            continue;
        }
        std::vector<std::string> cells; // between bars: what follows the last one is no cell
        std::size_t from = 1;
        for (std::size_t bar = line.find('|', from); bar != std::string::npos;
             bar = line.find('|', from)) {
            // In "|Tab|OK|" the bars are at 0, 4 and 7: the first cell is 3 characters from 1, the
            // second 2 characters from 5. Cells are taken as they stand, without quotes or
            // escapes.
            cells.push_back(Trim(std::string_view(line).substr(from, bar - from)));
            from = bar + 1;
        }
        if (columns.empty()) {
            for (const std::string& c : cells) {
                if (!kColumns.contains(c)) {
                    // This check runs outside AtLine, so it writes the file and line itself.
                    throw Error(file + ":" + std::to_string(n) + ": no such column: " + Quoted(c));
                }
            }
            columns = cells;
            continue;
        }
        // |---|:--|: every cell dashes, as Markdown writes the line under the names.
        const bool rule = line.find('-') != std::string::npos &&
                          std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
                              return c.find_first_not_of("-: ") == std::string::npos;
                          });
        // The search for a dash matters for a row of empty cells, which also passes the test on
        // all cells; without it such a row would be dropped as a rule.
        if (rule) {
            continue;
        }
        rows.push_back(AtLine(file, n, [&] {
            Row row;
            row.object.line = n;
            // A short row leaves its remaining columns unset, and cells beyond the named columns
            // are ignored.
            for (std::size_t c = 0; c < columns.size() && c < cells.size(); ++c) {
                const std::string& v = cells[c];
                // An empty cell asks for nothing, so the field stays as it was made.
                if (v.empty()) {
                    continue;
                }
                if (columns[c] == "keys") {
                    row.keys = Split(v, ' ');
                    for (const std::string& key : row.keys) {
                        // Key names are checked while reading, so a misspelt one is reported with
                        // its line before any key is used.
                        if (!KeyNamed(key)) {
                            throw Error("no key named " + Quoted(key));
                        }
                    }
                } else if (columns[c] == "do") {
                    row.act = ActOf(v);
                } else if (columns[c] == "answer") {
                    if (v != "done" && v != "refused") {
                        throw Error("an answer is done or refused, not " + Quoted(v));
                    }
                    row.answer = v;
                } else if (columns[c] == "description") {
                    row.object.description = v;
                } else if (columns[c] == "event") {
                    row.event = v;
                } else if (columns[c] == "role") {
                    row.object.role = v;
                } else if (columns[c] == "name") {
                    row.object.name = v;
                } else if (columns[c] == "states") {
                    row.object.states = States(v);
                } else if (columns[c] == "action") {
                    row.object.action = v;
                } else {
                    // Only "at" is left here, because the header was checked against kColumns. A
                    // column added there needs a branch of its own, or its cells would be read as
                    // boxes.
                    row.object.at = Box(v);
                }
            }
            // Checked after all the cells, so that the answer column may stand before the do
            // column.
            if (!row.answer.empty() && row.act.verb != Act::Verb::Press) {
                throw Error("an answer is that of a press");
            }
            return row;
        }));
    }
    // A file with only a header fails too, so a caller gets at least one row. An outline, in
    // contrast, may come back empty.
    if (rows.empty()) {
        throw Error(file + ": holds no table");
    }
    return rows;
}

std::vector<Query> ReadOutline(const std::string& file) {
    return OutlineOf(Lines(file), file);
}

std::vector<Row> ReadTable(const std::string& file) {
    return TableOf(Lines(file), file);
}

std::string Describe(const Seen& seen) {
    std::string text = seen.role + " \"" + seen.name + "\" states ";
    for (const std::string& s : seen.states) {
        text += s + ",";
    }
    text += " action \"" + seen.action + "\" at " + BoxText({seen.x, seen.y, seen.w, seen.h});
    // The description appears only when there is one; name and action are written even when empty.
    if (!seen.description.empty()) {
        text += " description " + Quoted(seen.description);
    }
    return text;
}

// Compares by position and stops at the first difference; an empty result means that both agree.
// Each entry of the walk is an object's level and what was seen of it. An object missing in the
// middle therefore shows as a mismatch with the one that took its place.
std::string CompareOutline(const std::vector<Query>& outline,
                           const std::vector<std::pair<int, Seen>>& walk) {
    // Runs to the longer of the two, so that a surplus on either side is noticed. With three
    // outline lines and two objects, the third round reports "no such object" for the third line.
    for (std::size_t i = 0; i < std::max(outline.size(), walk.size()); ++i) {
        if (i >= outline.size()) {
            return "more objects than the outline: " + Describe(walk[i].second);
        }
        const Query& q = outline[i];
        if (i >= walk.size()) {
            return "line " + std::to_string(q.line) + ": no such object";
        }
        // The level comes before the content, so a fitting object under the wrong parent level is
        // still an error.
        if (walk[i].first != q.depth) {
            return "line " + std::to_string(q.line) + ": found at level " +
                   std::to_string(walk[i].first) + ": " + Describe(walk[i].second);
        }
        if (const std::string why = q.Mismatch(walk[i].second); !why.empty()) {
            return "line " + std::to_string(q.line) + ": " + why + " (" + Describe(walk[i].second) +
                   ")";
        }
    }
    return {};
}

} // namespace expectations
