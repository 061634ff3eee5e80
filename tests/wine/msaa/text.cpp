// Text at the Windows boundary and on standard output (see text.h).
#include "text.h"

#include <windows.h>

#include <cstdio>

namespace msaa {

std::string Utf8(std::wstring_view w) {
    // The conversion calls fail on a length of 0, so an empty text returns before them.
    if (w.empty()) {
        return {};
    }
    // Without a buffer the first call only measures. The length is passed in, so n counts no
    // terminator and s holds exactly the converted bytes.
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

std::wstring Wide(std::string_view s) {
    if (s.empty()) {
        return {};
    }
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

void Out(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Hex(unsigned long v) {
    // An unsigned long has 32 bits on Windows, so eight digits and the terminator fit in b.
    char b[16];
    std::snprintf(b, sizeof b, "%08lx", v);
    return b;
}

std::string Trim(std::string_view s) {
    // A line feed is not in the set, so it stays where it is.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

} // namespace msaa
