// The back end that shows nothing (see NullBackend.h): a small window system in memory.
#include "NullBackend.h"

#include "NullPaint.h"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>
#include <utility>

namespace vcl::null {

namespace {

// Keeps windows, their pixels and their controls in memory, and lets a caller play the part of the
// user. The free functions at the end find a handle among the live windows or controls, pass input
// to its host and read back what came of it. Windows enter themselves in one shared State when
// made and leave it when destroyed; controls do the same in their window. Invalidating just
// gathers a rectangle, and painting follows on an update, at the end of Run or ProcessMessages, or
// when Shown asks for it. The loops have no outside source of input: they run what was posted, in
// order.
class NullWindow;
class NullControl;

// The state shared by all windows, controls and free functions here. Its pointers own nothing: the
// destructors of windows, controls and watches take them out again, so an entry found here is a
// live object.
struct State {
    std::map<String, std::string, std::less<>> resources;
    std::vector<ShownMessage> messages;
    std::vector<String> opened;
    std::vector<ReaderEvent> events;
    String language;
    std::function<void(const ShownMessage&)> whileShown;
    std::deque<std::function<void()>> posted;
    std::vector<NullWindow*> windows; // in the order they were made
    // Its last entry is the one window that still takes input while the list is not empty; see
    // Blocked.
    std::vector<NullWindow*> modal;   // the modal windows shown, the newest last
    std::vector<PaintWatch*> watches;
    NullWindow* active = nullptr;
    NullControl* focused = nullptr;
    // Read once by each window as it is made; a later change does not reach windows that exist.
    int dpi = 96;
    int boxes = 0;   // message boxes up
    // Counts the calls, so a picture that fails to decode counts too.
    int decoded = 0; // pictures decoded so far
};

// Made at the first call, so it is there whichever function of the back end is used first.
State& The() {
    static State state;
    return state;
}

// What every windowed control does here: it keeps its place, its settings and whether it has
// the focus, and lies in its window's pixels.
class NullControl {
public:
    // The window must outlive the control: the destructor still reaches into it. The control's
    // address is its identity in the window's list, which is why it can be neither copied nor
    // moved.
    NullControl(NullWindow& window, backend::ControlHost& host);
    virtual ~NullControl();
    NullControl(const NullControl&) = delete;
    NullControl& operator=(const NullControl&) = delete;
    NullControl(NullControl&&) = delete;
    NullControl& operator=(NullControl&&) = delete;

    [[nodiscard]] NullWindow& Window() const { return window_; }
    void Focus();
    // Paints its part of the window.
    virtual void PaintOn(MemoryDevice& device, const TRect& part) = 0;
    // The place is counted from the control's own top left corner. On a release it may lie outside
    // the control, even below zero.
    virtual void Mouse(MouseAction action, TMouseButton button, TShiftState shift, int x,
                       int y) = 0;
    virtual void Wheel(int /*delta*/) {}
    // Adds what is special to the kind of control; ControlStateOf has filled in the common part
    // before.
    virtual void Fill(ControlState& state) const = 0;
    void Changed() const;

    // In the window's client pixels, as are the rectangles given to the window's Invalidate.
    TRect bounds{};
    bool visible = false;
    bool tabStop = false;
    String accessibleName;
    backend::ControlHost& host;

private:
    NullWindow& window_;
};

class NullWindow : public backend::WindowPeer {
public:
    explicit NullWindow(backend::WindowHost& host) : host_(host), dpi_(The().dpi) {
        The().windows.push_back(this);
    }
    // Leaves both lists before another window is activated, so that nothing called from there can
    // still find this one.
    ~NullWindow() override {
        std::erase(The().windows, this);
        std::erase(The().modal, this);
        if (The().active == this) {
            ActivateAnother();
        }
    }
    NullWindow(const NullWindow&) = delete;
    NullWindow& operator=(const NullWindow&) = delete;
    NullWindow(NullWindow&&) = delete;
    NullWindow& operator=(NullWindow&&) = delete;

