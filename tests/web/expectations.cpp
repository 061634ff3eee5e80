// The expectations of tests/accessibility for the browser's test (accessibility.test.mjs), read
// and compared by their one parser. Two uses:
//   expectations rows FILE.table        the rows to play, as JSON: keys, what the reader does,
//                                       the answer and the event it must get
//   expectations check TRANSCRIPT       what chromium gave a screen reader, written by the test
//                                       as the files write objects, compared with the outlines
//                                       and the table; each difference printed, and exit 1
// A transcript's lines:
//   outline FILE.tree                   a walk of a window follows, compared with FILE
//   walk DEPTH OBJECT                   one object of the walk, at its depth
//   row N                               what was found after the table's row N (from 0)
//   answer done|refused                 what the reader's press was answered
//   heard EVENT [OBJECT]                an event heard since the row's keys, with its object
//   seen OBJECT                         an object of a window that shows
#include "Expectations.h"

#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using expectations::Query;
using expectations::Row;
using expectations::Seen;

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string File(const std::string& name) {
    return std::string(FOLVANE_ACCESSIBILITY_DIR) + "/" + name;
}

int Rows(const std::string& file) {
    const std::vector<Row> rows = expectations::ReadTable(File(file));
    std::cout << "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        std::cout << (i > 0 ? ",\n" : "") << "{\"keys\":[";
        for (std::size_t k = 0; k < r.keys.size(); ++k) {
            std::cout << (k > 0 ? "," : "") << Json(r.keys[k]);
        }
        const char* verb = r.act.verb == expectations::Act::Verb::Press  ? "press"
                           : r.act.verb == expectations::Act::Verb::Hold ? "hold"
                                                                         : "";
        std::cout << "],\"do\":" << Json(verb) << ",\"label\":" << Json(r.act.label)
                  << ",\"answer\":" << Json(r.answer) << ",\"event\":" << Json(r.event)
                  << ",\"object\":" << Json(r.object.Written()) << "}";
    }
    std::cout << "]\n";
    return 0;
}

// An object as the transcript writes it: the words of a query, read back as what was seen.
Seen SeenOf(const std::string& words) {
    const Query q = expectations::QueryOf(expectations::WordsOf(words));
    Seen s;
    s.role = q.role;
    s.name = q.name.value_or("");
    s.states.insert(q.states.begin(), q.states.end());
    s.action = q.action.value_or("");
    s.description = q.description.value_or("");
    s.located = q.at.has_value();
    if (q.at) {
        s.x = (*q.at)[0];
        s.y = (*q.at)[1];
        s.w = (*q.at)[2];
        s.h = (*q.at)[3];
    }
    return s;
}

struct Found {
    std::string answer;
    std::vector<std::pair<std::string, Seen>> heard;
    std::vector<Seen> seen;
};

int Check(const std::string& transcript) {
    const std::vector<Row> rows = expectations::ReadTable(File("game.table"));
    std::map<std::size_t, Found> found;
    std::map<std::string, std::vector<std::pair<int, Seen>>> walks;
    std::ifstream in(transcript);
    std::string line;
    Found* row = nullptr;
    std::vector<std::pair<int, Seen>>* walk = nullptr;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (word == "outline") {
            walk = &walks[rest];
        } else if (word == "walk" && walk != nullptr) {
            const auto at = rest.find(' ');
            walk->emplace_back(std::stoi(rest.substr(0, at)), SeenOf(rest.substr(at + 1)));
        } else if (word == "row") {
            row = &found[std::stoul(rest)];
        } else if (word == "answer" && row != nullptr) {
            row->answer = rest;
        } else if (word == "heard" && row != nullptr) {
            const auto at = rest.find(' ');
            row->heard.emplace_back(rest.substr(0, at),
                                    at == std::string::npos ? Seen{} : SeenOf(rest.substr(at + 1)));
        } else if (word == "seen" && row != nullptr) {
            row->seen.push_back(SeenOf(rest));
        }
    }

    int faults = 0;
    const auto fault = [&faults](const std::string& what) {
        std::cout << what << "\n";
        ++faults;
    };
    for (const auto& [file, seen] : walks) {
        if (const std::string d =
                expectations::CompareOutline(expectations::ReadOutline(File(file)), seen);
            !d.empty()) {
            fault(file + ": " + d);
        }
    }
    // A row without keys or a press hears what the one before it caused.
    const Found* cause = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const std::string where = "game.table row " + std::to_string(i + 1) + " (line " +
                                  std::to_string(r.object.line) + ")";
        const auto it = found.find(i);
        if (it == found.end()) {
            fault(where + ": not played");
            continue;
        }
        const Found& f = it->second;
        if (!r.keys.empty() || r.act.verb == expectations::Act::Verb::Press || cause == nullptr) {
            cause = &f;
        }
        if (!r.answer.empty() && r.answer != f.answer) {
            fault(where + ": the press was answered " + f.answer + ", not " + r.answer);
        }
        if (!r.event.empty()) {
            const Query core = r.object.Core();
            std::string heard;
            bool matched = false;
            for (const auto& [event, seen] : cause->heard) {
                if (event == r.event && core.Mismatch(seen).empty()) {
                    matched = true;
                }
                heard += "\n    " + event + " " + expectations::Describe(seen);
            }
            if (!matched) {
                fault(where + ": no " + r.event + " of " + core.Written() + "; heard:" + heard);
            }
        }
        if (r.object.Written() != Query{}.Written()) {
            std::string near;
            bool matched = false;
            for (const Seen& s : f.seen) {
                const std::string m = r.object.Mismatch(s);
                matched = matched || m.empty();
                if (!m.empty() && s.role == r.object.role) {
                    near += "\n    " + expectations::Describe(s) + ": " + m;
                }
            }
            if (!matched) {
                fault(where + ": no " + r.object.Written() + near);
            }
        }
    }
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string use = argc == 3 ? argv[1] : "";
        if (use == "rows") {
            return Rows(argv[2]);
        }
        if (use == "check") {
            return Check(argv[2]);
        }
        std::cerr << "expectations rows FILE.table | expectations check TRANSCRIPT\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
}
