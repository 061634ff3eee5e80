// The system calls of the original that the game makes: ticks, sleeping and opening a document or
// a link, handed to the back end; the assertion that names the unit and the line.
#include "WinApi.h"

#include "Application.h"

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace vcl {

namespace {
Clock& CurrentClock() {
    // Made on first use with both functions empty, which is what leaves the back end's clock in
    // charge until SetClock.
    static Clock clock;
    return clock;
}
} // namespace

DWORD GetTickCount() {
    const Clock& clock = CurrentClock();
    // The two functions are tested separately, so a Clock that sets just one still takes the other
    // from the back end.
    return clock.ticks ? clock.ticks() : backend::Current().TickCount();
}

void Sleep(DWORD milliseconds) {
    const Clock& clock = CurrentClock();
    if (clock.sleep) {
        clock.sleep(milliseconds);
    } else {
        backend::Current().Sleep(milliseconds);
    }
}

void SetClock(Clock clock) {
    CurrentClock() = std::move(clock);
}
void ResetClock() {
    CurrentClock() = {};
}

namespace {
Opener& CurrentOpener() {
    static Opener opener;
    return opener;
}

// The original returns its result code in the shape of an instance handle.
HINSTANCE Result(int code) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a code, never used as an address
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
}

// Callers read a value above 32 as success, so kDone must stay above it and the two failure codes
// must not.
constexpr int kFileNotFound = 2;
constexpr int kNoAssociation = 31;
constexpr int kDone = 42;

} // namespace

bool IsLink(std::string_view text) {
    std::size_t i = 0;
    // The cast matters because UTF-8 bytes can be negative as char, which isalnum must not be
    // given.
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) != 0 ||
                               (i > 0 && (text[i] == '+' || text[i] == '.' || text[i] == '-')))) {
        ++i;
    }
    // "mailto:x" stops at i = 6 on the colon and is a link; "C:\a" stops at 1, too short; "a.txt"
    // runs to its end without a colon.
    return i >= 2 && i < text.size() && text[i] == ':' &&
           std::isalpha(static_cast<unsigned char>(text[0])) != 0;
}

void SetOpener(Opener opener) {
    CurrentOpener() = std::move(opener);
}
void ResetOpener() {
    CurrentOpener() = nullptr;
}

HINSTANCE ShellExecuteA(HWND /*window*/, LPCSTR verb, LPCSTR target, LPCSTR /*parameters*/,
                        LPCSTR directory, int show) {
    // A null verb counts as "open".
    if (verb != nullptr && std::strcmp(verb, "open") != 0) {
        return Result(kNoAssociation);
    }
    if (target == nullptr || *target == '\0') {
        return Result(kFileNotFound);
    }
    std::string handed = target;
    const bool isFile = !IsLink(handed);
    if (isFile) {
        namespace fs = std::filesystem;
        // With an error code these calls report failure instead of throwing; a path that exists
        // cannot check counts as not found.
        std::error_code error;
        fs::path path = Utf8Path(handed);
        if (path.is_relative()) {
            const fs::path base = directory != nullptr && *directory != '\0'
                                      ? Utf8Path(directory)
                                      : fs::current_path(error);
            path = base / path;
        }
        if (!fs::exists(path, error)) {
            return Result(kFileNotFound);
        }
        // Made absolute here because `directory` may itself be relative; "/a/./b.txt" becomes
        // "/a/b.txt".
        handed = PathUtf8(fs::absolute(path, error).lexically_normal());
    }
    const Opener& opener = CurrentOpener();
    backend::WidgetSet& ws = backend::Current();
    // An opener that is set takes files and links alike, with `show` unchanged; the back end
    // learns only whether a document is to be maximised.
    const bool taken = opener   ? opener(handed, show)
                       : isFile ? ws.OpenDocument(handed, show == SW_SHOWMAXIMIZED)
                                : ws.OpenLink(handed);
    return Result(taken ? kDone : kNoAssociation);
}

void AssertionFailed(const char* condition, const char* file, int line) {
    const char* name = file;
    // Ends just past the last separator of either kind: "src/vcl/WinApi.cpp" gives "WinApi.cpp",
    // and a bare name stays whole.
    for (const char* p = file; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') {
            name = p + 1;
        }
    }
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, name, line);
    // abort need not flush streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

} // namespace vcl