    void SetCaption(const String& caption) override { state_.caption = caption; }
    // The new size is stored before Invalidate, which clips to it; with the old size a window that
    // grows would not be painted in full. The old pixels are not kept: the image starts again as
    // opaque black.
    void SetClientSize(int width, int height) override {
        state_.client = {width, height};
        image_.width = width;
        image_.height = height;
        image_.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                             0xFF000000U);
        Invalidate({0, 0, width, height});
    }
    [[nodiscard]] int ScreenDpi() const override { return dpi_; }
    void SetScaledByLayer(bool scaled) override { state_.scaledByLayer = scaled; }
    void SetFrame(const backend::FrameStyle& frame) override { state_.frame = frame; }
    void SetOwner(backend::WindowPeer* owner) override { state_.owner = owner; }
    void SetMenu(const std::vector<backend::MenuEntry>& entries) override { menu_ = entries; }
    void SetIcon(const Bitmap& icon) override { state_.hasIcon = !icon.Empty(); }
    void Show(bool /*centred*/, int /*left*/, int /*top*/) override {
        state_.visible = true;
        Activate();
        Invalidate({0, 0, state_.client.cx, state_.client.cy});
    }
    void Hide() override {
        state_.visible = false;
        if (The().active == this) {
            ActivateAnother();
        }
    }
    [[nodiscard]] bool Visible() const override { return state_.visible; }
    [[nodiscard]] bool Active() const override { return The().active == this; }
    // The opener is noted before Show, which makes this window the active one; afterwards the
    // window would note itself. It joins the modal list first too, so it is already the unblocked
    // one when its controls get the keys.
    void BeginModal(bool centred, int left, int top) override {
        opener_ = The().active;
        The().modal.push_back(this);
        Show(centred, left, top);
    }
    // Hide hands activity to some visible window, and the opener then takes it if it can. The
    // opener may have been destroyed meanwhile, so its pointer is looked up in the list of live
    // windows before it is used. A null opener is not found there either.
    void EndModal() override {
        std::erase(The().modal, this);
        Hide();
        const auto& windows = The().windows;
        if (std::find(windows.begin(), windows.end(), opener_) != windows.end() &&
            opener_->Visible()) {
            opener_->Activate();
        }
        opener_ = nullptr;
    }
    // Keeps one rectangle around all that waits, not a list. With {0,0,10,10} waiting, adding
    // {20,20,30,30} gives {0,0,30,30}, so pixels between the two are painted as well. What lies
    // outside the client area is cut off first.
    void Invalidate(const TRect& r) override {
        const TRect part = r.Intersect({0, 0, state_.client.cx, state_.client.cy});
        if (part.Empty()) {
            return;
        }
        dirty_ =
            dirty_.Empty()
                ? part
                : TRect{std::min(dirty_.Left, part.Left), std::min(dirty_.Top, part.Top),
                        std::max(dirty_.Right, part.Right), std::max(dirty_.Bottom, part.Bottom)};
    }
    // A hidden window keeps its waiting rectangle until it is shown and updated.
    void Update() override {
        if (state_.visible) {
            PaintPending();
        }
    }
    void AccessibleEvent(access::Event event, const access::Element& element) override {
        The().events.push_back({event, element});
    }
    [[nodiscard]] void* Handle() override { return this; }

    // The active window goes: the one shown last of the others takes its place, as a window
    // manager gives it.
    void ActivateAnother() const {
        // Cleared first, so that no window is active when no other is visible.
        The().active = nullptr;
        NullWindow* last = nullptr;
        // The list runs in the order of making, so the last match is the visible window made last.
        for (NullWindow* w : The().windows) {
            if (w != this && w->Visible()) {
                last = w;
            }
        }
        if (last != nullptr) {
            last->Activate();
        }
    }
    // The window becomes the active one, and the keys go back to the control of it that had
    // them last.
    void Activate() override;
    // The keys stay with the window; none of its controls has them.
    void FocusClient() override;

