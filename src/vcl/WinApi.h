// The few names and system calls of the original platform that the game uses: the virtual keys,
// the tick counter, sleeping, the text background mode, and opening a document or a link with
// the desktop's default program. The windows of the game include it; the layer's back ends never
// do (the platform's own headers may give the same names to other things).
#pragma once

#include "Controls.h"
#include "Graphics.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vcl {

using DWORD = std::uint32_t;

// The virtual keys the game names, as the original platform numbers them.
inline constexpr WORD VK_TAB = key::Tab;
inline constexpr WORD VK_RETURN = key::Return;
inline constexpr WORD VK_ESCAPE = key::Escape;
inline constexpr WORD VK_SPACE = key::Space;
inline constexpr WORD VK_PRIOR = key::PageUp;
inline constexpr WORD VK_NEXT = key::PageDown;
inline constexpr WORD VK_END = key::End;
inline constexpr WORD VK_HOME = key::Home;
inline constexpr WORD VK_UP = key::Up;
inline constexpr WORD VK_DOWN = key::Down;
inline constexpr WORD VK_NUMPAD0 = key::Keypad0;
inline constexpr WORD VK_F1 = key::F1;
inline constexpr WORD VK_F2 = key::F1 + 1;
using HWND = void*;
using HINSTANCE = void*;
using LPSTR = char*;
using LPCSTR = const char*;

// Milliseconds since an arbitrary start, wrapping after 49 days like the original counter.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

// The clock GetTickCount reads and Sleep waits on. The default is the back end's (the system's
// counter and the thread's sleep); tests put one of their own in its place.
struct Clock {
    std::function<DWORD()> ticks;
    std::function<void(DWORD milliseconds)> sleep;
};
void SetClock(Clock clock);
void ResetClock();

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
// Sets how text is drawn over what lies under it; returns the former mode.
int SetBkMode(CanvasHandle canvas, int mode);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMAXIMIZED = 3;

// Hands a file (relative names are taken from the current directory) or a link such as
// "mailto:..." to the desktop's program for it, without a command line and without waiting.
// Text is UTF-8. Returns a value above 32 when it was handed over, as the original does;
// failures are not reported to the player.
HINSTANCE ShellExecuteA(HWND window, LPCSTR verb, LPCSTR target, LPCSTR parameters,
                        LPCSTR directory, int show);

// Whether a target names a link ("mailto:...": a scheme of two letters or more) rather than a
// file (a drive letter such as "C:" is one letter).
bool IsLink(std::string_view text);

// Where ShellExecuteA hands what it opens: the absolute path of a file that exists, or a link
// ("mailto:..."). The default asks the desktop; tests put a recorder in its place. Returns
// whether it was taken.
using Opener = std::function<bool(const std::string& target, int show)>;
void SetOpener(Opener opener);
void ResetOpener();

// Stops the program with the message when a precondition does not hold, in every build type.
[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

} // namespace vcl

#define VCL_ASSERT(condition)                                                                      \
    ((condition) ? static_cast<void>(0) : ::vcl::AssertionFailed(#condition, __FILE__, __LINE__))
