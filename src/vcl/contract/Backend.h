// The contract between the layer's core and a back end, both ways, and all that they share.
//
// What the core asks of a back end (the peers and the widget set below): the native windows, the
// windowed controls, the paint device, the message loop, message boxes, resources and the few
// system services. What a back end tells the core (the hosts): input, paint, close, the window's
// scale changing, the list's and the button's notifications, and a screen reader's requests. The
// core implements the hosts; a back end calls nothing of the core but them and the entry below,
// and includes nothing of the core but this header and Types.h (`make lint` checks it).
//
// A back end makes native calls and decides nothing: what a key does, which control the mouse is
// on, what a hint says, what a window's frame has, which font stands in for a face the platform
// lacks, what a screen reader is told and when, are the core's. Windowless controls (labels,
// pictures, shapes, bevels, the relief label) and the history list's rows have no native object:
// the core paints them through the paint device onto the surface a back end supplies, and finds
// the one under the mouse itself.
//
// One back end is linked into a program (src/vcl/qt on Linux, src/vcl/win32 on Windows,
// src/vcl/null for the layer's own tests), chosen by the program: its main hands the layer that
// back end's widget set (RunWinMain).
//
// Colours cross this contract as Rgb, text as UTF-8, coordinates in the pixels of the window's
// client area (a control's own area for a control's host). Calls into a host never throw: the
// core shows what goes wrong itself. Calls from a host back into the back end may come at once.
#pragma once

#include "Types.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TControl; // what an element stands for: held by a back end, never opened
} // namespace vcl

// ---- what a screen reader finds ----
namespace vcl::access {

// What an element is to a screen reader; None: nothing, it only decorates.
enum class Role : std::uint8_t {
    None,
    Window,
    Dialog,
    PushButton,
    Link,
    StaticText,
    Graphic,
    List,
    ListItem,
};

struct States {
    bool focusable = false;
    bool focused = false;     // the screen reader's focus is on it, in the active window
    bool pressed = false;     // a mouse button is held down on it
    bool unavailable = false; // a modal window above its own takes the input
    bool invisible = false;
    bool offscreen = false; // a row scrolled out of the list's view
    bool modal = false;     // a window shown modally
    bool selectable = false;
    bool selected = false;
    bool operator==(const States&) const = default;
};

// What pressing an element's default action does: nothing, or what a click does.
enum class Action : std::uint8_t { None, Press };

// A window, a control of a window, or a row of a list. A back end keeps it as a key (an object it
// made for a screen reader) and asks the element's window about it.
struct Element {
    const TControl* control = nullptr;
    int row = -1;

    [[nodiscard]] bool Empty() const { return control == nullptr; }
    [[nodiscard]] bool IsRow() const { return row >= 0; }
    bool operator==(const Element&) const = default;
};

// What the core tells a back end, which tells its platform.
enum class Event : std::uint8_t {
    Focus,            // the screen reader's focus moved to the element
    NameChanged,      // the element's name changed
    ChildAdded,       // a row (the element) was added to its list
    ChildrenRemoving, // every row of the list (the element) is about to go: its rows are still
                      // there, to be told gone while a screen reader can still place them
    ChildrenCleared,  // every row of the list (the element) went
    WindowOpened,     // a window (the element) was shown modally, as a dialog
};

} // namespace vcl::access

namespace vcl::backend {

class ControlPeer;

// ======== what a back end tells the core ========

// The drawing of one paint under way, which a back end supplies and the core draws on.
// Coordinates are those of the surface being painted (a window's client area, a list's rows).
class PaintDevice {
public:
    PaintDevice() = default;
    PaintDevice(const PaintDevice&) = delete;
    PaintDevice& operator=(const PaintDevice&) = delete;
    PaintDevice(PaintDevice&&) = delete;
    PaintDevice& operator=(PaintDevice&&) = delete;
    virtual ~PaintDevice() = default;

    // How many of the screen's pixels one pixel of the paint covers (a desktop scaled 200 %
    // under Qt: 2); 1 where the core itself scales the window (Windows).
    [[nodiscard]] virtual double PixelRatio() const = 0;

    // One part's turn (a windowless control, a row): origin at `bounds`' top-left, drawing kept
    // inside it (and inside the part of the surface being painted). Calls do not nest.
    virtual void BeginPart(const TRect& bounds) = 0;
    virtual void EndPart() = 0;