    // What waits to be painted, painted now: the surface, then the windowed controls above it.
    void PaintPending() {
        // Emptied before painting starts: what a host invalidates while it paints is kept for the
        // next round and not lost at the end of this one.
        const TRect part = std::exchange(dirty_, TRect{});
        if (part.Empty()) {
            return;
        }
        MemoryDevice device(image_, part, *widgetSet);
        host_.Paint(device, part);
        // Goes from the control made first to the one made last, so later ones cover earlier ones,
        // which agrees with ControlAt. The list itself is walked, so painting must not make or
        // destroy controls of this window.
        for (NullControl* c : controls) {
            if (c->visible && !c->bounds.Intersect(part).Empty()) {
                device.BeginPart(c->bounds);
                // The part is turned into the control's coordinates. For a control at 100,50 the
                // part {90,40,200,80} becomes {-10,-10,100,30}: it may start below zero.
                c->PaintOn(device, part.Offset(-c->bounds.Left, -c->bounds.Top));
                device.EndPart();
            }
        }
        // Walks a copy, since a watch's callback may make another watch and so change the list.
        // The new one is not told of this paint.
        for (PaintWatch* w : std::vector<PaintWatch*>(The().watches)) {
            w->Painted(this, part);
        }
    }
    // A message box blocks all windows; otherwise the newest modal window blocks all but itself,
    // older modal ones included.
    [[nodiscard]] bool Blocked() const {
        const auto& modal = The().modal;
        return The().boxes > 0 || (!modal.empty() && modal.back() != this);
    }
    [[nodiscard]] NullControl* ControlAt(int x, int y) const {
        // The one made last is on top.
        for (std::size_t i = controls.size(); i-- > 0;) {
            if (controls[i]->visible && controls[i]->bounds.Contains(x, y)) {
                return controls[i];
            }
        }
        return nullptr;
    }
    // Activity, blocking and scale are worked out at the time of asking; the copies of them in
    // state_ are not kept up to date.
    [[nodiscard]] WindowState StateNow() const {
        WindowState s = state_;
        s.active = Active();
        s.blocked = Blocked();
        s.dpi = dpi_;
        return s;
    }
    [[nodiscard]] const Bitmap& Image() const { return image_; }
    [[nodiscard]] backend::WindowHost& Host() const { return host_; }
    [[nodiscard]] const std::vector<backend::MenuEntry>& Menu() const { return menu_; }
    void SetDpi(int dpi) { dpi_ = dpi; }

