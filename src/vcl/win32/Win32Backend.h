// The Windows back end of the form layer, on the Windows API itself: a window class for the
// forms, the system's list box and push button, GDI behind the canvas. Only the sources of this
// folder include it (and the Windows seam of the tests).
#pragma once

#include "Backend.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vcl::win32 {

// The system's form of a colour.
constexpr COLORREF ToColorRef(Rgb color) {
    return RGB(color.r, color.g, color.b);
}

// The screen's pixels per inch: the system's (its primary monitor's), a window's monitor's (96
// for a window that knows nothing of scales, which the system stretches).
UINT SystemDpi();
UINT WindowDpi(HWND hwnd);
// A window's frame and a system metric for a screen of that scale.
void AdjustForDpi(RECT& r, DWORD style, bool menu, DWORD exStyle, UINT dpi);
int MetricForDpi(int index, UINT dpi);
// While it lives, the windows the thread makes know nothing of scales (with `unaware`), so that
// the system stretches them as it does a program of the original's age.
class DpiContext {
public:
    explicit DpiContext(bool unaware);
    ~DpiContext();
    DpiContext(const DpiContext&) = delete;
    DpiContext& operator=(const DpiContext&) = delete;
    DpiContext(DpiContext&&) = delete;
    DpiContext& operator=(DpiContext&&) = delete;

private:
    void* former_ = nullptr;
};

// Text stays UTF-8 in the program; the system takes UTF-16.
std::wstring Wide(std::string_view utf8);
String Utf8(std::wstring_view wide);

