// A form's window on the page: its frame, caption and menu bar, its canvas that the form paints
// its windowless controls on, the pointer, keys and commands it reports, its place at the
// screen's scale, and its modal showing.
#include "WebInternal.h"

#include <algorithm>
#include <cmath>

namespace vcl::web {

namespace {

void AddEntries(int window, int depth, const std::vector<backend::MenuEntry>& entries) {
    for (const backend::MenuEntry& entry : entries) {
        web_menu_entry(window, depth, entry.caption.c_str(), entry.command, entry.line ? 1 : 0,
                       entry.items.empty() ? 0 : 1);
        if (!entry.items.empty()) {
            AddEntries(window, depth + 1, entry.items);
        }
    }
}

constexpr int kFrameBorder = 1; // CSS pixels on each side of a framed window

} // namespace

WebWindow::WebWindow(WebWidgetSet& set, backend::WindowHost& host)
    : set_(set), host_(host), id_(set.NewId()), reader_(*this) {
    web_window_new(id_);
    set_.Register(id_, this);
}

WebWindow::~WebWindow() {
    std::erase(set_.modals, this);
    set_.Unregister(id_);
    web_window_delete(id_);
}

void WebWindow::SetCaption(const String& caption) {
    caption_ = caption;
    web_window_caption(id_, caption.c_str());
}

double WebWindow::Ratio() const {
    return scaled_ ? 1.0 : PageRatio() * fit_;
}

int WebWindow::ScreenDpi() const {
    return static_cast<int>(std::lround(96 * PageRatio() * fit_));
}

double WebWindow::Fit() const {
    // The window's width at its design size, in CSS pixels, against the page's.
    if (designWidth_ <= 0) {
        return fit_;
    }
    const double page = web_page_width() - 2.0 * kFrameBorder;
    return std::clamp(page / designWidth_, 0.25, 1.0);
}

void WebWindow::SetClientSize(int width, int height) {
    client_ = {width, height};
    designWidth_ = width * Ratio() / PageRatio() / fit_;
    web_window_client(id_, width, height, Ratio());
    dirty_ = {0, 0, width, height};
    for (WebControl* c : controls) {
        c->Relayout();
    }
    // On a page narrower than the window, the window is laid out smaller, on as many of the
    // screen's pixels: once it is told, after what is under way.
    if (std::abs(Fit() - fit_) > 0.005) {
        const int id = id_;
        set_.Post([id] {
            if (WebWindow* w = Set().WindowWithId(id); w != nullptr) {
                w->ScaleChanged();
            }
        });
    }
}

void WebWindow::SetScaledByLayer(bool scaled) {
    if (scaled != scaled_) {
        scaled_ = scaled;
        if (client_.cx > 0) {
            SetClientSize(client_.cx, client_.cy);
        }
    }
}

void WebWindow::ScaleChanged() {
    fit_ = Fit();
    // A window the layer does not lay out is drawn on the screen's new pixels here; one it lays
    // out is laid out again by it (another size, another font, the pictures of the scale).
    web_window_client(id_, client_.cx, client_.cy, Ratio());
    dirty_ = {0, 0, client_.cx, client_.cy};
    for (WebControl* c : controls) {
        c->Relayout();
    }
    host_.ScreenScaleChanged();
}

void WebWindow::SetFrame(const backend::FrameStyle& frame) {
    frame_ = frame;
    using FrameKind = backend::FrameStyle::Kind;
    const int kind = frame.kind == FrameKind::None     ? 0
                     : frame.kind == FrameKind::Dialog ? 2
                     : frame.kind == FrameKind::Tool   ? 3
                                                       : 1;
    web_window_frame(id_, kind, frame.closeBox ? 1 : 0);
}

void WebWindow::SetMenu(const std::vector<backend::MenuEntry>& entries) {
    menu_ = entries;
    web_menu_clear(id_);
    AddEntries(id_, 0, entries);
}

void WebWindow::Show(bool centred, int left, int top) {
    Show(centred, left, top, false);
}

void WebWindow::Show(bool centred, int left, int top, bool modal) {
    visible_ = true;
    web_window_show(id_, centred ? 1 : 0, left, top, modal ? 1 : 0);
    Invalidate({0, 0, client_.cx, client_.cy});
}

void WebWindow::Hide() {
    visible_ = false;
    web_window_hide(id_);
}

bool WebWindow::Active() const {
    return web_window_active(id_) != 0;
}

void WebWindow::Activate() {
    if (visible_) {
        web_window_activate(id_);
    }
}

void WebWindow::FocusClient() {
    // The window keeps the keys; none of its controls has them.
    if (WebControl* former = std::exchange(focused, nullptr); former != nullptr) {
        web_control_focused(former->Id(), 0);
        former->Host().FocusChanged(false);
    }
}

void WebWindow::BeginModal(bool centred, int left, int top) {
    modal_ = true;
    std::erase(set_.modals, this);
    set_.modals.push_back(this);
    Show(centred, left, top, true);
}

void WebWindow::EndModal() {
    modal_ = false;
    std::erase(set_.modals, this);
    Hide();
}

void WebWindow::Invalidate(const TRect& r) {
    const TRect part = r.Intersect({0, 0, client_.cx, client_.cy});
    if (part.Empty()) {
        return;
    }
    dirty_ = dirty_.Empty()
                 ? part
                 : TRect{std::min(dirty_.Left, part.Left), std::min(dirty_.Top, part.Top),
                         std::max(dirty_.Right, part.Right), std::max(dirty_.Bottom, part.Bottom)};
}

void WebWindow::Update() {
    // Painted now, and on the screen before the program goes on: a press must be seen.
    if (visible_ && PaintPending()) {
        set_.WaitForFrame();
    }
}

bool WebWindow::PaintPending() {
    // What waits of the surface, with the lists' frames and rows over it there; then what waits
    // of the lists' rows alone. Each on the canvas, then told to whoever watches.
    bool painted = false;
    CanvasDevice device(id_, Ratio(), scaled_ ? ScreenDpi() : 96);
    const auto paint = [&](const TRect& part, bool surface) {
        web_paint_begin(id_, part.Left, part.Top, part.Right, part.Bottom);
        if (surface) {
            host_.Paint(device, part);
        }
        for (WebControl* c : std::vector<WebControl*>(controls)) {
            c->PaintOn(device, part);
        }
        web_paint_end(id_);
        painted = true;
        for (PaintWatch* w : std::vector<PaintWatch*>(set_.watches)) {
            w->Painted(this, part);
        }
    };
    if (const TRect part = std::exchange(dirty_, TRect{}); !part.Empty()) {
        paint(part, true);
    }
    for (WebControl* c : std::vector<WebControl*>(controls)) {
        if (const TRect part = c->TakeDirty(); !part.Empty()) {
            paint(part, false);
        }
    }
    return painted;
}

void WebWindow::AccessibleEvent(access::Event event, const access::Element& element) {
    if (event == access::Event::ChildrenRemoving) {
        reader_.RowsRemoving(element);
        return;
    }
    if (event == access::Event::ChildrenCleared) {
        reader_.RowsCleared(element);
    }
    // The page's elements are what the model says now, and the reader's focus is there.
    if (!visible_) {
        return;
    }
    reader_.Sync();
    // What the element the focus went to says after its name (a new game's announcement) is
    // also said in the window's live region, each time it is told.
    if (event == access::Event::Focus && !element.Empty()) {
        backend::ReaderHost& reader = host_.Reader();
        if (const String said = reader.DescriptionOf(element); !said.empty()) {
            web_reader_say(id_, said.c_str());
        }
    }
}

void WebWindow::Hover(int x, int y) {
    TRect area;
    const String hint = host_.HintAt(x, y, area);
    const int hand = host_.CursorAt(x, y) == crHandPoint ? 1 : 0;
    if (hand != hand_ || hint != hint_) {
        hand_ = hand;
        hint_ = hint;
        web_window_pointer(id_, hand, hint.c_str());
    }
}

void WebWindow::OnEvent(const Event& e) {
    switch (e.kind) {
    case Kind::Pointer:
        host_.Mouse(ActionOf(e.v[0]), ButtonOf(e.v[1]), static_cast<TShiftState>(e.v[2]), e.v[3],
                    e.v[4]);
        return;
    case Kind::Key:
        host_.KeyDown(static_cast<KeyCode>(e.v[0]), static_cast<TShiftState>(e.v[1]));
        return;
    case Kind::Menu:
        host_.MenuChosen(e.v[0]);
        return;
    case Kind::Close:
        host_.CloseRequested();
        return;
    case Kind::Hover:
        Hover(e.v[0], e.v[1]);
        return;
    case Kind::Action:
        if (const access::Element element = reader_.ElementOf(e.v[0], e.v[1]); !element.Empty()) {
            host_.Reader().DoDefaultAction(element);
        }
        return;
    case Kind::Activate:
        // The keys come to the window: to the control of it that had them, else the window
        // chooses.
        if (focused != nullptr) {
            focused->Host().FocusChanged(true);
        } else {
            host_.FocusEntered();
        }
        return;
    default:
        return;
    }
}

WindowState WebWindow::State() const {
    WindowState s;
    s.caption = caption_;
    s.client = client_;
    s.frame = frame_;
    s.hasIcon = hasIcon_;
    s.visible = visible_;
    s.blocked = set_.Blocked(*this);
    s.ratio = Ratio();
    return s;
}

// ---- for the tests' seam ----

namespace {
WebWindow* WindowOf(void* window) {
    for (const auto& [id, w] : Set().Windows()) {
        if (static_cast<void*>(w) == window) {
            return w;
        }
    }
    return nullptr;
}
} // namespace

WindowState WindowStateOf(void* window) {
    const WebWindow* w = WindowOf(window);
    return w != nullptr ? w->State() : WindowState{};
}

const std::vector<backend::MenuEntry>& MenuOf(void* window) {
    static const std::vector<backend::MenuEntry> none;
    const WebWindow* w = WindowOf(window);
    return w != nullptr ? w->Menu() : none;
}

std::vector<void*> ControlsOf(void* window) {
    std::vector<void*> found;
    if (const WebWindow* w = WindowOf(window); w != nullptr) {
        for (WebControl* c : w->controls) {
            found.push_back(c);
        }
    }
    return found;
}

int PageId(void* handle) {
    if (const WebWindow* w = WindowOf(handle); w != nullptr) {
        return w->Id();
    }
    for (const auto& [id, w] : Set().Windows()) {
        for (WebControl* c : w->controls) {
            if (static_cast<void*>(c) == handle) {
                return c->Id();
            }
        }
    }
    return 0;
}

} // namespace vcl::web