    std::vector<NullControl*> controls; // in the order they were made: the last one on top
    // Stays set while another window has the keys, so that Activate can give them back.
    NullControl* lastFocus = nullptr;   // the one of them that had the keys last
    // Set by CreateWindowPeer right after the window is made; PaintPending uses it without a test.
    backend::WidgetSet* widgetSet = nullptr;

private:
    backend::WindowHost& host_;
    WindowState state_;
    std::vector<backend::MenuEntry> menu_;
    Bitmap image_;
    TRect dirty_{};
    NullWindow* opener_ = nullptr;
    int dpi_;
};

NullControl::NullControl(NullWindow& window, backend::ControlHost& h) : host(h), window_(window) {
    window_.controls.push_back(this);
}

// The host is not told that the focus is lost. The place is invalidated so that the surface and
// whatever lay under the control are painted again.
NullControl::~NullControl() {
    std::erase(window_.controls, this);
    if (window_.lastFocus == this) {
        window_.lastFocus = nullptr;
    }
    if (The().focused == this) {
        The().focused = nullptr;
    }
    window_.Invalidate(bounds);
}

// The new holder is recorded before either host hears of it, so a host that asks Focused in its
// handler gets the new answer. The loser is told first, then the winner. If the control had the
// keys already, nobody is told and no reader event is noted.
void NullControl::Focus() {
    window_.lastFocus = this;
    NullControl* former = std::exchange(The().focused, this);
    if (former == this) {
        return;
    }
    if (former != nullptr) {
        former->host.FocusChanged(false);
    }
    host.FocusChanged(true);
    // As a platform tells its screen readers of its own control taking the focus.
    const backend::ReaderHost& reader = window_.Host().Reader();
    // Looks through the direct children of the root for the element whose peer is this control. An
    // element without a peer is passed over, and if none matches no event is noted.
    for (const access::Element& e : reader.ChildrenOf(reader.Root())) {
        if (reader.PeerOf(e) != nullptr && reader.PeerOf(e)->Handle() == this) {
            The().events.push_back({access::Event::Focus, e});
        }
    }
}

// When a control of this window already has the keys nothing more happens, so showing a window
// twice does not repeat the focus messages.
void NullWindow::Activate() {
    The().active = this;
    const NullControl* focused = The().focused;
    if (lastFocus != nullptr && (focused == nullptr || &focused->Window() != this)) {
        lastFocus->Focus();
    }
}

// Forgetting lastFocus keeps a later Activate from giving the keys back to a control. A focus held
// in another window is left alone.
void NullWindow::FocusClient() {
    lastFocus = nullptr;
    NullControl* former = The().focused;
    if (former != nullptr && &former->Window() == this) {
        The().focused = nullptr;
        former->host.FocusChanged(false);
    }
}

void NullControl::Changed() const {
    window_.Invalidate(bounds);
}

// The peer methods every windowed control has, over the control's state.
template <class Base> class Peer : public Base, public NullControl {
public:
    Peer(NullWindow& window, backend::ControlHost& host) : NullControl(window, host) {}

    // Invalidates twice: the old place, which is to show what lies beneath, and the new one.
    void SetBounds(const TRect& r) override {
        Changed();
        bounds = r;
        Changed();
    }
    void SetVisible(bool v) override {
        visible = v;
        Changed();
    }
    void SetFont(const FontFace& f) override {
        font = f;
        Changed();
    }
    void SetTabStop(bool t) override { tabStop = t; }
    void SetFocus() override { Focus(); }
    [[nodiscard]] bool Focused() const override {
        return The().focused == static_cast<const NullControl*>(this);
    }
    void SetAccessibleName(const String& name) override { accessibleName = name; }
    void Invalidate() override { Changed(); }
    void Update() override { Window().Update(); }
    // Gives the address of the NullControl part, which may differ from that of the whole object
    // because there are two base classes. ControlOf and Focus compare with that address, so
    // returning plain this would break the lookup.
    [[nodiscard]] void* Handle() override { return static_cast<NullControl*>(this); }

protected:
    FontFace font;
};

constexpr int kFrame = 2;

class NullList : public Peer<backend::ListBoxPeer> {
public:
    NullList(NullWindow& window, backend::ListHost& host) : Peer(window, host), list_(host) {}

    void SetScrollBar(int rows, int visible, int first) override {
        rows_ = rows;
        visible_ = visible;
        first_ = first;
    }
    // The rectangle comes in row area coordinates. For a list at 10,20 it moves by 12,22, the
    // list's place plus the frame, and is then cut to the list.
    void InvalidateRows(const TRect& r) override {
        const TRect area = RowArea();
        Window().Invalidate(
            r.Offset(bounds.Left + area.Left, bounds.Top + area.Top).Intersect(bounds));
    }
    // A list of 100 by 60 gives {2,2,98,58}. In one smaller than its frame the right and bottom
    // edges stop at 2, so the area is empty and never has a negative size.
    [[nodiscard]] TRect RowArea() const override {
        return {kFrame, kFrame, std::max(kFrame, bounds.Width() - kFrame),
                std::max(kFrame, bounds.Height() - kFrame)};
    }

