// The two windowed controls on the page: the list box, a framed canvas whose rows the layer
// paints under an element that scrolls (its bar, a finger, the wheel told to the layer) and that
// a screen reader finds as a list box; and the push button, the page's own button.
#include "WebInternal.h"

#include <algorithm>
#include <cmath>

namespace vcl::web {

// ---- what every windowed control does ----

WebControl::WebControl(WebWindow& window, backend::ControlHost& host)
    : window_(window), host_(host), id_(Set().NewId()) {
    // The window and the widget set both keep bare pointers to the control, neither owning it, so
    // what is entered here must be taken out again in the destructor.
    window_.controls.push_back(this);
    Set().Register(id_, this);
}

// Takes the control out of everything that could still reach it: the window's list, its focus and
// the widget set's table. The host is not told that the focus went. The bounds are invalidated so
// that the window paints over the place left behind.
WebControl::~WebControl() {
    std::erase(window_.controls, this);
    if (window_.focused == this) {
        window_.focused = nullptr;
    }
    Set().Unregister(id_);
    web_control_delete(id_);
    window_.Invalidate(bounds);
}

// The window's focus is switched before either host hears of it, so a host that asks Focused()
// from FocusChanged gets the new answer. The former control is told first. A Focus event for the
// control that already has the keys ends at the comparison, with no second notice.
void WebControl::Focus() {
    WebControl* former = std::exchange(window_.focused, this);
    if (former == this) {
        return;
    }
    if (former != nullptr) {
        web_control_focused(former->Id(), 0);
        former->Host().FocusChanged(false);
    }
    web_control_focused(id_, 1);
    host_.FocusChanged(true);
}

void WebControl::Place() const {
    web_control_bounds(id_, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
    web_control_font(id_, font.name.c_str(), font.height, StyleBits(font));
}

// ---- the list box ----

WebList::WebList(WebWindow& window, backend::ListHost& host)
    : WebControl(window, host), list_(host) {
    web_list_new(Id(), window.Id());
}

// Two CSS pixels turned into the window's: with a page ratio of 1.5, a window at ratio 1 gets 3
// and one at ratio 1.5 gets 2. It is at least 1, however small the scale.
int WebList::Frame() const {
    return std::max(1, static_cast<int>(std::lround(2 * PageRatio() / Window().Ratio())));
}

// Both the old place and the new are invalidated. Place comes before Tell, which reads back the
// rows' area as the page laid it out for these bounds.
void WebList::SetBounds(const TRect& r) {
    Window().Invalidate(bounds);
    bounds = r;
    Place();
    Tell();
    Window().Invalidate(bounds);
}

void WebList::SetVisible(bool v) {
    visible = v;
    web_control_visible(Id(), v ? 1 : 0);
    Window().Invalidate(bounds);
}

bool WebList::Focused() const {
    return Window().focused == this;
}

void WebList::Invalidate() {
    dirty_ = {0, 0, area_.Width(), area_.Height()};
}

void WebList::Update() {
    Window().Update();
}

void WebList::SetScrollBar(int rows, int visible, int first) {
    const std::array<int, 3> bar{rows, visible, first};
    if (bar != bar_) {
        bar_ = bar;
        Tell();
    }
}

// Waiting parts are kept as one enclosing rectangle: rows at 0 to 20 and then at 60 to 80 leave 0
// to 80 to paint.
void WebList::InvalidateRows(const TRect& r) {
    const TRect part = r.Intersect({0, 0, area_.Width(), area_.Height()});
    if (part.Empty()) {
        return;
    }
    // An empty rectangle is replaced, not merged, since its zeros would stretch the result to the
    // area's corner.
    dirty_ = dirty_.Empty()
                 ? part
                 : TRect{std::min(dirty_.Left, part.Left), std::min(dirty_.Top, part.Top),
                         std::max(dirty_.Right, part.Right), std::max(dirty_.Bottom, part.Bottom)};
}

void WebList::Tell() {
    web_list_bar(Id(), bar_[0], bar_[1], bar_[2], Frame());
    std::array<int, 4> a{};
    web_list_area(Id(), a.data());
    const TRect area{a[0], a[1], a[2], a[3]};
    if (area != area_) {
        // The bar came or went, or the list moved: its frame and rows painted again, whole.
        area_ = area;
        Window().Invalidate(bounds);
    }
}

// Invalidates on its own account, because Tell does so only when the rows' area changed.
void WebList::Relayout() {
    Place();
    Tell();
    Window().Invalidate(bounds);
}

// The waiting part is dropped even while the list is hidden; SetVisible invalidates the whole
// bounds when it shows again. Otherwise it is moved from the rows' pixels to the window's: row
// pixel 0 in an area at 2 of a list at 10 becomes 12.
TRect WebList::TakeDirty() {
    const TRect part = std::exchange(dirty_, TRect{});
    if (part.Empty() || !visible) {
        return {};
    }
    return part.Offset(bounds.Left + area_.Left, bounds.Top + area_.Top);
}

void WebList::PaintOn(CanvasDevice& device, const TRect& part) {
    if (!visible || part.Intersect(bounds).Empty()) {
        return;
    }
    // The sunken frame, as the Linux game's list has it: its outer half light above and dark
    // below, its inner half darker.
    const int frame = Frame();
    // An odd width gives the extra ring to the inner half: 3 makes one outer ring and two inner,
    // and 1 makes an inner ring only.
    const int outer = frame / 2;
    for (int i = 0; i < frame; ++i) {
        const TRect b{bounds.Left + i, bounds.Top + i, bounds.Right - i, bounds.Bottom - i};
        const Rgb upper = i < outer ? Rgb{159, 159, 159} : Rgb{118, 118, 118};
        const Rgb lower = i < outer ? Rgb{255, 255, 255} : Rgb{202, 202, 202};
        device.FillRect({b.Left, b.Top, b.Right, b.Top + 1}, upper);
        device.FillRect({b.Left, b.Top, b.Left + 1, b.Bottom}, upper);
        // Drawn after the upper edges, so the corners they share, bottom left and top right, take
        // the lower colour.
        device.FillRect({b.Left, b.Bottom - 1, b.Right, b.Bottom}, lower);
        device.FillRect({b.Right - 1, b.Top, b.Right, b.Bottom}, lower);
    }
    // The rows, in their area's own pixels.
    const TRect rows = area_.Offset(bounds.Left, bounds.Top);
    const TRect dirty = part.Intersect(rows);
    if (dirty.Empty()) {
        return;
    }
    // Paired with web_paint_end below, which is why the empty case returns before it.
    web_part_begin(Window().Id(), rows.Left, rows.Top, rows.Right, rows.Bottom);
    list_.PaintRows(device, dirty.Offset(-rows.Left, -rows.Top));
    web_paint_end(Window().Id());
}

void WebList::OnEvent(const Event& e) {
    switch (e.kind) {
    case Kind::Pointer:
        list_.RowsMouse(ActionOf(e.v[0]), ButtonOf(e.v[1]), static_cast<TShiftState>(e.v[2]),
                        e.v[3], e.v[4]);
        return;
    case Kind::Wheel:
        list_.Wheel(e.v[0]);
        return;
    case Kind::Scrolled:
        list_.Scrolled(e.v[0]);
        return;
    case Kind::Focus:
        Focus();
        return;
    default:
        return;
    }
}

// ---- the push button ----

WebButton::WebButton(WebWindow& window, backend::ButtonHost& host)
    : WebControl(window, host), button_(host) {
    web_button_new(Id(), window.Id());
}

// Unlike the list, nothing of the window's canvas is invalidated: the button is an element of the
// page and paints nothing there.
void WebButton::SetBounds(const TRect& r) {
    bounds = r;
    Place();
}

void WebButton::SetVisible(bool v) {
    visible = v;
    web_control_visible(Id(), v ? 1 : 0);
}

void WebButton::SetFont(const FontFace& f) {
    font = f;
    Place();
}

bool WebButton::Focused() const {
    return Window().focused == this;
}

void WebButton::SetCaption(const String& caption) {
    web_button_caption(Id(), caption.c_str());
}

void WebButton::OnEvent(const Event& e) {
    switch (e.kind) {
    case Kind::Clicked:
        button_.Clicked();
        return;
    case Kind::Focus:
        Focus();
        return;
    default:
        return;
    }
}

// ---- for the tests' seam ----

namespace {
// The handle is only compared, never cast back, so an unknown one gives null. The comparison
// relies on Handle() returning the WebControl part of the object, whose address can differ from
// that of the list or button as a whole.
const WebControl* ControlOf(void* control) {
    for (const auto& [id, w] : Set().Windows()) {
        for (const WebControl* c : w->controls) {
            if (static_cast<const void*>(c) == control) {
                return c;
            }
        }
    }
    return nullptr;
}
} // namespace

TRect BoundsOf(void* control) {
    const WebControl* c = ControlOf(control);
    return c != nullptr ? c->bounds : TRect{};
}

bool TabStop(void* control) {
    const WebControl* c = ControlOf(control);
    return c != nullptr && c->tabStop;
}

} // namespace vcl::web
