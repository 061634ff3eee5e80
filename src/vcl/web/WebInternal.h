// The web back end's own objects: the calls it makes into the page (web-library.js), the one
// loop every wait of the program goes through, the windows, the list box, the button, the
// canvas's paint device and the page's mirror of what a screen reader finds.
#pragma once

#include "WebBackend.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// ---- the page's side (web-library.js) ----
extern "C" {
void web_start();
int web_wait(int* event); // the one wait: the only call that suspends the program
int web_poll(int* event);
void web_timer(int milliseconds, int id);
void web_frame(int id);
void web_turn(int id);
void web_ended();
void web_language(const char* locale);
void web_look(const char* face, int height);
double web_ratio();
// The files the page fetched for the program (its pictures) and has not handed it yet: their
// number; the first one's name (written into `name`, `capacity` bytes at most) and size; its bytes
// copied to `bytes`, after which the page lets it go.
int web_page_files();
int web_page_file(char* name, int capacity);
void web_page_file_take(char* bytes);
int web_page_width();
double web_now();

void web_window_new(int id);
void web_window_delete(int id);
void web_window_caption(int id, const char* text);
void web_window_client(int id, int width, int height, double ratio);
void web_window_frame(int id, int kind, int closeBox);
void web_menu_clear(int id);
void web_menu_entry(int id, int depth, const char* caption, int command, int line, int opens);
void web_window_show(int id, int centred, int left, int top, int modal);
void web_window_hide(int id);
int web_window_active(int id);
void web_window_activate(int id);
void web_window_pointer(int id, int hand, const char* hint);

void web_paint_begin(int canvas, int left, int top, int right, int bottom);
void web_paint_end(int canvas);
void web_part_begin(int canvas, int left, int top, int right, int bottom);
void web_fill(int canvas, int left, int top, int right, int bottom, int rgb);
void web_text(int canvas, int x, int y, const char* text, const char* face, double px, int style,
              int rgb, int ascent, int accel);
double web_measure(const char* text, const char* face, int px, int style);
void web_font_metrics(const char* face, int px, int style, double* out);
void web_figure(int canvas, int round, int left, int top, int right, int bottom, int fill, int pen,
                int width);
void web_focus_rect(int canvas, int left, int top, int right, int bottom);
int web_bitmap_new(const std::uint8_t* rgba, int width, int height);
void web_bitmap_delete(int id);
void web_bitmap_draw(int canvas, int id, int x, int y);

void web_list_new(int id, int window);
void web_button_new(int id, int window);
void web_control_delete(int id);
void web_control_bounds(int id, int left, int top, int right, int bottom);
void web_control_visible(int id, int visible);
void web_control_font(int id, const char* face, int px, int style);
void web_control_focused(int id, int focused);
void web_button_caption(int id, const char* caption);
void web_list_bar(int id, int rows, int visible, int first, int frame);
void web_list_area(int id, int* out);

void web_box_show(int id, const char* title, const char* text, int error);
void web_box_close(int id);
void web_open(const char* target, int tab);

void web_reader_window(int id, int role, const char* name, const char* description, int flags);
void web_reader_node(int id, int key, int peer, int order, int role, const char* name,
                     const char* description, int flags, int left, int top, int right, int bottom);
void web_reader_remove(int id, int key);
void web_reader_arrange(int id);
void web_reader_rows(int id, int from, int count, const char* names, int current, int pitch);
void web_reader_focus(int id, int key, int row);
void web_reader_say(int id, const char* text);
}