    void PaintOn(MemoryDevice& device, const TRect& part) override {
        // The frame, then the rows inside it.
        device.FillRect({0, 0, bounds.Width(), bounds.Height()}, {128, 128, 128});
        const TRect area = RowArea();
        device.BeginPart(area);
        // The host paints in coordinates that begin inside the frame, so the part moves by the
        // frame's width once more.
        list_.PaintRows(device, part.Offset(-area.Left, -area.Top));
        device.EndPart();
    }
    void Mouse(MouseAction action, TMouseButton button, TShiftState shift, int x, int y) override {
        const TRect area = RowArea();
        // A press on the frame is ignored, but a release is passed on wherever it falls, so that a
        // host following a drag learns of its end.
        if (area.Contains(x, y) || action == MouseAction::Up) {
            list_.RowsMouse(action, button, shift, x - area.Left, y - area.Top);
        }
    }
    void Wheel(int delta) override { list_.Wheel(delta); }
    // Only tells the host, as a scroll bar would; first_ changes when the host answers with
    // SetScrollBar.
    void Scroll(int first) { list_.Scrolled(first); }
    void Fill(ControlState& s) const override {
        s.rowArea = RowArea();
        s.rows = rows_;
        s.visibleRows = visible_;
        s.first = first_;
    }

private:
    backend::ListHost& list_;
    int rows_ = 0;
    int visible_ = 0;
    int first_ = 0;
};

class NullButton : public Peer<backend::ButtonPeer> {
public:
    NullButton(NullWindow& window, backend::ButtonHost& host) : Peer(window, host), button_(host) {}

    void SetCaption(const String& caption) override {
        caption_ = caption;
        Changed();
    }
    void PaintOn(MemoryDevice& device, const TRect& /*part*/) override {
        device.FillRect({0, 0, bounds.Width(), bounds.Height()}, {212, 208, 200});
        device.TextRect({4, 4, bounds.Width(), bounds.Height()}, caption_, font, {0, 0, 0},
                        tfShowAccel);
    }
    void Mouse(MouseAction action, TMouseButton button, TShiftState /*shift*/, int x,
               int y) override {
        // Pressed with the left button, clicked when released on it.
        if (button != mbLeft) {
            return;
        }
        // A double click counts as a press, so two quick clicks, which end in DoubleClick and Up,
        // give two calls of Clicked.
        if (action != MouseAction::Up) {
            pressed_ = true;
            // The exchange ends the press even if the release falls outside, so a later release
            // alone does not click. Clicked comes last, and nothing of the button is used after
            // it.
            Focus();
        } else if (std::exchange(pressed_, false) && x >= 0 && y >= 0 && x < bounds.Width() &&
                   y < bounds.Height()) {
            button_.Clicked();
        }
    }
    void Fill(ControlState& s) const override { s.caption = caption_; }

private:
    backend::ButtonHost& button_;
    String caption_;
    bool pressed_ = false;
};

// Compares addresses without following the one given, so null or the handle of a window already
// gone gives null, unless a new window has that address.
NullWindow* WindowOf(void* window) {
    for (NullWindow* w : The().windows) {
        if (static_cast<void*>(w) == window) {
            return w;
        }
    }
    return nullptr;
}

class NullWidgetSet : public backend::WidgetSet {
public:
    explicit NullWidgetSet(String executable) : executable_(std::move(executable)) {}

    std::unique_ptr<backend::WindowPeer> CreateWindowPeer(backend::WindowHost& host) override {
        auto window = std::make_unique<NullWindow>(host);
        window->widgetSet = this;
        return window;
    }
    std::unique_ptr<backend::ListBoxPeer> CreateListBox(backend::ListHost& host,
                                                        backend::WindowPeer& parent) override {
        // The parent must be a window made by this widget set; the cast does not check it.
        return std::make_unique<NullList>(static_cast<NullWindow&>(parent), host);
    }
    std::unique_ptr<backend::ButtonPeer> CreateButton(backend::ButtonHost& host,
                                                      backend::WindowPeer& parent) override {
        return std::make_unique<NullButton>(static_cast<NullWindow&>(parent), host);
    }
    void SetLanguage(const String& locale) override { The().language = locale; }
    bool HasFontFace(const String& /*name*/) override { return true; }

