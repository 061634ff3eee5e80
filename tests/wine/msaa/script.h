// The scripts' lines read into words, and the object queries in them (README.md: Scripts).
//
// A query is read by the parser of the expectation files (tests/accessibility), as the outlines
// and tables the scripts name are: one language for an object wherever it is written.
#pragma once

#include "Expectations.h"

#include <string>
#include <vector>

namespace msaa {

using expectations::Word;

// One command: where it was written, and its words.
struct Line {
    std::string file; // the script, or "-c"
    int number = 0;
    std::string text;
    std::vector<Word> words;
};

// The words of a command: split at blanks, "..." holds blanks (\" and \\ inside), # starts a
// comment, and ${NAME} in a word is the environment variable NAME (a script names no build
// paths). A mistake in them is a Usage.
std::vector<Word> Words(const std::string& text);

// The query written in a command's words from `from` on (README.md: Queries); its `within`, when
// it has one, sets the command's wait.
expectations::Query QueryAt(const std::vector<Word>& words, std::size_t from, double& within);

// A number of seconds, for waits and limits.
double Seconds(const std::string& text);

// The lines of a file (UTF-8, with or without a byte-order mark), or of standard input for "-".
std::vector<std::string> ReadLines(const std::string& path);

// The folder of a file, with its slash: files named in a script are found from the script's own.
std::string Folder(const std::string& path);

} // namespace msaa
