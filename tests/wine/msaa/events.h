// A program's events, heard through a WinEvent hook and read back at once, and the waiting.
//
// The hook is out of context, as a screen reader's is; each event's object is read back from
// inside the callback, as a screen reader reads it before it speaks. Waiting hands out the
// thread's messages, which is how the events come in.
#pragma once

#include "object.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace msaa {

// An event's kind by its word in scripts ("focus", "namechange", "dialogstart"...), and back;
// an unknown word is a mistake of the script.
std::string KindWord(DWORD event);
DWORD KindOf(const std::string& word);

struct Event {
    DWORD event = 0;
    HWND hwnd = nullptr;
    LONG object = 0;
    LONG child = 0;
    std::string window; // the caption of the window it came from
    Info info;          // what was read back at once, as a screen reader reads it
    bool viaClient = false;
    long long ms = 0; // after the last action
    bool used = false;
    bool read = false;

    [[nodiscard]] std::string Line() const;
};

using Clock = std::chrono::steady_clock;

// Everything heard since the run began, in the order heard.
struct Heard {
    std::vector<Event> events;
    std::size_t since = 0;   // the first event after the last action
    std::size_t printed = 0; // events are printed in the order heard, once read back
    Clock::time_point action = Clock::now();
    bool print = true;
};
// The hook's callback has no place of its own to write to: it writes here.
extern Heard g_heard;

// The hooks that hear the programs' events, one set a process; unhooked by Stop, or at the end.
class Listener {
public:
    Listener() = default;
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    ~Listener() { Stop(); }
    void Listen(DWORD pid);
    void Stop();

private:
    std::vector<HWINEVENTHOOK> hooks_;
    std::vector<DWORD> heard_; // processes listened to
};

// An action (a program started, a default action, a key) is about to be taken: what is heard
// from now on is its answer.
void Act();

// Hands the thread's messages out (the hook's events among them) for at most `ms`.
void Pump(DWORD ms);

// The first time `done()` holds, within `seconds`; messages are handed out between tries, so
// that a check waits for events and a program's answers without ever holding them up.
template <class F> bool WaitFor(double seconds, F done) {
    const auto end =
        Clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    for (;;) {
        Pump(0);
        if (done()) {
            return true;
        }
        const auto left = end - Clock::now();
        if (left <= Clock::duration::zero()) {
            return false;
        }
        Pump(static_cast<DWORD>(std::min<long long>(
            50, std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1)));
    }
}

} // namespace msaa