    // Returns when the queue is empty as well as after Quit, since no more input would come. Quit
    // called before Run has no effect, because the flag is reset here; calls still waiting after
    // Quit stay in the queue.
    void Run() override {
        quit_ = false;
        while (!quit_ && !The().posted.empty()) {
            RunOne();
        }
        PaintAll();
    }
    void Quit() override { quit_ = true; }
    void ProcessMessages() override {
        // What was posted until now; what those calls post waits for the next turn. Then the
        // windows paint what waits, as a loop does when it is idle.
        for (auto n = The().posted.size(); n > 0 && !The().posted.empty(); --n) {
            RunOne();
        }
        PaintAll();
    }
    // The condition is asked before each call. An empty queue with the condition unmet would mean
    // waiting for ever, so it throws instead.
    void RunModal(const std::function<bool()>& ended) override {
        while (!ended()) {
            if (The().posted.empty()) {
                throw std::runtime_error("a modal loop waits for input that nothing will give");
            }
            RunOne();
        }
    }
    // Nothing to wake: RunModal does not sleep, and asks its condition again after each call.
    void WakeModal() override {}
    void Post(std::function<void()> call) override { The().posted.push_back(std::move(call)); }

    void ShowMessageBox(const String& title, const String& text, bool error) override {
        The().messages.push_back({title, text, error});
        if (The().whileShown) {
            ++The().boxes;
            // A copy, because the callback may open another box or call Forget, and either can
            // move or remove the entry in the list.
            const ShownMessage shown = The().messages.back();
            The().whileShown(shown);
            --The().boxes;
        }
    }
    std::optional<std::string> Resource(const String& name) override {
        const auto it = The().resources.find(name);
        return it == The().resources.end() ? std::nullopt : std::optional(it->second);
    }
    // The common decoder has the first try; only what it refuses is looked at as a PNG. The result
    // may be false with out already changed, as when the header gives a width of 0.
    bool DecodePicture(std::string_view bytes, Bitmap& out) override {
        ++The().decoded;
        if (WidgetSet::DecodePicture(bytes, out)) {
            return true;
        }
        // A PNG file: its size from its header, its pixels grey, since nothing is shown.
        if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
            return false;
        }
        // Reads four bytes, the highest first: 0, 0, 2, 128 give 2 * 256 + 128 = 640. The cap
        // keeps the value positive as an int and limits the memory a header can ask for.
        const auto big = [&bytes](std::size_t at) {
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < 4; ++i) {
                v = v << 8U | static_cast<unsigned char>(bytes[at + i]);
            }
            return static_cast<int>(std::min<std::uint32_t>(v, 32767));
        };
        out.width = big(16);
        out.height = big(20);
        out.pixels.assign(static_cast<std::size_t>(out.width) *
                              static_cast<std::size_t>(out.height),
                          0xFFC0C0C0U);
        return !out.Empty();
    }
    String ExecutablePath() override { return executable_; }

    // Each byte is 8 wide, whatever the face, so a UTF-8 letter of two bytes counts 16. "abc" at
    // height -11 gives 24 by 13. The cap of 4000 bytes keeps the product far inside an int.
    TSize TextExtent(const FontFace& font, const String& text) override {
        const int h = font.height < 0 ? -font.height : font.height;
        return {static_cast<int>(std::min<std::size_t>(text.size(), 4000)) * 8, h + 2};
    }
    TSize TextBlock(const FontFace& font, const String& text, int width, unsigned flags) override {
        const TSize line = TextExtent(font, text);
        if ((flags & tfWordBreak) == 0 || width <= 0) {
            return line;
        }
        // Lines are the text's width divided by the block's, rounded up, with no regard to where
        // the spaces are. A text 104 wide in a block of 50 takes (104 + 49) / 50 = 3 lines; an
        // empty one still takes 1.
        return {width, line.cy * std::max(1, (line.cx + width - 1) / width)};
    }
    Rgb SystemColor(SysColor color) override {
        switch (color) {
        case SysColor::Window:
        case SysColor::ButtonHighlight:
        case SysColor::HighlightText:
            return {255, 255, 255};
        case SysColor::WindowText:
        case SysColor::ButtonText:
        case SysColor::DarkShadow:
            return {0, 0, 0};
        case SysColor::Highlight:
            return {0, 0, 128};
        case SysColor::ButtonShadow:
        case SysColor::GrayText:
            return {128, 128, 128};
        default:
            return {212, 208, 200};
        }
    }

    // Opens nothing: the path is noted for Opened, in one list with the links, and success is
    // reported.
    bool OpenDocument(const String& path, bool /*maximised*/) override {
        The().opened.push_back(path);
        return true;
    }
    bool OpenLink(const String& link) override {
        The().opened.push_back(link);
        return true;
    }