    virtual void FillRect(const TRect& r, Rgb color) = 0;
    // How text is drawn over what lies under it: transparent, or opaque in `color`.
    virtual void SetTextBackground(bool opaque, Rgb color) = 0;
    // One line of text from its top-left corner.
    virtual void TextAt(int x, int y, const String& text, const FontFace& font, Rgb color) = 0;
    // Text laid out in a rectangle as a label lays out its caption (TTextFlag).
    virtual void TextRect(const TRect& r, const String& text, const FontFace& font, Rgb color,
                          unsigned flags) = 0;
    // A figure in the box (right and bottom exclusive), filled when `fill` is given and outlined
    // with a pen of `penWidth` pixels when `pen` is given.
    virtual void Ellipse(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                         int penWidth) = 0;
    virtual void Rectangle(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                           int penWidth) = 0;
    // The dotted frame that inverts what is under it, so drawing it twice takes it away.
    virtual void DrawFocusRect(const TRect& r) = 0;
    // A picture from its top-left corner, each of its pixels one of the screen's (PixelRatio of
    // them to a pixel of the paint); its left-out pixels leave what lies under them.
    virtual void DrawBitmap(int x, int y, const Bitmap& bitmap) = 0;
};

// A screen reader's requests about a window's elements: the window itself (Root), its controls,
// its list's rows. Every answer comes from the core's model; an element that no longer stands for
// anything of the window (its control gone, its row removed, its window closed) is not Valid,
// and is answered as nothing: no name, no children, no action.
class ReaderHost {
public:
    ReaderHost() = default;
    ReaderHost(const ReaderHost&) = delete;
    ReaderHost& operator=(const ReaderHost&) = delete;
    ReaderHost(ReaderHost&&) = delete;
    ReaderHost& operator=(ReaderHost&&) = delete;

    [[nodiscard]] virtual access::Element Root() const = 0;
    [[nodiscard]] virtual bool Valid(const access::Element& e) const = 0;
    [[nodiscard]] virtual access::Role RoleOf(const access::Element& e) const = 0;
    [[nodiscard]] virtual String NameOf(const access::Element& e) const = 0;
    [[nodiscard]] virtual String DescriptionOf(const access::Element& e) const = 0;
    [[nodiscard]] virtual access::States StatesOf(const access::Element& e) const = 0;
    [[nodiscard]] virtual access::Action DefaultActionOf(const access::Element& e) const = 0;
    // The action's name, in the program's language ("Appuyer").
    [[nodiscard]] virtual String ActionName(access::Action action) const = 0;
    // The element's place in its window's client area, in that area's pixels.
    [[nodiscard]] virtual TRect BoundsOf(const access::Element& e) const = 0;
    [[nodiscard]] virtual access::Element ParentOf(const access::Element& e) const = 0;
    // In the order a player meets them.
    [[nodiscard]] virtual std::vector<access::Element>
    ChildrenOf(const access::Element& e) const = 0;
    [[nodiscard]] virtual int IndexOf(const access::Element& child) const = 0;
    // The child of `within` at a point of the window's client area, or an empty element.
    [[nodiscard]] virtual access::Element ChildAt(const access::Element& within, int x,
                                                  int y) const = 0;
    // Where the screen reader's focus is in the window, or an empty element.
    [[nodiscard]] virtual access::Element Focus() const = 0;
    // The native object that stands for an element of its own (a windowed control's), or null:
    // the window itself is its window peer, windowless controls and rows have none.
    [[nodiscard]] virtual ControlPeer* PeerOf(const access::Element& e) const = 0;
    // Runs the element's default action once the screen reader's call has returned (never
    // inside it); false when it has none, or its window takes no input now.
    virtual bool DoDefaultAction(const access::Element& e) = 0;

protected:
    ~ReaderHost() = default;
};

// What a form's window tells the core.
class WindowHost {
public:
    WindowHost() = default;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;
    WindowHost(WindowHost&&) = delete;
    WindowHost& operator=(WindowHost&&) = delete;