namespace vcl::web {

// What the page tells the program, as web-library.js numbers it (Web.kinds).
enum class Kind : int {
    Pointer = 1,   // target: a window's surface or a list; a: 0 down, 1 double, 2 up; b: button;
                   // c: shift; d, e: where, in the window's pixels of the target
    Wheel = 2,     // target: a list; a: 120 a notch, away from the player
    Key = 3,       // target: a window; a: the key; b: shift
    Menu = 4,      // target: a window; a: the command
    Close = 5,     // target: a window: its close box
    Clicked = 6,   // target: a button
    Scrolled = 7,  // target: a list; a: the first row
    Focus = 8,     // target: a control the browser gave the keys to
    Hover = 9,     // target: a window; a, b: where the pointer rests
    Scale = 10,    // the screen's scale or the page's width changed
    Timer = 11,    // a: its number
    Frame = 12,    // a: its number
    Turn = 13,     // a: its number
    Answered = 14, // target: a message box
    Action = 15,   // target: a window; a: an element's key (a list's, negated, with b its row)
    Activate = 16, // target: a window that has the keys now
};

// A pointer event's action and button, as the page numbers them (Kind::Pointer's a and b).
inline MouseAction ActionOf(int action) {
    return action == 0   ? MouseAction::Down
           : action == 1 ? MouseAction::DoubleClick
                         : MouseAction::Up;
}
inline TMouseButton ButtonOf(int button) {
    return button == 1 ? mbRight : button == 2 ? mbMiddle : mbLeft;
}

struct Event {
    Kind kind{};
    int target = 0;
    std::array<int, 6> v{};
};

class WebWindow;
class WebControl;
class WebWidgetSet;

// The widget set of the running program.
WebWidgetSet& Set();

// The screen's pixels per CSS pixel.
[[nodiscard]] double PageRatio();

// What a font measures on the page, cached: its line's ascent and height, and the widths of texts.
struct FontMetrics {
    int ascent = 0;
    int height = 0;
};
[[nodiscard]] FontMetrics MetricsOf(const FontFace& font);
[[nodiscard]] int TextWidth(const FontFace& font, const String& text);
// The CSS family the page draws a face in, its size in pixels and its style bits (the page's).
[[nodiscard]] int PixelSize(const FontFace& font);
[[nodiscard]] int StyleBits(const FontFace& font);
[[nodiscard]] int RgbValue(Rgb color);

// The canvas's drawings: a window's surface or a list's rows, the paint's coordinates those of
// the window's pixels.
class CanvasDevice : public backend::PaintDevice {
public:
    // `dpi`: the screen's pixels per inch the layer scaled the window's design to, the fonts it
    // hands over with it.
    CanvasDevice(int canvas, double ratio, int dpi) : canvas_(canvas), ratio_(ratio), dpi_(dpi) {}

    [[nodiscard]] double PixelRatio() const override { return ratio_; }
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
    void Line(int x, int y, const String& text, int accel, const FontFace& font, Rgb color);
    [[nodiscard]] double DrawnSize(const FontFace& font) const;

    int canvas_;
    double ratio_;
    int dpi_;
    bool opaque_ = false;
    Rgb background_{};
};

// What a screen reader finds in a window, mirrored in the page's elements (ARIA): told only what
// changed since the last time.
class WebReader {
public:
    explicit WebReader(WebWindow& window) : window_(window) {}
    // Brings the page's elements up to date with the core's model.
    void Sync();
    // The list's rows are about to go: taken from the page while the model still has them.
    void RowsRemoving(const access::Element& list);
    // The list's rows went: told again from the first.
    void RowsCleared(const access::Element& list);
    // The element a key of the page stands for, or an empty one.
    [[nodiscard]] access::Element ElementOf(int key, int row) const;

private:
    struct Node {
        int order = -1;
        int role = -1;
        String name;
        String description;
        int flags = -1;
        TRect bounds{};
        int peer = 0;
        bool operator==(const Node&) const = default;
    };
    struct Rows {
        int count = 0;
        int current = -2;
        int pitch = 0;
    };
    int KeyOf(const TControl* control);
    void SyncRows(int key, const access::Element& list);

    WebWindow& window_;
    std::map<const TControl*, int> keys_;
    std::map<int, Node> nodes_;
    std::map<int, Rows> rows_;
    Node root_;
    std::pair<int, int> focus_{-1, -2};
};

// What every windowed control does on the page: its place, showing, font and focus.
class WebControl {
public:
    WebControl(WebWindow& window, backend::ControlHost& host);
    virtual ~WebControl();
    WebControl(const WebControl&) = delete;
    WebControl& operator=(const WebControl&) = delete;
    WebControl(WebControl&&) = delete;
    WebControl& operator=(WebControl&&) = delete;

    [[nodiscard]] int Id() const { return id_; }
    [[nodiscard]] WebWindow& Window() const { return window_; }
    [[nodiscard]] backend::ControlHost& Host() const { return host_; }
    // Takes the window's keys (the window's focus moves to it).
    void Focus();
    virtual void OnEvent(const Event& e) = 0;
    // What of the window's canvas it waits to have painted, and takes, in the window's pixels.
    virtual TRect TakeDirty() { return {}; }
    // Paints its part of the window's canvas (a list's frame and rows) within `part`.
    virtual void PaintOn(CanvasDevice& /*device*/, const TRect& /*part*/) {}
    // The window's scale changed: placed again.
    virtual void Relayout() { Place(); }
    void Place() const;