private:
    // The queue must not be empty. The call is taken out before it runs, so it may post more or
    // run a loop of its own without being run twice.
    static void RunOne() {
        const std::function<void()> call = std::move(The().posted.front());
        The().posted.pop_front();
        call();
    }
    static void PaintAll() {
        // A copy, since a host may make a window while it paints, which changes the list.
        for (NullWindow* w : std::vector<NullWindow*>(The().windows)) {
            w->Update();
        }
    }

    String executable_;
    bool quit_ = false;
};

// Searches the live controls of all windows by address, so a handle whose control is gone is not
// followed.
NullControl* ControlOf(void* control) {
    for (NullWindow* w : The().windows) {
        for (NullControl* c : w->controls) {
            if (c == control) {
                return c;
            }
        }
    }
    return nullptr;
}

} // namespace

std::unique_ptr<backend::WidgetSet> MakeWidgetSet(int& argc, char** argv) {
    return std::make_unique<NullWidgetSet>(argc > 0 && argv[0] != nullptr ? argv[0] : "");
}

// A second resource of the same name replaces the first.
void AddResource(const String& name, std::string bytes) {
    The().resources[name] = std::move(bytes);
}

// Applies to windows made from now on; MoveToScreen changes one that exists.
void SetScreenDpi(int dpi) {
    The().dpi = dpi;
}

const std::vector<ShownMessage>& Messages() {
    return The().messages;
}

const std::vector<String>& Opened() {
    return The().opened;
}

const std::vector<ReaderEvent>& ReaderEvents() {
    return The().events;
}

const String& Language() {
    return The().language;
}

// Clears the three records only. Resources, the language, the count of pictures and the calls
// waiting stay.
void Forget() {
    The().messages.clear();
    The().opened.clear();
    The().events.clear();
}

void WhileMessageShown(std::function<void(const ShownMessage&)> during) {
    The().whileShown = std::move(during);
}

int Waiting() {
    return static_cast<int>(The().posted.size());
}

int PicturesDecoded() {
    return The().decoded;
}

// With now set, the pixels are given as they stand; without it, what waits is painted first, even
// in a hidden window. The reference is to the window's own image, so it changes with later paints
// and ends with the window.
const Bitmap& Shown(void* window, bool now) {
    NullWindow* w = WindowOf(window);
    if (w == nullptr) {
        static const Bitmap none;
        return none;
    }
    if (!now) {
        w->PaintPending();
    }
    return w->Image();
}

void Mouse(void* window, MouseAction action, TMouseButton button, TShiftState shift, int x, int y) {
    NullWindow* w = WindowOf(window);
    if (w == nullptr || !w->Visible() || w->Blocked()) {
        return;
    }
    // A press goes to what is under it, its release to where the press went (if it is still
    // there).
    static void* pressed = nullptr;
    // The pressed control is kept as a bare address and looked up again on release, since the
    // press may have led to its end. A press on the bare surface stores null, so its release goes
    // to the window's host even over a control.
    NullControl* c =
        action == MouseAction::Up ? ControlOf(std::exchange(pressed, nullptr)) : w->ControlAt(x, y);
    if (action != MouseAction::Up) {
        pressed = c;
    }
    if (c != nullptr && &c->Window() == w) {
        // Made relative to the control: x 110 over a control whose left edge is at 100 arrives as
        // 10.
        c->Mouse(action, button, shift, x - c->bounds.Left, y - c->bounds.Top);
        return;
    }
    w->Host().Mouse(action, button, shift, x, y);
}

void Wheel(void* window, int x, int y, int delta) {
    NullWindow* w = WindowOf(window);
    if (w == nullptr || w->Blocked()) {
        return;
    }
    if (NullControl* c = w->ControlAt(x, y); c != nullptr) {
        c->Wheel(delta);
    }
}