    // Paints the part `dirty` of the client area: the background, then each windowless control.
    virtual void Paint(PaintDevice& device, const TRect& dirty) = 0;
    // A mouse button on the client area, outside the windowed controls.
    virtual void Mouse(MouseAction action, TMouseButton button, TShiftState shift, int x,
                       int y) = 0;
    // The hint shown where the mouse rests, and the area it holds for; "" when none.
    [[nodiscard]] virtual String HintAt(int x, int y, TRect& area) const = 0;
    [[nodiscard]] virtual TCursor CursorAt(int x, int y) const = 0;
    // A key pressed while the window is active, whichever of its native objects has the focus
    // (keys that the platform's open menu takes are the menu's, not reported); true when the
    // core used it, and the platform must do nothing more with it.
    virtual bool KeyDown(KeyCode key, TShiftState shift) = 0;
    // A command of the menu bar (MenuEntry::command) was chosen.
    virtual void MenuChosen(int command) = 0;
    // The frame's close box, or the system's close command.
    virtual void CloseRequested() = 0;
    // The window has the keyboard focus and none of its controls has it.
    virtual void FocusEntered() = 0;
    // The window is now on a screen of another scale (its peer's ScreenDpi): laid out again.
    virtual void ScreenScaleChanged() = 0;
    // What a screen reader asks of the window.
    [[nodiscard]] virtual ReaderHost& Reader() = 0;
    // Whether the window takes input now: it shows, and no modal window nor message box is above
    // it. What its native objects do by themselves for a screen reader (a menu's items, a
    // button's action) is refused while it does not: told unavailable, answered as not done.
    [[nodiscard]] virtual bool TakesInput() const = 0;

protected:
    ~WindowHost() = default;
};

// What a windowed control's native object tells the core.
class ControlHost {
public:
    ControlHost() = default;
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;
    ControlHost(ControlHost&&) = delete;
    ControlHost& operator=(ControlHost&&) = delete;

    // The control took or lost the keyboard focus.
    virtual void FocusChanged(bool focused) = 0;

protected:
    ~ControlHost() = default;
};

// What the list box's native object tells the core: it is a framed, focusable surface with a
// vertical scroll bar, and the core is the list (its rows, keys, current row, scrolling).
class ListHost : public ControlHost {
public:
    // Paints the part `dirty` of the rows' area (RowArea's size, origin at its top-left).
    virtual void PaintRows(PaintDevice& device, const TRect& dirty) = 0;
    // A mouse button on the rows' area, in its pixels.
    virtual void RowsMouse(MouseAction action, TMouseButton button, TShiftState shift, int x,
                           int y) = 0;
    // The wheel turned over the list: 120 a notch, positive away from the player.
    virtual void Wheel(int delta) = 0;
    // The player moved the scroll bar: this row is to be the first shown.
    virtual void Scrolled(int firstRow) = 0;

protected:
    ~ListHost() = default;
};

// What the push button's native object tells the core.
class ButtonHost : public ControlHost {
public:
    // Pressed as the platform presses a button (the mouse, or its own keys).
    virtual void Clicked() = 0;

protected:
    ~ButtonHost() = default;
};

// ======== what the core asks of a back end ========

// A windowed control's native object.
class ControlPeer {
public:
    ControlPeer() = default;
    ControlPeer(const ControlPeer&) = delete;
    ControlPeer& operator=(const ControlPeer&) = delete;
    ControlPeer(ControlPeer&&) = delete;
    ControlPeer& operator=(ControlPeer&&) = delete;
    virtual ~ControlPeer() = default;

    virtual void SetBounds(const TRect& r) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetFont(const FontFace& font) = 0;
    virtual void SetTabStop(bool tabStop) = 0;
    // Gives it the keys of its window (at once, or when the window is next active).
    virtual void SetFocus() = 0;
    // Whether its window gives it the keys, when that window is active.
    [[nodiscard]] virtual bool Focused() const = 0;
    // What a screen reader calls it, for the platform's own object of the control.
    virtual void SetAccessibleName(const String& name) = 0;
    // The whole control to paint again when the loop is idle; Update paints what waits, at once.
    virtual void Invalidate() = 0;
    virtual void Update() = 0;
    // The native object (a QWidget*, an HWND), made if it is not yet: for the back end's own
    // code that reaches one native object from another, and for the tests' seam.
    [[nodiscard]] virtual void* Handle() = 0;
};

// The list box: a sunken frame around the rows' area, with a vertical scroll bar. The core paints
// the whole of the rows' area.
class ListBoxPeer : public ControlPeer {
public:
    // The scroll bar: `rows` rows of which `visible` fit, `first` shown at the top; no bar while
    // they all fit.
    virtual void SetScrollBar(int rows, int visible, int first) = 0;
    // A part of the rows' area to paint again, in its pixels.
    virtual void InvalidateRows(const TRect& r) = 0;
    // Where the rows are painted in the control (inside its frame, beside its scroll bar).
    [[nodiscard]] virtual TRect RowArea() const = 0;
};

class ButtonPeer : public ControlPeer {
public:
    virtual void SetCaption(const String& caption) = 0;
};

// A window's frame and caption, as the core decides them from the form's settings.
struct FrameStyle {
    enum class Kind : std::uint8_t {
        None,   // no frame and no caption
        Normal, // a frame and a caption
        Dialog, // a dialog's frame
        Tool,   // a tool window's thin frame and small caption
    };
    Kind kind = Kind::Normal;
    bool resizable = true;
    bool closeBox = true; // and the system's menu
    bool minimizeBox = true;
    bool maximizeBox = true;
    bool inTaskBar = true; // a button of its own in the task bar
    bool operator==(const FrameStyle&) const = default;
};

// An entry of a menu bar: a command (its number for WindowHost::MenuChosen), a drop-down of
// entries, or a line between them. "&" marks the access key.
struct MenuEntry {
    String caption;
    int command = 0;
    bool line = false;
    std::vector<MenuEntry> items;
};

// A form's top-level window: its frame and caption, its menu bar and its client surface.
class WindowPeer {
public:
    WindowPeer() = default;
    WindowPeer(const WindowPeer&) = delete;
    WindowPeer& operator=(const WindowPeer&) = delete;
    WindowPeer(WindowPeer&&) = delete;
    WindowPeer& operator=(WindowPeer&&) = delete;
    virtual ~WindowPeer() = default;

