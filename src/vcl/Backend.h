// What a back end gives the form layer: the native windows, the two windowed controls, the paint
// device, the message loop, message boxes, resources and the few system services. One back end is
// built into the program (src/vcl/qt, src/vcl/win32, or src/vcl/null for the layer's own tests),
// chosen when the build is configured; the rest of the layer, the forms and the rules see only
// this header.
//
// A back end makes native calls and nothing else: what a control does with a key or a click,
// which control the mouse is on, what a hint says, is decided by the layer. Windowless controls
// (labels, pictures, shapes, bevels, the relief label) have no native object: the layer paints
// them through the paint device onto their window's surface, and finds the one under the mouse
// itself. A back end supplies the surface, not each control.
//
// Colours cross this contract as Rgb, text as UTF-8, coordinates in the pixels of the window's
// client area.
#pragma once

#include "Accessibility.h"
#include "Forms.h"
#include "Graphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vcl::backend {

// The drawing of one paint under way. Coordinates are those of the control being painted.
class PaintDevice {
public:
    PaintDevice() = default;
    PaintDevice(const PaintDevice&) = delete;
    PaintDevice& operator=(const PaintDevice&) = delete;
    PaintDevice(PaintDevice&&) = delete;
    PaintDevice& operator=(PaintDevice&&) = delete;
    virtual ~PaintDevice() = default;

    // How many of the screen's pixels one pixel of the paint covers (a desktop scaled 200 %
    // under Qt: 2); 1 where the layer itself scales the window (Windows).
    [[nodiscard]] virtual double PixelRatio() const = 0;

    // A windowless control's turn: origin at `bounds`' top-left, drawing kept inside it (and
    // inside the part of the surface being painted). Calls do not nest.
    virtual void BeginControl(const TRect& bounds) = 0;
    virtual void EndControl() = 0;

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
    virtual void SetFocus() = 0;
    [[nodiscard]] virtual bool Focused() const = 0;
    virtual void Invalidate() = 0;
    // Paints at once what waits to be painted.
    virtual void Update() = 0;
    // The native object (a QWidget*, an HWND), made if it is not yet: for the back end's own
    // code that reaches one native object from another, and for the tests' seam.
    [[nodiscard]] virtual void* Handle() = 0;
};

class ListBoxPeer : public ControlPeer {
public:
    virtual void SetItemHeight(int height) = 0;
    // The colour below the last row.
    virtual void SetColor(Rgb color) = 0;
    // The list's rows changed: one added at the end, or all of them removed.
    virtual void RowAdded(int index) = 0;
    virtual void RowsCleared() = 0;
    [[nodiscard]] virtual int TopIndex() const = 0;
    virtual void SetTopIndex(int index) = 0;
    [[nodiscard]] virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int index) = 0;
    // Where the rows are painted in the control (inside its frame, beside its scroll bar).
    [[nodiscard]] virtual TRect RowArea() const = 0;
};

class ButtonPeer : public ControlPeer {
public:
    virtual void SetCaption(const String& caption) = 0;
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
    // Windows game follows its monitor's.
    [[nodiscard]] virtual int ScreenDpi() const = 0;
    // Frame and caption buttons from the form's border style and icons.
    virtual void SetFrame(TFormBorderStyle borderStyle, TBorderIcons borderIcons) = 0;
    // Builds the menu bar from the menu's items; null takes it away.
    virtual void SetMenu(TMainMenu* menu) = 0;
    virtual void SetIcon(const Bitmap& icon) = 0;
    // Shows the window, at the centre of the screen or with its frame at (left, top).
    virtual void Show(bool centred, int left, int top) = 0;
    virtual void Hide() = 0;
    [[nodiscard]] virtual bool Visible() const = 0;
    // Whether it is the active window, the one the keys go to.
    [[nodiscard]] virtual bool Active() const = 0;
    // Shown so that no other window of the program takes input until EndModal.
    virtual void BeginModal(bool centred, int left, int top) = 0;
    // Hidden again, and the window that was active before it is active again.
    virtual void EndModal() = 0;
    // Part of the client surface to paint again; Update paints what waits, at once.
    virtual void Invalidate(const TRect& r) = 0;
    virtual void Update() = 0;
    // What the screen readers are to be told of the window, one of its controls or one of its
    // rows (Accessibility.h): the platform's accessibility is told at once, if anyone listens.
    virtual void AccessibleEvent(access::Event event, const access::Element& element) = 0;
    // The native window, brought up to date with all it was told: for the back end's own code
    // and for the tests' seam.
    [[nodiscard]] virtual void* Handle() = 0;
};

// The toolkit itself, made once by the application object.
class WidgetSet {
public:
    WidgetSet() = default;
    WidgetSet(const WidgetSet&) = delete;
    WidgetSet& operator=(const WidgetSet&) = delete;
    WidgetSet(WidgetSet&&) = delete;
    WidgetSet& operator=(WidgetSet&&) = delete;
    virtual ~WidgetSet() = default;

    virtual std::unique_ptr<WindowPeer> CreateWindowPeer(TForm& form) = 0;
    virtual std::unique_ptr<ListBoxPeer> CreateListBox(TListBox& list, WindowPeer& parent) = 0;
    virtual std::unique_ptr<ButtonPeer> CreateButton(TButton& button, WindowPeer& parent) = 0;

    // The language of what the toolkit says and draws itself (a scroll bar's menu, the names of
    // actions a screen reader reads), as "fr_FR".
    virtual void SetLanguage(const String& locale) = 0;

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
    virtual bool DecodePicture(const std::string& bytes, Bitmap& out) = 0;
    // An entry of the program's version block ("FileVersion"...), or "".
    virtual String VersionValue(const String& key) = 0;
    // The program's own file, UTF-8.
    virtual String ExecutablePath() = 0;

    // One line of text: its width and the font's line height.
    virtual TSize TextExtent(const FontFace& font, const String& text) = 0;
    // A caption laid out as a label lays it out (TTextFlag), wrapped at `width` with tfWordBreak.
    virtual TSize TextBlock(const FontFace& font, const String& text, int width,
                            unsigned flags) = 0;
    virtual Rgb SystemColor(SystemColorIndex index) = 0;

    virtual std::uint32_t TickCount() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    // Hands a document (the absolute path of a file) or a link ("mailto:...", told apart by
    // IsLink) to the desktop's program for it, without waiting. `show` (SW_SHOWNORMAL,
    // SW_SHOWMAXIMIZED) is how that program's window comes up where the system lets a program
    // ask for it: the Windows shell does, the Linux desktops' opener does not. False when
    // nothing took it.
    virtual bool Open(const String& target, int show) = 0;
};

// Each back end defines this: the toolkit for this process, from its arguments. A toolkit that
// cannot start prints one line and ends the process with code 1.
std::unique_ptr<WidgetSet> MakeWidgetSet(int& argc, char** argv);

// The widget set of the running application; throws when there is none.
WidgetSet& Current();

} // namespace vcl::backend
