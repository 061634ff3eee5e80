// The game's loops in a browser, shown small. The game blocks in several places: its main loop,
// the modal about window entered from a handler, the press of VALIDER that must be seen before the
// row is added, the sleep while the mail link flashes. A page may never block, so each of these
// loops waits through one function, WaitForEvent, which Asyncify suspends until the page's
// listeners have queued an event: one wait at a time, on the one stack, and every blocking call
// keeps its meaning. Events that come while the program waits for something of its own (the end of
// a sleep, a frame) are kept for its loops, as a window system keeps input while a program sleeps.
//
// The board: four pegs (click, tap, or the keys 1 to 4), VALIDER (click or Enter: a press that is
// painted, shown for a frame, held 150 ms and released), « À propos » (click or P: a modal window
// ended by « Fermer », Escape or Enter, after which its handler goes on).
#include <emscripten.h>

#include <array>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

extern "C" {
// The browser's side (loop-library.js).
void loop_start();
int loop_wait(int* event); // the one wait: the only import that suspends the program
void loop_timer(int milliseconds, int id);
void loop_request_frame();
void loop_note(const char* text);
void loop_fill(int x, int y, int w, int h, int rgb);
void loop_disc(int x, int y, int r, int rgb);
void loop_text(int x, int y, const char* text, int size, int bold);
void loop_dialog(int shown);
}

namespace {

enum Kind { Down = 1, Up = 2, Key = 3, Timer = 4, Frame = 5, Command = 6 };
enum KeyCode { Enter = 13, Escape = 27, Digit1 = 49, KeyP = 80 };
constexpr int kClose = 1; // the command of « Fermer »

struct Event {
    int kind = 0;
    int x = 0;
    int y = 0;
    int code = 0;
};

Event WaitForEvent() {
    std::array<int, 4> e{};
    loop_wait(e.data());
    return {e[0], e[1], e[2], e[3]};
}

std::deque<Event>& Held() {
    static std::deque<Event> held;
    return held;
}

// What every loop of the program takes next: what was kept first, then what the page queues.
Event NextEvent() {
    if (!Held().empty()) {
        const Event e = Held().front();
        Held().pop_front();
        return e;
    }
    return WaitForEvent();
}

// Waits for an event of the program's own, keeping the others for its loops.
void WaitFor(int kind, int code) {
    for (;;) {
        const Event e = WaitForEvent();
        if (e.kind == kind && e.code == code) {
            return;
        }
        Held().push_back(e);
    }
}

void Sleep(int milliseconds) {
    static int timers = 0;
    const int id = ++timers;
    loop_timer(milliseconds, id);
    WaitFor(Timer, id);
}

void Note(const std::string& text) {
    loop_note(text.c_str());
}

// The board, in CSS pixels. A peg changes when the button goes down (the game's selectors
// answer the mouse's press), VALIDER and « À propos » when it is released over them (a click): a
// window opened from the press would lose its focus to what the browser does after it.
struct Area {
    int x, y, w, h;
    int kind; // Down or Up
    std::function<void()> click;
    [[nodiscard]] bool Contains(int px, int py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

constexpr std::array<int, 3> kColours{0xFFFF80, 0xFF0000, 0x0080FF}; // yellow, red, blue
constexpr std::array<const char*, 3> kNames{"jaune", "rouge", "bleu"};
constexpr int kFace = 0xD4D0C8;

std::array<int, 4> pegs{};
bool pressed = false;
bool modal = false;
bool modalEnded = false;
std::vector<Area> areas;

void Paint() {
    loop_fill(0, 0, 320, 240, kFace);
    loop_text(16, 12, "FOLVANE", 22, 1);
    for (int i = 0; i < 4; ++i) {
        const std::array<char, 2> letter{static_cast<char>('A' + i), '\0'};
        loop_text(44 + i * 60, 48, letter.data(), 13, 0);
        loop_disc(50 + i * 60, 90, 20, kColours.at(static_cast<std::size_t>(pegs.at(i))));
    }
    const int shift = pressed ? 2 : 0; // the press moves VALIDER by two pixels
    loop_fill(90 + shift, 130 + shift, 140, 36, pressed ? 0x808080 : 0xFFFFFF);
    loop_text(122 + shift, 141 + shift, "VALIDER", 14, 1);
    loop_fill(104, 190, 112, 26, 0xF0F0F0);
    loop_text(132, 196, "À propos", 13, 0);
}

// A paint that must be seen before the program goes on: painted, then one frame waited for.
void PaintThenWaitFrame() {
    Paint();
    loop_request_frame();
    WaitFor(Frame, 0);
}

void Advance(int peg) {
    int& c = pegs.at(static_cast<std::size_t>(peg));
    c = (c + 1) % 3;
    Paint();
    Note(std::string("Pion ") + static_cast<char>('A' + peg) + " : " +
         kNames.at(static_cast<std::size_t>(c)));
}

void Valider() {
    pressed = true;
    PaintThenWaitFrame();
    Note("VALIDER enfoncé");
    const double start = emscripten_get_now();
    Sleep(150);
    std::array<char, 64> held{};
    std::snprintf(held.data(), held.size(), "tenu %d ms",
                  static_cast<int>(emscripten_get_now() - start));
    Note(held.data());
    pressed = false;
    Paint();
    Note("VALIDER relâché");
}

void Dispatch(const Event& e);

// The modal window: its own loop, entered from a handler, ended by a later event; then the
// handler goes on.
void About() {
    modal = true;
    modalEnded = false;
    loop_dialog(1);
    Note("à propos : ouverte");
    while (!modalEnded) {
        Dispatch(NextEvent());
    }
    loop_dialog(0);
    modal = false;
    Note("à propos : fermée");
    Note("retour au gestionnaire");
}

void Dispatch(const Event& e) {
    switch (e.kind) {
    case Down:
    case Up:
        if (modal) {
            Note("plateau bloqué"); // a window under a modal one takes no input
            return;
        }
        for (const Area& area : areas) {
            if (area.kind == e.kind && area.Contains(e.x, e.y)) {
                area.click();
                return;
            }
        }
        return;
    case Key:
        if (modal) {
            if (e.code == Escape || e.code == Enter) {
                modalEnded = true;
            } else {
                Note("plateau bloqué");
            }
        } else if (e.code >= Digit1 && e.code < Digit1 + 4) {
            Advance(e.code - Digit1);
        } else if (e.code == Enter) {
            Valider();
        } else if (e.code == KeyP) {
            About();
        }
        return;
    case Command:
        if (modal && e.code == kClose) {
            modalEnded = true;
        }
        return;
    default:
        return; // a late frame
    }
}

} // namespace

extern "C" {

// Asked by the page while the program waits: a call that does not wait is always allowed.
EMSCRIPTEN_KEEPALIVE const char* loop_pegs() {
    static std::array<char, 5> text{};
    for (std::size_t i = 0; i < 4; ++i) {
        text.at(i) = static_cast<char>('0' + pegs.at(i));
    }
    return text.data();
}

// A wait started from a call of the page while the program waits is refused.
EMSCRIPTEN_KEEPALIVE void loop_second_wait() {
    WaitForEvent();
}
}

int main() {
    for (int i = 0; i < 4; ++i) {
        areas.push_back({30 + i * 60, 70, 40, 40, Down, [i] { Advance(i); }});
    }
    areas.push_back({90, 130, 140, 36, Up, [] { Valider(); }});
    areas.push_back({104, 190, 112, 26, Up, [] { About(); }});
    loop_start();
    Paint();
    Note("prêt");
    for (;;) {
        Dispatch(NextEvent());
    }
}
