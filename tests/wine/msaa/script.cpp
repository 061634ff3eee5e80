// The scripts' lines and the queries in them (see script.h).
#include "script.h"

#include "text.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <sstream>

namespace msaa {

namespace {

// Replaces each ${NAME} with that environment variable's value in one left-to-right pass. Inserted
// values are not scanned again, so a ${ inside a value stays literal, as does a $ with no { after
// it.
std::string Expand(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '{') {
            const std::size_t end = s.find('}', i + 2);
            if (end == std::string::npos) {
                throw Usage{"unclosed ${ in " + s};
            }
            // For "${AB}c" at i = 0, end is 4 and the name is the 2 characters from index 2.
            const std::string name = s.substr(i + 2, end - i - 2);
            // The wide environment: a variable's value may name a folder in any language.
            const wchar_t* value = _wgetenv(Wide(name).c_str());
            if (value == nullptr) {
                throw Usage{"no environment variable " + name};
            }
            out += Utf8(value);
            // Leaves i on the closing brace; the loop's ++i then steps past it.
            i = end;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

std::vector<Word> Words(const std::string& text) {
    std::vector<Word> words;
    try {
        words = expectations::WordsOf(text);
    } catch (const expectations::Error& e) {
        throw Usage{e.what()};
    }
    // Expansion comes after splitting, so a value with spaces or quotes in it stays inside its one
    // word.
    for (Word& w : words) {
        w.text = Expand(w.text);
    }
    return words;
}

// Writes within only when the query carries its own limit; otherwise the caller's value stands, so
// it must be set beforehand.
expectations::Query QueryAt(const std::vector<Word>& words, std::size_t from, double& within) {
    expectations::Query q;
    try {
        q = expectations::QueryOf(words, from);
    } catch (const expectations::Error& e) {
        throw Usage{e.what()};
    }
    if (q.within) {
        within = *q.within;
    }
    return q;
}

double Seconds(const std::string& text) {
    char* end = nullptr;
    const double s = std::strtod(text.c_str(), &end);
    // Rejects text with no number at its start, anything left after the number ("1.5s" stops at
    // the s), and negatives.
    if (end == text.c_str() || *end != 0 || s < 0) {
        throw Usage{"not a number of seconds: " + text};
    }
    return s;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::string line;
    if (path == "-") {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, stdin) != nullptr) {
            line = buf;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
                line.pop_back();
            }
            lines.push_back(line);
        }
    } else {
        // The wide name: a UTF-8 path opened by its bytes would be read in the system's code page.
        FILE* f = _wfopen(Wide(path).c_str(), L"rb");
        if (f == nullptr) {
            throw Usage{"cannot read " + path};
        }
        std::string all;
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
            all.append(buf, n);
        }
        std::fclose(f);
        // rfind with position 0 tests only the start of the text. A byte order mark left there
        // would become part of the first line.
        if (all.rfind("\xEF\xBB\xBF", 0) == 0) {
            all.erase(0, 3);
        }
        std::istringstream in(all);
        while (std::getline(in, line)) {
            // Binary mode keeps the \r of a \r\n ending, and getline removes only the \n.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
        }
    }
    return lines;
}

// Keeps the trailing separator, so a file name can be appended directly: "a/b\c.txt" gives "a/b\",
// and a bare "c.txt" gives an empty string.
std::string Folder(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace msaa