    TRect bounds{};
    bool visible = false;
    bool tabStop = false;
    FontFace font;

private:
    WebWindow& window_;
    backend::ControlHost& host_;
    int id_;
};

class WebWindow : public backend::WindowPeer {
public:
    WebWindow(WebWidgetSet& set, backend::WindowHost& host);
    ~WebWindow() override;
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;
    WebWindow(WebWindow&&) = delete;
    WebWindow& operator=(WebWindow&&) = delete;

    void SetCaption(const String& caption) override;
    void SetClientSize(int width, int height) override;
    [[nodiscard]] int ScreenDpi() const override;
    void SetScaledByLayer(bool scaled) override;
    void SetFrame(const backend::FrameStyle& frame) override;
    void SetOwner(backend::WindowPeer* owner) override { owner_ = owner; }
    void SetMenu(const std::vector<backend::MenuEntry>& entries) override;
    void SetIcon(const Bitmap& icon) override { hasIcon_ = !icon.Empty(); }
    void Show(bool centred, int left, int top) override;
    void Hide() override;
    [[nodiscard]] bool Visible() const override { return visible_; }
    [[nodiscard]] bool Active() const override;
    void Activate() override;
    void FocusClient() override;
    void BeginModal(bool centred, int left, int top) override;
    void EndModal() override;
    void Invalidate(const TRect& r) override;
    void Update() override;
    void AccessibleEvent(access::Event event, const access::Element& element) override;
    [[nodiscard]] void* Handle() override { return this; }

    [[nodiscard]] int Id() const { return id_; }
    [[nodiscard]] backend::WindowHost& Host() const { return host_; }
    // The screen's pixels to one of the window's: 1 when the layer lays it out at the screen's
    // scale, the page's ratio (and fit) when it does not.
    [[nodiscard]] double Ratio() const;
    [[nodiscard]] bool Modal() const { return modal_; }
    void OnEvent(const Event& e);
    // Paints what waits to be painted, the surface then the lists; true when anything was.
    bool PaintPending();
    // The screen's scale or the page's width changed: told to the core, which lays it out again.
    void ScaleChanged();
    [[nodiscard]] WindowState State() const;
    [[nodiscard]] const std::vector<backend::MenuEntry>& Menu() const { return menu_; }
    [[nodiscard]] WebReader& Reader() { return reader_; }

    std::vector<WebControl*> controls; // in the order they were made
    WebControl* focused = nullptr;     // the control the window gives the keys to

private:
    // How much the page is narrower than the window at its design size: at most 1.
    [[nodiscard]] double Fit() const;
    void Hover(int x, int y);
    void Show(bool centred, int left, int top, bool modal);

    WebWidgetSet& set_;
    backend::WindowHost& host_;
    int id_;
    String caption_;
    TSize client_{};
    backend::FrameStyle frame_{};
    std::vector<backend::MenuEntry> menu_;
    bool scaled_ = true;
    bool visible_ = false;
    bool modal_ = false;
    bool hasIcon_ = false;
    backend::WindowPeer* owner_ = nullptr;
    TRect dirty_{};
    double fit_ = 1;
    double designWidth_ = 0; // the client area's width at the design's size, in CSS pixels
    int hand_ = -1;
    String hint_;
    WebReader reader_;
};

class WebList : public backend::ListBoxPeer, public WebControl {
public:
    WebList(WebWindow& window, backend::ListHost& host);

    void SetBounds(const TRect& r) override;
    void SetVisible(bool v) override;
    void SetFont(const FontFace& f) override { font = f; }
    void SetTabStop(bool t) override { tabStop = t; }
    void SetFocus() override { Focus(); }
    [[nodiscard]] bool Focused() const override;
    void SetAccessibleName(const String& /*name*/) override {}
    void Invalidate() override;
    void Update() override;
    [[nodiscard]] void* Handle() override { return static_cast<WebControl*>(this); }
    void SetScrollBar(int rows, int visible, int first) override;
    void InvalidateRows(const TRect& r) override;
    [[nodiscard]] TRect RowArea() const override { return area_; }

    void OnEvent(const Event& e) override;
    TRect TakeDirty() override;
    void PaintOn(CanvasDevice& device, const TRect& part) override;
    void Relayout() override;

private:
    // The frame's width in the window's pixels: two of the page's, as the desktops draw it.
    [[nodiscard]] int Frame() const;
    // The page told of the rows and the frame, and the rows' area read back as it placed it; all
    // of it to paint again when it changed.
    void Tell();

    backend::ListHost& list_;
    TRect area_{};
    TRect dirty_{}; // in the rows' area's pixels
    std::array<int, 3> bar_{};
};

class WebButton : public backend::ButtonPeer, public WebControl {
public:
    WebButton(WebWindow& window, backend::ButtonHost& host);