    virtual void SetCaption(const String& caption) = 0;
    virtual void SetClientSize(int width, int height) = 0;
    // The screen's pixels per inch where the window is, as the window's own pixels count them:
    // Qt's pixels are those of a 96-dpi screen, which the desktop scales; a window of the
    // Windows game follows its monitor's, unless it leaves the scaling to the system.
    [[nodiscard]] virtual int ScreenDpi() const = 0;
    // Told before the window is first shown: whether the core lays it out at its screen's scale
    // (false: the window knows nothing of scales, and a system that stretches such windows
    // stretches it).
    virtual void SetScaledByLayer(bool scaled) = 0;
    virtual void SetFrame(const FrameStyle& frame) = 0;
    // The window it belongs to (shown above it, and with it), or null.
    virtual void SetOwner(WindowPeer* owner) = 0;
    // Builds the menu bar from its entries; none takes it away.
    virtual void SetMenu(const std::vector<MenuEntry>& entries) = 0;
    virtual void SetIcon(const Bitmap& icon) = 0;
    // Shows the window, at the centre of the screen or with its frame at (left, top).
    virtual void Show(bool centred, int left, int top) = 0;
    virtual void Hide() = 0;
    [[nodiscard]] virtual bool Visible() const = 0;
    // Whether it is the active window, the one the keys go to.
    [[nodiscard]] virtual bool Active() const = 0;
    // Makes it the active window, with or without a window manager (once a modal window or a
    // message box above it has gone).
    virtual void Activate() = 0;
    // Gives the keys to the window itself, none of its windowed controls: a windowless control
    // of the core has the focus.
    virtual void FocusClient() = 0;
    // Shown so that no other window of the program takes input until EndModal.
    virtual void BeginModal(bool centred, int left, int top) = 0;
    // Hidden again, and the window that was active before it is active again.
    virtual void EndModal() = 0;
    // Part of the client surface to paint again; Update paints what waits, at once.
    virtual void Invalidate(const TRect& r) = 0;
    virtual void Update() = 0;
    // What the screen readers are to be told of the window, one of its controls or one of its
    // rows: the platform's accessibility is told at once, if anyone listens.
    virtual void AccessibleEvent(access::Event event, const access::Element& element) = 0;
    // The native window, brought up to date with all it was told: for the back end's own code
    // and for the tests' seam.
    [[nodiscard]] virtual void* Handle() = 0;
};

// What the toolkit draws itself (menus, message boxes, the scroll bar), as the core decides it.
struct Look {
    FontFace font;        // the text of menus and message boxes
    bool classic = true;  // the light, plain look the game's pictures were drawn for
    bool animate = false; // menus that slide or fade open
};

// The toolkit itself, made once by the program's main and handed to the layer.
class WidgetSet {
public:
    WidgetSet() = default;
    WidgetSet(const WidgetSet&) = delete;
    WidgetSet& operator=(const WidgetSet&) = delete;
    WidgetSet(WidgetSet&&) = delete;
    WidgetSet& operator=(WidgetSet&&) = delete;
    virtual ~WidgetSet() = default;

    virtual std::unique_ptr<WindowPeer> CreateWindowPeer(WindowHost& host) = 0;
    virtual std::unique_ptr<ListBoxPeer> CreateListBox(ListHost& host, WindowPeer& parent) = 0;
    virtual std::unique_ptr<ButtonPeer> CreateButton(ButtonHost& host, WindowPeer& parent) = 0;

