// The back end that shows nothing: the layer's core, its description reader, its controls and
// its command queue, driven without any toolkit or display, for the layer's own tests and for
// the fuzzing of the reader. It behaves as a small window system would: each window keeps the
// pixels last painted into it (painted when the loop is idle, or at once when asked), input goes
// to what is under the mouse or has the focus, a modal window blocks the others, and what the
// program shows or hands over is kept for the tests to read.
//
// Texts measure eight pixels a byte and a line the font's height plus two (13 for the window
// font), and are drawn as a bar of ink as wide as they measure; a list's rows lie inside a frame
// of two pixels, with no scroll bar drawn; calls posted to the loop run, in order, when the loop
// handles its messages; a modal loop with nothing left to run and not ended is a test that
// forgot to end it, and throws.
#pragma once

#include "Backend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl::null {

// The widget set, for a program's (a test's) main.
std::unique_ptr<backend::WidgetSet> MakeWidgetSet(int& argc, char** argv);

// A file the program carries ("forms/Unit1.dfm", "resources/titre.png", "VERSIONINFO": its
// version block as "Key=Value" lines): a picture is a bitmap file, or a PNG file, which only
// gives its size (its pixels are grey).
void AddResource(const String& name, std::string bytes);
// The screen's pixels per inch of the windows made from now on (96 at first).
void SetScreenDpi(int dpi);

// A message box as it was asked for.
struct ShownMessage {
    String title;
    String text;
    bool error = false;
    bool operator==(const ShownMessage&) const = default;
};
// What the screen readers were told.
struct ReaderEvent {
    access::Event event;
    access::Element element;
    bool operator==(const ReaderEvent&) const = default;
};
// What the program showed, opened (documents and links) and told since the last Forget.
[[nodiscard]] const std::vector<ShownMessage>& Messages();
[[nodiscard]] const std::vector<String>& Opened();
[[nodiscard]] const std::vector<ReaderEvent>& ReaderEvents();
[[nodiscard]] const String& Language();
void Forget();
// Runs while each message box is up, before it is answered (the box is modal: the program's
// windows take no input meanwhile); none by default.
void WhileMessageShown(std::function<void(const ShownMessage&)> during);
// How many posted calls wait for the loop.
[[nodiscard]] int Waiting();
// How many picture files were decoded since the program started.
[[nodiscard]] int PicturesDecoded();

// ---- the window system's side of the windows, for the tests' seam ----
// A window is its form's native handle (TForm::Handle), a windowed control its own
// (TWinControl::Handle).

// What the window shows of its client area, each pixel 0xFFRRGGBB, once what waits to be
// painted is painted; `now` paints nothing first. The window's own pixels, not a copy: they
// change as it paints again.
[[nodiscard]] const Bitmap& Shown(void* window, bool now = false);
// A mouse button at a point of the client area, delivered to what is there (a windowed control
// or the window's surface), as the window system would: a window a modal one blocks gets
// nothing.
void Mouse(void* window, MouseAction action, TMouseButton button, TShiftState shift, int x, int y);
// The wheel turned over a point (120 a notch).
void Wheel(void* window, int x, int y, int delta);
// A key pressed in the window, with the focus where it is.
void Key(void* window, KeyCode key, TShiftState shift);
// The close box of the window's frame.
void CloseBox(void* window);
// The window on a screen of another scale.
void MoveToScreen(void* window, int dpi);
// The scroll bar of a list moved by the player to this first row.
void Scroll(void* list, int first);

// The window as the window system holds it.
struct WindowState {
    String caption;
    TSize client{};
    backend::FrameStyle frame{};
    bool scaledByLayer = true;
    void* owner = nullptr;
    bool hasIcon = false;
    bool visible = false;
    bool active = false;
    bool blocked = false; // a modal window is above it
    int dpi = 96;
};
[[nodiscard]] WindowState WindowStateOf(void* window);
[[nodiscard]] const std::vector<backend::MenuEntry>& MenuOf(void* window);
// Chooses a command of the window's menu, as a player does.
void ChooseMenu(void* window, int command);
// Runs a command of the window's menu as a screen reader does, through the menu bar's own
// objects, which nothing blocks: what it is answered, done (true) or refused (false: the window
// takes no input), as the platform answers it.
bool ReaderChoosesMenu(void* window, int command);
[[nodiscard]] String HintAt(void* window, int x, int y);
[[nodiscard]] TCursor CursorAt(void* window, int x, int y);

// A windowed control as the window system holds it.
struct ControlState {
    TRect bounds{};
    bool visible = false;
    bool tabStop = false;
    bool focused = false;
    String accessibleName;
    TRect rowArea{}; // a list's
    int rows = 0;    // a list's scroll bar: rows, of which `visible` fit, `first` at the top
    int visibleRows = 0;
    int first = 0;
    String caption; // a button's
};
[[nodiscard]] ControlState ControlStateOf(void* control);
// The windowed controls of a window, in the order they were made.
[[nodiscard]] std::vector<void*> ControlsOf(void* window);

// Counts the paints of a window that reach a part of its client area (in its pixels), calling
// `onEach` at each, while it lives.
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

} // namespace vcl::null
