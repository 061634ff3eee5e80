// Text at the Windows boundary and on standard output, and the two ways a command fails.
//
// Text is UTF-8 in scripts, tables and on standard output, UTF-16 at the Windows boundary.
#pragma once

#include "Expectations.h"

#include <string>
#include <string_view>

namespace msaa {

std::string Utf8(std::wstring_view w);
std::wstring Wide(std::string_view s);

// One line of the transcript, written out at once: a run ended by its time limit keeps all it
// printed before.
void Out(const std::string& line);

// A text between double quotes, with \" and \\ written so: as the expectation files write it.
using expectations::Quoted;

// Eight hexadecimal digits: HRESULTs, window handles, event numbers.
std::string Hex(unsigned long v);

std::string Trim(std::string_view s);

// A check that does not hold: the run fails (exit code 1) with this why.
struct Failure {
    std::string why;
};
// A mistake of the script or the command line (exit code 2).
struct Usage {
    std::string why;
};

} // namespace msaa
