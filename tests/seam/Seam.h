// What the window tests do to the game's windows and see of them, as a player would: pixels,
// clicks and keys delivered through the window system, message boxes answered, the frame and
// menu bar as the window system holds them. Each back end fills it in (seam/qt, seam/win32), so
// that one test source serves both.
#pragma once

#include "Application.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace seam {

struct Colour {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Colour&) const = default;
};
Colour ColourOf(vcl::TColor color);
// Whether two colours are the same within a small tolerance for smoothed edges.
bool Near(const Colour& a, const Colour& b, int tolerance = 8);
std::string Hex(const Colour& c); // "#rrggbb", for messages

// Pixels, 0x00RRGGBB, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] bool Contains(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height;
    }
    [[nodiscard]] Colour At(int x, int y) const;
    [[nodiscard]] Image Part(int x, int y, int w, int h) const;
    bool operator==(const Image&) const = default;
};

// Every point and part the seam takes and gives is in the screen's pixels of the window's client
// area: on a screen set to 150 %, a window designed 331 pixels wide is 497 of them.
//
// How many of the screen's pixels one pixel of the window's design covers.
double ScreenScale(vcl::TForm* form);
// A part of the window's design (a control's place) where the screen shows it.
vcl::TRect OnScreen(vcl::TForm* form, const vcl::TRect& design);
// Tells the window it is now on a monitor of this many pixels per inch, as the system does when
// it is moved there; false where the window system tells no window alone (Qt: the desktop scales
// the whole program).
bool MoveToScreenOfDpi(vcl::TForm* form, int dpi);

// The client area of a window as the screen shows it, once pending events are handled.
Image Grab(vcl::TForm* form);
Colour PixelAt(vcl::TForm* form, int x, int y);
// A part of it, the same way.
Image GrabPart(vcl::TForm* form, const vcl::TRect& area);
// What the screen holds right now, handling nothing first.
Image ScreenAsIs(vcl::TForm* form);

enum class MouseButton : std::uint8_t { Left, Right, Middle };
// A press and release at a point of a window's client area, delivered to whatever is there, as
// the window system would: a window blocked by a modal one gets nothing.
void Click(vcl::TForm* form, int x, int y, MouseButton button = MouseButton::Left);
void DoubleClick(vcl::TForm* form, int x, int y, MouseButton button = MouseButton::Left);
// The same posted to the window system, to arrive while a command runs.
void PostClick(vcl::TForm* form, int x, int y);
// The wheel turned `notches` notches (positive: away from the player) over a point.
void TurnWheel(vcl::TForm* form, int x, int y, int notches);
// A key pressed and released in the window, going to the control that has the focus.
void PressKey(vcl::TForm* form, vcl::WORD key, vcl::TShiftState shift = 0);
// Handles every pending event.
void ProcessEvents();
// Handles events for about this long.
void ProcessEventsFor(int milliseconds);
// Runs `call` from the event loop after about this long.
void After(int milliseconds, std::function<void()> call);

// The message boxes shown while `action` runs (and until the events it caused are handled),
// each answered with OK.
struct Message {
    std::string title;
    std::string text;
    bool operator==(const Message&) const = default;
};
std::vector<Message> MessagesDuring(const std::function<void()>& action,
                                    const std::function<void(const Message&)>& onEach = {});

// While it lives, each message box that comes up is noted (in `notes`, when given, and through
// `onEach`) and answered with OK; with `closeMenus`, a menu that pops up is closed as a player
// would, by looking elsewhere. Each back end finds the boxes and menus its own way.
class MessageWatcher {
public:
    MessageWatcher(std::vector<Message>* notes, std::function<void(const Message&)> onEach,
                   bool closeMenus);
    ~MessageWatcher();
    MessageWatcher(const MessageWatcher&) = delete;
    MessageWatcher& operator=(const MessageWatcher&) = delete;
    MessageWatcher(MessageWatcher&&) = delete;
    MessageWatcher& operator=(MessageWatcher&&) = delete;
    [[nodiscard]] int Seen() const { return seen_; }
    [[nodiscard]] bool ClosesMenus() const { return closeMenus_; }
    // A box the back end found, before it answers it.
    void Saw(const Message& m);

private:
    struct Native;
    std::vector<Message>* notes_;
    std::function<void(const Message&)> onEach_;
    bool closeMenus_;
    int seen_ = 0;
    std::unique_ptr<Native> native_;
};

