// The browser back end of the form layer (emscripten): each form a window of the page, its
// client area a canvas, the list box and the push button elements of their own, the menus, the
// message box and what a screen reader finds made of the page's elements, and every loop of the
// program waiting in the one wait (web-library.js). What the program and the tests' seam use of
// it; the rest is WebInternal.h's.
#pragma once

#include "Backend.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vcl::web {

// The files the program carries ("forms/Unit1.dfm", "resources/titre.png", "VERSIONINFO"), in
// its own memory for as long as it runs; the program's generated table hands them over before
// main.
struct CarriedFile {
    const char* name;
    const char* bytes;
    std::size_t size;
};
void Carry(const CarriedFile* files, std::size_t count);

// ---- for the tests' seam ----
// A window is its form's native handle (TForm::Handle), a windowed control its own.

// Runs `call` from the loop after about this long (every time, with `repeat`, until Cancel);
// its number.
int After(int milliseconds, std::function<void()> call, bool repeat = false);
void Cancel(int timer);
// Handles what the page has delivered, what the program posted and what waits to be painted.
void ProcessEvents();
// The number the page knows a window or a windowed control by (its elements are "fv-wN"...).
[[nodiscard]] int PageId(void* handle);

// The window as the page holds it.
struct WindowState {
    String caption;
    TSize client{};
    backend::FrameStyle frame{};
    bool hasIcon = false;
    bool visible = false;
    bool blocked = false; // a modal window or a message box is above it
    double ratio = 1;     // the screen's pixels to one of the window's
};
[[nodiscard]] WindowState WindowStateOf(void* window);
[[nodiscard]] const std::vector<backend::MenuEntry>& MenuOf(void* window);
// Where a windowed control stands in its window, in the window's pixels.
[[nodiscard]] TRect BoundsOf(void* control);
[[nodiscard]] bool TabStop(void* control);
[[nodiscard]] std::vector<void*> ControlsOf(void* window);
// The message boxes up, the newest last: their numbers (the page's "fv-bN").
[[nodiscard]] std::vector<int> MessageBoxes();

// Counts the paints of a window that reach a part of its client area (in its pixels), calling
// `onEach` once each is on the canvas, while it lives.
class PaintWatch {
public:
    PaintWatch(void* window, const TRect& area, std::function<void()> onEach);
    ~PaintWatch();
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;
    PaintWatch(PaintWatch&&) = delete;
    PaintWatch& operator=(PaintWatch&&) = delete;
    [[nodiscard]] int Count() const { return count_; }
    // Called by the window as it paints a part.
    void Painted(void* window, const TRect& part);

private:
    void* window_;
    TRect area_;
    std::function<void()> onEach_;
    int count_ = 0;
};

} // namespace vcl::web