// The fonts that paints and measures select, made once each.
HFONT FontOf(const FontFace& font);
TShiftState KeyShift();
// What a message of a mouse button reports, in the window's client area; nothing for another
// message. A press captures the mouse for the window until its release.
struct MouseMessage {
    MouseAction action;
    TMouseButton button;
    TShiftState shift;
    int x;
    int y;
};
std::optional<MouseMessage> MouseOf(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// The layer's own message: lParam is a std::function<void()>* to run.
inline constexpr UINT WM_LAYER_CALL = WM_APP + 1;

// The class names of the layer's windows: a form's, its list boxes', and the application's own
// hidden one.
inline constexpr const wchar_t* FormClass = L"TFormWindow";
inline constexpr const wchar_t* ListClass = L"TListBoxWindow";
inline constexpr const wchar_t* AppClass = L"TApplicationWindow";

// The canvas's drawings on a device context.
class DcDevice : public backend::PaintDevice {
public:
    explicit DcDevice(HDC dc) : dc_(dc) {}

    [[nodiscard]] double PixelRatio() const override { return 1.0; }
    void BeginPart(const TRect& bounds) override;
    void EndPart() override;
    void FillRect(const TRect& r, Rgb color) override;
    void SetTextBackground(bool opaque, Rgb color) override;
    void TextAt(int x, int y, const String& text, const FontFace& font, Rgb color) override;
    void TextRect(const TRect& r, const String& text, const FontFace& font, Rgb color,
                  unsigned flags) override;
    void Ellipse(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                 int penWidth) override;
    void Rectangle(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                   int penWidth) override;
    void DrawFocusRect(const TRect& r) override;
    void DrawBitmap(int x, int y, const Bitmap& bitmap) override;

private:
    // Selects a pen and a brush for a figure; the former ones come back when it goes.
    class Tools;
    HDC dc_;
    int saved_ = 0;
};

// DrawText's flags for a label's text (TTextFlag).
UINT LabelFlags(unsigned flags);

class Window;

// A windowed control's native window, a child of its form's window.
class ChildPeer {
public:
    virtual ~ChildPeer() = default;
    ChildPeer() = default;
    ChildPeer(const ChildPeer&) = delete;
    ChildPeer& operator=(const ChildPeer&) = delete;
    ChildPeer(ChildPeer&&) = delete;
    ChildPeer& operator=(ChildPeer&&) = delete;
    // Makes the control's system window, its form's being there.
    virtual void MakeWindow() = 0;
    // The control's system window, or null while it is not made.
    [[nodiscard]] virtual HWND Created() const = 0;
    // What the form's window passes on: a command of the child (BN_CLICKED...).
    virtual void Command(WORD /*code*/) {}
    // The peer that stands behind a child window of a form.
    static ChildPeer* Of(HWND child);
};

// Paints a window's invalid part through a bitmap, so that nothing flickers: `paint` draws on a
// device whose origin is the window's client area's.
void PaintBuffered(HWND hwnd,
                   const std::function<void(backend::PaintDevice&, const TRect&)>& paint);

// A form's top-level window: its frame and caption, its menu, its client area painted by the
// form, its hints.
class Window : public backend::WindowPeer {
public:
    explicit Window(backend::WindowHost& host);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    Window(Window&&) = delete;
    Window& operator=(Window&&) = delete;

    void SetCaption(const String& caption) override;
    void SetClientSize(int width, int height) override;
    [[nodiscard]] int ScreenDpi() const override;
    void SetScaledByLayer(bool scaled) override { scaled_ = scaled; }
    void SetFrame(const backend::FrameStyle& frame) override;
    void SetOwner(backend::WindowPeer* owner) override;
    void SetMenu(const std::vector<backend::MenuEntry>& entries) override;
    void SetIcon(const Bitmap& icon) override;
    void Show(bool centred, int left, int top) override;
    void Hide() override;
    [[nodiscard]] bool Visible() const override;
    void BeginModal(bool centred, int left, int top) override;
    void EndModal() override;
    void Invalidate(const TRect& r) override;
    void Update() override;
    [[nodiscard]] bool Active() const override;
    void Activate() override;
    void FocusClient() override;
    void AccessibleEvent(access::Event event, const access::Element& element) override;
    [[nodiscard]] void* Handle() override {
        Realise();
        return hwnd_;
    }

    // The system's window, made if it is not yet.
    [[nodiscard]] HWND Hwnd() {
        HandleNeeded();
        return hwnd_;
    }
    [[nodiscard]] backend::WindowHost& Host() const { return host_; }
    // The tooltip of the window's hints, made the first time the mouse comes over the window.
    [[nodiscard]] HWND Tips() {
        MakeTips();
        return tips_;
    }
    // The next identifier of a child window.
    int NextChildId() { return nextChild_++; }
    // Whether the window knows nothing of the screen's scale (a window the layer does not scale),
    // which the system stretches: its controls are made the same way.
    [[nodiscard]] bool Unaware() const { return !scaled_; }
    // The system's window, or null while it is not made; the windowed controls that wait for it
    // to be, made with it in the order they came.
    [[nodiscard]] HWND Created() const { return hwnd_; }
    void Wait(ChildPeer& child) { waiting_.push_back(&child); }
    void Forget(ChildPeer& child) { std::erase(waiting_, &child); }
    // The window that stands for a form's window.
    static Window* Of(HWND hwnd);
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

private:
    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam);
    void Paint();
    void MakeTips();
    // The hint's tool follows the control under the mouse: its place and its text.
    void TrackHint(int x, int y);
    void Resize();
    void HandleNeeded();
    // What a window is told while it is hidden waits until it is shown (Pending).
    void Change(unsigned what);
    void Realise();
    void Place(bool centred, int left, int top);
    // Where a window of this size is shown: at the centre of the work area, or at (left, top).
    [[nodiscard]] POINT Placement(bool centred, int left, int top, int width, int height) const;
    [[nodiscard]] DWORD Style() const;
    [[nodiscard]] DWORD ExStyle() const;

    backend::WindowHost& host_;
    HWND hwnd_ = nullptr;
    POINT createAt_{}; // where the system's window is made
    HWND tips_ = nullptr;
    HMENU menu_ = nullptr;
    HICON icon_ = nullptr;
    Bitmap iconImage_;
    String caption_;
    // What a hidden window was told and has not done yet: its frame, size, menu and icon are
    // given to the system's window once, when it is shown or its handle is asked for, and the
    // system's window itself is made only then, or for its first windowed control that must
    // be made at once. A form is told its frame, size and menu several times while its
    // description is read, the about window stays hidden until it is opened, and under Wine
    // each top-level window made or reframed costs round trips to the X server: most of the
    // game's own start-up, before this.
    enum Pending : unsigned {
        pendingFrame = 1U,
        pendingSize = 2U,
        pendingMenu = 4U,
        pendingIcon = 8U
    };
    unsigned pending_ = 0;
    TRect hintArea_{};
    std::wstring hintText_;
    std::vector<ChildPeer*> waiting_;
    backend::FrameStyle frame_;
    Window* owner_ = nullptr;
    bool scaled_ = true;
    int clientW_ = 0;
    int clientH_ = 0;
    UINT dpi_ = 0; // the screen's, once the window is made or told of another
    int nextChild_ = 100;
    HWND focus_ = nullptr;       // the child that had the focus when the window left
    std::vector<HWND> disabled_; // the windows a modal showing took input from
};

std::unique_ptr<backend::ListBoxPeer> MakeListBox(backend::ListHost& host,
                                                  backend::WindowPeer& parent);
std::unique_ptr<backend::ButtonPeer> MakeButton(backend::ButtonHost& host,
                                                backend::WindowPeer& parent);
// The window procedure of the list boxes' class.
LRESULT CALLBACK ListProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// ---- screen readers: the accessibility model through MSAA (Win32Accessible.cpp) ----

// The answer to WM_GETOBJECT of a form's window or of a windowed control's: the client area's
// object, made when first asked for; 0 for what the system answers itself.
LRESULT ServeAccessibleObject(HWND hwnd, WPARAM wparam, LPARAM lparam);
// A windowed control's new window answers WM_GETOBJECT too (its procedure is wrapped), and its
// object goes with it.
void ServeAccessibility(HWND child);
// A window goes (a form's or a windowed control's): its object, if one was made, is disconnected
// from the screen readers.
void DisconnectAccessible(HWND hwnd);
// What the model tells of a form's window, raised as WinEvents once its system window is made.
void TellScreenReaders(Window& window, access::Event event, const access::Element& e);

} // namespace vcl::win32