// Keys go to the window's host, not to the control with the focus; what they do there is up to the
// host.
void Key(void* window, KeyCode key, TShiftState shift) {
    NullWindow* w = WindowOf(window);
    if (w != nullptr && w->Visible() && !w->Blocked()) {
        w->Host().KeyDown(key, shift);
    }
}

// Only passes on the wish to close; the window stays until its host hides or destroys it.
void CloseBox(void* window) {
    if (NullWindow* w = WindowOf(window); w != nullptr && !w->Blocked()) {
        w->Host().CloseRequested();
    }
}

void MoveToScreen(void* window, int dpi) {
    if (NullWindow* w = WindowOf(window); w != nullptr) {
        // Set before the host is told, so that ScreenDpi already gives the new value when the host
        // asks for it.
        w->SetDpi(dpi);
        w->Host().ScreenScaleChanged();
    }
}

void Scroll(void* list, int first) {
    // The handle of a button, or of no live control, gives null here and the call does nothing.
    if (auto* l = dynamic_cast<NullList*>(ControlOf(list)); l != nullptr) {
        l->Scroll(first);
    }
}

WindowState WindowStateOf(void* window) {
    const NullWindow* w = WindowOf(window);
    return w != nullptr ? w->StateNow() : WindowState{};
}

const std::vector<backend::MenuEntry>& MenuOf(void* window) {
    static const std::vector<backend::MenuEntry> none;
    const NullWindow* w = WindowOf(window);
    return w != nullptr ? w->Menu() : none;
}

void ChooseMenu(void* window, int command) {
    if (NullWindow* w = WindowOf(window); w != nullptr && !w->Blocked()) {
        w->Host().MenuChosen(command);
    }
}

// Unlike ChooseMenu, it passes the command on even when the window is blocked and leaves the
// decision to the host. Whether input is taken is asked first, because the command itself may
// change the answer.
bool ReaderChoosesMenu(void* window, int command) {
    NullWindow* w = WindowOf(window);
    if (w == nullptr) {
        return false;
    }
    const bool takes = w->Host().TakesInput();
    w->Host().MenuChosen(command);
    return takes;
}

String HintAt(void* window, int x, int y) {
    const NullWindow* w = WindowOf(window);
    TRect area;
    return w != nullptr ? w->Host().HintAt(x, y, area) : String();
}

TCursor CursorAt(void* window, int x, int y) {
    const NullWindow* w = WindowOf(window);
    return w != nullptr ? w->Host().CursorAt(x, y) : crDefault;
}

// An unknown handle gives the default state, with nothing visible or focused.
ControlState ControlStateOf(void* control) {
    ControlState s;
    const NullControl* c = ControlOf(control);
    if (c == nullptr) {
        return s;
    }
    s.bounds = c->bounds;
    s.visible = c->visible;
    s.tabStop = c->tabStop;
    s.focused = The().focused == c;
    s.accessibleName = c->accessibleName;
    c->Fill(s);
    return s;
}

// The handles are NullControl addresses, the form ControlOf looks for, and come in the order of
// making, the topmost last.
std::vector<void*> ControlsOf(void* window) {
    std::vector<void*> controls;
    if (const NullWindow* w = WindowOf(window); w != nullptr) {
        for (NullControl* c : w->controls) {
            controls.push_back(c);
        }
    }
    return controls;
}

PaintWatch::PaintWatch(void* window, const TRect& area, std::function<void()> onEach)
    : window_(window), area_(area), onEach_(std::move(onEach)) {
    The().watches.push_back(this);
}

PaintWatch::~PaintWatch() {
    std::erase(The().watches, this);
}

// One paint counts once, however many invalidations it gathers. Edges are exclusive, so a part
// ending at x 10 does not touch an area starting there. The count rises before the callback runs,
// which therefore finds this paint included.
void PaintWatch::Painted(void* window, const TRect& part) {
    if (window == window_ && !part.Intersect(area_).Empty()) {
        ++count_;
        if (onEach_) {
            onEach_();
        }
    }
}

} // namespace vcl::null