// Message boxes answered and menus closed from now on, until it goes (a long random game).
class MessageAnswerer {
public:
    MessageAnswerer() : watcher_(nullptr, {}, true) {}
    [[nodiscard]] int Answered() const { return watcher_.Seen(); }

private:
    MessageWatcher watcher_;
};

// A menu command chosen through the window's own menu.
void ChooseMenuItem(vcl::TMenuItem* item);
// What the window's menu shows: the texts on the bar, and under a drop-down ("" for a line).
std::vector<std::string> MenuBarTexts(vcl::TForm* form);
std::vector<std::string> DropDownTexts(vcl::TForm* form, int position);

// The window as the window system holds it.
struct WindowFrame {
    std::string title;
    int clientWidth = 0;
    int clientHeight = 0;
    bool closeBox = false;    // a close box in the caption
    bool minimizeBox = false; // a minimise box
    bool maximizeBox = false; // a maximise box
    bool resizable = false;
    bool toolWindow = false; // a tool window's thin frame and small caption
    bool inTaskBar = false;  // listed in the task bar
    bool hasIcon = false;    // has an icon of its own
    bool visible = false;
    bool blocked = false; // takes no input (a modal window is above it)
};
WindowFrame FrameOf(vcl::TForm* form);
// The buttons and the kind of a frame as the layer describes it, for a window system that keeps
// the description as it was told (the null back end, the page).
WindowFrame FrameAsTold(const vcl::backend::FrameStyle& frame);
// Whether the window system draws tool windows (thin frame, small caption) of its own.
bool SystemDrawsToolWindows();
// Where a windowed control stands in its window, as the window system places it.
vcl::TRect NativeBounds(vcl::TWinControl* control);
// The windowed controls that Tab can reach.
std::vector<vcl::TWinControl*> TabStops(vcl::TForm* form);

// The hint the window shows when the mouse rests at a point, or "".
std::string ShownHint(vcl::TForm* form, int x, int y);
// Whether the pointer over that point is the hand.
bool HandCursorAt(vcl::TForm* form, int x, int y);

// Counts the paints of a window that reach a part of its client area, or the paints of a windowed
// control's own native window (a list's rows), and lets a check run at each of them, while it
// lives.
class PaintCounter {
public:
    PaintCounter(vcl::TForm* form, const vcl::TRect& area, std::function<void()> onEach = {});
    explicit PaintCounter(vcl::TWinControl* control, std::function<void()> onEach = {});
    ~PaintCounter();
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    PaintCounter(PaintCounter&&) = delete;
    PaintCounter& operator=(PaintCounter&&) = delete;
    [[nodiscard]] int Count() const;

private:
    struct State;
    State* state_;
};

// Whether the window is on screen and painted, waiting a little for it.
bool Exposed(vcl::TForm* form);

// Runs `body` with the application object made as the game makes it, on the back end under test,
// and returns what it returns.
int WithApplication(int argc, char** argv, const std::function<int()>& body);
// The back end under test: the one its seam fills.
vcl::backend::WidgetSetMaker BackEnd();

// Where a menu item stands in its window's menu: its position on the bar, then in each
// drop-down down to it.
std::vector<int> MenuPath(const vcl::TMenuItem* item);

// For the back ends' seams: the windowed control of the form whose native object this is, or
// null for a native object the form does not know of.
vcl::TWinControl* ControlWithHandle(const vcl::TForm* form, const void* handle);

} // namespace seam
