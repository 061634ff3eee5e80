// Reading and comparing the expectations of tests/accessibility (see Expectations.h).
#include "Expectations.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace expectations {

namespace {

[[noreturn]] void Fail(const std::string& file, int line, const std::string& why) {
    throw std::runtime_error(file + ":" + std::to_string(line) + ": " + why);
}

std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    const auto end = s.find_last_not_of(" \t\r");
    return begin == std::string::npos ? std::string() : s.substr(begin, end - begin + 1);
}

std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, by)) {
        if (!Trim(part).empty()) {
            parts.push_back(Trim(part));
        }
    }
    return parts;
}

std::vector<int> Box(const std::string& text, const std::string& file, int line) {
    std::vector<int> box;
    for (const std::string& n : Split(text, ',')) {
        box.push_back(std::stoi(n));
    }
    if (box.size() != 4) {
        Fail(file, line, "a box is X,Y,W,H, not " + text);
    }
    return box;
}

// A name with "*" for any run of characters.
bool Like(const std::string& pattern, const std::string& text) {
    const auto star = pattern.find('*');
    if (star == std::string::npos) {
        return pattern == text;
    }
    const std::string head = pattern.substr(0, star);
    const std::string rest = pattern.substr(star + 1);
    if (text.compare(0, head.size(), head) != 0) {
        return false;
    }
    for (std::size_t i = head.size(); i <= text.size(); ++i) {
        if (Like(rest, text.substr(i))) {
            return true;
        }
    }
    return false;
}

// A query as a line of an outline writes it: ROLE WORDS "NAME" states A,!B action "X" at X,Y,W,H
Query ParseQuery(const std::string& text, const std::string& file, int line) {
    Query q;
    q.line = line;
    std::size_t i = 0;
    std::vector<std::string> role;
    const auto word = [&]() {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
        if (i < text.size() && text[i] == '"') {
            std::string quoted;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i;
                }
                quoted += text[i];
            }
            ++i;
            return "\"" + quoted;
        }
        const std::size_t end = text.find(' ', i);
        std::string w = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? text.size() : end;
        return w;
    };
    while (i < text.size()) {
        const std::string w = word();
        if (w.empty()) {
            break;
        }
        if (w[0] == '"') {
            q.name = w.substr(1);
        } else if (w == "states") {
            for (const std::string& s : Split(word(), ',')) {
                q.states.push_back(s);
            }
        } else if (w == "action") {
            const std::string a = word();
            q.action = a.empty() || a[0] != '"' ? a : a.substr(1);
        } else if (w == "at") {
            q.at = Box(word(), file, line);
        } else if (!q.name) {
            role.push_back(w);
        } else {
            Fail(file, line, "what is \"" + w + "\"?");
        }
    }
    for (const std::string& r : role) {
        q.role += (q.role.empty() ? "" : " ") + r;
    }
    return q;
}

std::vector<std::string> Lines(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error(file + ": cannot be read");
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

std::string Query::Mismatch(const Seen& seen) const {
    if (!role.empty() && role != seen.role) {
        return "its role is \"" + seen.role + "\", not \"" + role + "\"";
    }
    if (name && !Like(*name, seen.name)) {
        return "its name is \"" + seen.name + "\", not \"" + *name + "\"";
    }
    for (const std::string& s : states) {
        const bool wanted = s[0] != '!';
        const std::string state = wanted ? s : s.substr(1);
        if (seen.states.contains(state) != wanted) {
            return std::string(wanted ? "it is not " : "it is ") + state;
        }
    }
    if (action && *action != seen.action) {
        return "its action is \"" + seen.action + "\", not \"" + *action + "\"";
    }
    if (at && (*at != std::vector<int>{seen.x, seen.y, seen.w, seen.h})) {
        return "its box is " + std::to_string(seen.x) + "," + std::to_string(seen.y) + "," +
               std::to_string(seen.w) + "," + std::to_string(seen.h);
    }
    return {};
}

std::vector<Query> ReadOutline(const std::string& file) {
    std::vector<Query> outline;
    int n = 0;
    for (const std::string& line : Lines(file)) {
        ++n;
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        const auto indent = static_cast<int>(line.find_first_not_of(' '));
        Query q = ParseQuery(text, file, n);
        q.depth = indent / 2;
        outline.push_back(q);
    }
    return outline;
}

std::vector<Row> ReadTable(const std::string& file) {
    std::vector<Row> rows;
    std::vector<std::string> columns;
    int n = 0;
    for (const std::string& line : Lines(file)) {
        ++n;
        const std::string text = Trim(line);
        if (text.empty() || text[0] != '|') {
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream in(text.substr(1));
        std::string cell;
        while (std::getline(in, cell, '|')) {
            cells.push_back(Trim(cell));
        }
        if (columns.empty()) {
            columns = cells;
            continue;
        }
        if (!cells.empty() && cells[0].find_first_not_of('-') == std::string::npos &&
            !cells[0].empty()) {
            continue; // the line of dashes under the names
        }
        Row row;
        row.object.line = n;
        for (std::size_t c = 0; c < columns.size() && c < cells.size(); ++c) {
            const std::string& v = cells[c];
            if (v.empty()) {
                continue;
            }
            if (columns[c] == "keys") {
                row.keys = Split(v, ' ');
            } else if (columns[c] == "event") {
                row.event = v;
            } else if (columns[c] == "role") {
                row.object.role = v;
            } else if (columns[c] == "name") {
                row.object.name = v;
            } else if (columns[c] == "states") {
                row.object.states = Split(v, ',');
            } else if (columns[c] == "action") {
                row.object.action = v;
            } else if (columns[c] == "at") {
                row.object.at = Box(v, file, n);
            } else {
                Fail(file, n, "no such column: " + columns[c]);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

std::string Describe(const Seen& seen) {
    std::string text = seen.role + " \"" + seen.name + "\" states ";
    for (const std::string& s : seen.states) {
        text += s + ",";
    }
    text += " action \"" + seen.action + "\" at " + std::to_string(seen.x) + "," +
            std::to_string(seen.y) + "," + std::to_string(seen.w) + "," + std::to_string(seen.h);
    return text;
}

std::string CompareOutline(const std::vector<Query>& outline,
                           const std::vector<std::pair<int, Seen>>& walk) {
    for (std::size_t i = 0; i < std::max(outline.size(), walk.size()); ++i) {
        if (i >= outline.size()) {
            return "more objects than the outline: " + Describe(walk[i].second);
        }
        const Query& q = outline[i];
        if (i >= walk.size()) {
            return "line " + std::to_string(q.line) + ": no such object";
        }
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