    // The language of what the toolkit says and draws itself (a scroll bar's menu, the names of
    // actions a screen reader reads), as "fr_FR".
    virtual void SetLanguage(const String& locale) = 0;
    // How the toolkit draws its own parts. The system's own look where it has one to keep
    // (Windows): nothing to do.
    virtual void SetLook(const Look& /*look*/) {}
    // Whether the platform has a font of this face; the core puts a stand-in in place of one it
    // lacks. A system whose own font mapper stands in for faces it lacks has every face.
    [[nodiscard]] virtual bool HasFontFace(const String& name) = 0;

    // The message loop, until Quit.
    virtual void Run() = 0;
    virtual void Quit() = 0;
    // Handles every pending message, then returns.
    virtual void ProcessMessages() = 0;
    // A loop of its own that returns once `ended` is true; Wake makes it look again.
    virtual void RunModal(const std::function<bool()>& ended) = 0;
    virtual void WakeModal() = 0;
    // Runs `call` from the message loop, once what is under way has returned.
    virtual void Post(std::function<void()> call) = 0;

    // A modal box with one OK button; `error` gives it the error sign.
    virtual void ShowMessageBox(const String& title, const String& text, bool error) = 0;

    // A file carried inside the program ("forms/Unit1.dfm", "resources/titre.png").
    virtual std::optional<std::string> Resource(const String& name) = 0;
    // The same file's bytes where the back end holds them for as long as the program runs (the
    // Windows program's own file, mapped), read without a copy; none where it does not.
    virtual std::optional<std::string_view> ResourceView(const String& /*name*/) {
        return std::nullopt;
    }
    // A picture file's pixels; by default, a bitmap file (24 or 32 bits a pixel).
    virtual bool DecodePicture(std::string_view bytes, Bitmap& out);
    // An entry of the program's version block ("FileVersion"...), or "". By default, from the
    // resource "VERSIONINFO" of "Key=Value" lines.
    virtual String VersionValue(const String& key);
    // The program's own file, UTF-8.
    virtual String ExecutablePath() = 0;

    // One line of text: its width and the font's line height.
    virtual TSize TextExtent(const FontFace& font, const String& text) = 0;
    // A caption laid out as a label lays it out (TTextFlag), wrapped at `width` with tfWordBreak.
    virtual TSize TextBlock(const FontFace& font, const String& text, int width,
                            unsigned flags) = 0;
    virtual Rgb SystemColor(SysColor color) = 0;

    // Milliseconds since an arbitrary start, wrapping after 49 days like the original's counter.
    // By default, the standard library's steady clock.
    virtual std::uint32_t TickCount() {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    // Waits, handling nothing. By default, the thread sleeps.
    virtual void Sleep(std::uint32_t milliseconds);
    // Hands a document (the absolute path of a file that exists) to the desktop's program for
    // it, without waiting; `maximised`: its window comes up maximised, where the system lets a
    // program ask for it (the Windows shell does, the Linux desktops' opener does not).
    virtual bool OpenDocument(const String& path, bool maximised) = 0;
    // Hands a link ("mailto:...?subject=...") to the desktop's program for it. False when
    // nothing took it.
    virtual bool OpenLink(const String& link) = 0;
};

// One line of a caption as a label shows it, for a back end that draws and measures text line by
// line itself: "&&" shown as one "&", a single "&" dropped, and `accel` the index in `text` of the
// byte that starts the letter it marks (tfShowAccel), or -1.
struct CaptionLine {
    String text;
    int accel = -1;
    bool operator==(const CaptionLine&) const = default;
};
// A caption laid out as a label lays it out (TTextFlag): its lines, wrapped at `width` in the
// font's pixels with tfWordBreak, as the layer wraps them, measured with the running widget set.
std::vector<CaptionLine> CaptionLines(const FontFace& font, const String& caption, int width,
                                      unsigned flags);

using WidgetSetMaker = std::unique_ptr<WidgetSet> (*)(int& argc, char** argv);

// The widget set of this platform's back end (Qt, Windows, the browser), from the process's
// arguments; each of those back ends defines it, and a program links one. A toolkit that cannot
// start prints one line and ends the process with code 1.
std::unique_ptr<WidgetSet> MakePlatformWidgetSet(int& argc, char** argv);

} // namespace vcl::backend

namespace vcl {

// The program's start, called by its main: the application object is made with the widget set
// `make` gives, `applicationMade` runs if given, then the game's WinMain; what it returns is the
// process's code.
int RunWinMain(int argc, char* argv[], backend::WidgetSetMaker make,
               const std::function<void()>& applicationMade = {});

} // namespace vcl