    void SetBounds(const TRect& r) override;
    void SetVisible(bool v) override;
    void SetFont(const FontFace& f) override;
    void SetTabStop(bool t) override { tabStop = t; }
    void SetFocus() override { Focus(); }
    [[nodiscard]] bool Focused() const override;
    void SetAccessibleName(const String& /*name*/) override {}
    void Invalidate() override {}
    void Update() override {}
    [[nodiscard]] void* Handle() override { return static_cast<WebControl*>(this); }
    void SetCaption(const String& caption) override;

    void OnEvent(const Event& e) override;

private:
    backend::ButtonHost& button_;
};

class WebWidgetSet : public backend::WidgetSet {
public:
    WebWidgetSet();
    ~WebWidgetSet() override;
    WebWidgetSet(const WebWidgetSet&) = delete;
    WebWidgetSet& operator=(const WebWidgetSet&) = delete;
    WebWidgetSet(WebWidgetSet&&) = delete;
    WebWidgetSet& operator=(WebWidgetSet&&) = delete;

    std::unique_ptr<backend::WindowPeer> CreateWindowPeer(backend::WindowHost& host) override;
    std::unique_ptr<backend::ListBoxPeer> CreateListBox(backend::ListHost& host,
                                                        backend::WindowPeer& parent) override;
    std::unique_ptr<backend::ButtonPeer> CreateButton(backend::ButtonHost& host,
                                                      backend::WindowPeer& parent) override;
    void SetLanguage(const String& locale) override;
    void SetLook(const backend::Look& look) override;
    bool HasFontFace(const String& name) override;

    void Run() override;
    void Quit() override { quit_ = true; }
    void ProcessMessages() override;
    void RunModal(const std::function<bool()>& ended) override;
    void WakeModal() override {}
    void Post(std::function<void()> call) override { posted_.push_back(std::move(call)); }
    void ShowMessageBox(const String& title, const String& text, bool error) override;

    std::optional<std::string> Resource(const String& name) override;
    std::optional<std::string_view> ResourceView(const String& name) override;
    String ExecutablePath() override { return "/folvane"; }
    TSize TextExtent(const FontFace& font, const String& text) override;
    TSize TextBlock(const FontFace& font, const String& text, int width, unsigned flags) override;
    Rgb SystemColor(SysColor color) override;
    std::uint32_t TickCount() override;
    void Sleep(std::uint32_t milliseconds) override;
    bool OpenDocument(const String& path, bool maximised) override;
    bool OpenLink(const String& link) override;

    // ---- the back end's own ----
    int NewId() { return ++ids_; }
    void Register(int id, WebWindow* window) { windows_[id] = window; }
    void Register(int id, WebControl* control) { controls_[id] = control; }
    void Unregister(int id);
    [[nodiscard]] WebWindow* WindowWithId(int id) const;
    [[nodiscard]] const std::map<int, WebWindow*>& Windows() const { return windows_; }
    // Whether input to the window is held off: a message box is up, or another window is modal.
    [[nodiscard]] bool Blocked(const WebWindow& window) const;
    [[nodiscard]] const std::vector<int>& Boxes() const { return boxes_; }
    // Waits for the next frame, what was painted then on the screen.
    void WaitForFrame();
    // Everything that waits to be painted, painted, and the screen readers' view brought up to
    // date.
    void Settle();
    void Handled(); // the events the page delivered so far, handled, and what they posted run
    int After(int milliseconds, std::function<void()> call, bool repeat);
    void Cancel(int timer) { timers_.erase(timer); }
    std::vector<PaintWatch*> watches;
    std::vector<WebWindow*> modals; // the windows shown modally, the newest last

private:
    [[nodiscard]] static Event Wait();
    static bool Poll(Event& e);
    // Waits for an event of the program's own, keeping the others for its loops.
    void WaitFor(Kind kind, int id);
    // One turn of a loop: a posted call, else an event (waited for when `wait`); false when
    // there was nothing.
    bool Step(bool wait);
    void Dispatch(const Event& e);

    std::deque<Event> held_;
    std::deque<std::function<void()>> posted_;
    std::map<int, WebWindow*> windows_;
    std::map<int, WebControl*> controls_;
    struct Timer {
        int milliseconds;
        std::function<void()> call;
        bool repeat;
    };
    std::map<int, Timer> timers_;
    std::vector<int> boxes_;
    std::set<int> answered_;
    int ids_ = 0;
    bool quit_ = false;
};

} // namespace vcl::web
