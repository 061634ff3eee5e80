// Colours, fonts and the canvas, drawn through the back end's paint device.
#include "Graphics.h"

#include "Backend.h"
#include "WinApi.h"

#include <algorithm>

namespace vcl {

// ---- colours ----

namespace {
// Every colour a description may name, by its name.
constexpr std::pair<std::string_view, TColor> ColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clNavy", clNavy},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
};
} // namespace

std::uint32_t ColorToRGB(TColor color) {
    if (IsSystemColor(color)) {
        return backend::Current().SystemColor(static_cast<int>(color & 0xFF));
    }
    return static_cast<std::uint32_t>(color) & 0x00FFFFFFU;
}

bool IdentToColor(std::string_view ident, TColor& color) {
    for (const auto& [name, value] : ColorNames) {
        if (name == ident) {
            color = value;
            return true;
        }
    }
    return false;
}

TColor ColorValue(const DfmValue& v) {
    if (v.kind == DfmValue::Kind::Integer) {
        // A colour is 32 bits, written signed or not.
        if (v.integer < INT32_MIN || v.integer > static_cast<std::int64_t>(UINT32_MAX)) {
            throw EBadValue("colour out of range: " + v.Describe());
        }
        return static_cast<TColor>(static_cast<std::uint32_t>(v.integer));
    }
    TColor c = clBlack;
    if (!IdentToColor(v.Ident(), c)) {
        throw EBadValue("unknown colour " + v.Describe());
    }
    return c;
}

TFontStyles FontStyleValue(const DfmValue& v) {
    static constexpr std::pair<std::string_view, TFontStyle> styles[] = {
        {"fsBold", fsBold},
        {"fsItalic", fsItalic},
        {"fsUnderline", fsUnderline},
        {"fsStrikeOut", fsStrikeOut}};
    TFontStyles s = 0;
    for (const String& e : v.Set()) {
        const auto* style = std::find_if(std::begin(styles), std::end(styles),
                                         [&e](const auto& entry) { return entry.first == e; });
        if (style == std::end(styles)) {
            throw EBadValue("unknown font style " + ShownInMessage(e));
        }
        s |= style->second;
    }
    return s;
}

// ---- rectangles ----

TRect TRect::Intersect(const TRect& o) const {
    TRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
            std::min(Bottom, o.Bottom)};
    return r.Empty() ? TRect{} : r;
}

TRect TRect::Union(const TRect& o) const {
    if (Empty()) {
        return o;
    }
    if (o.Empty()) {
        return *this;
    }
    return TRect{std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right),
                 std::max(Bottom, o.Bottom)};
}

// ---- fonts and pens ----

void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    height_ = other.height_;
    style_ = other.style_;
    color_ = other.color_;
    charset_ = other.charset_;
    Changed();
}

int TFont::SizeFromHeight() const {
    // Height = -points * 96 / 72, rounded as the original does.
    const int h = height_ < 0 ? -height_ : height_;
    return (h * 72 + 48) / 96;
}

void TFont::SetSize(int points) {
    const int clamped = std::clamp(points, -MaxHeight * 3 / 4, MaxHeight * 3 / 4);
    Set(height_, -((clamped * 96 + 36) / 72));
}

void TPen::SetWidth(int v) {
    width_ = std::clamp(v, 0, MaxWidth);
    Changed();
}

// ---- canvas ----

TCanvas::TCanvas() {
    // As on the original, a changed brush sets the text background again at the next drawing:
    // opaque in the brush colour for a solid brush.
    brush_.OnChange = [this] { brushDirty_ = true; };
}

void TCanvas::BeginPaint(backend::PaintDevice* device) {
    device_ = device;
    brushDirty_ = true;
}

void TCanvas::EndPaint() {
    device_ = nullptr;
}

void TCanvas::RealizeBrush() {
    if (brushDirty_) {
        bkMode_ = brush_.Style == bsSolid ? OPAQUE : TRANSPARENT;
        brushDirty_ = false;
        if (device_ != nullptr) {
            device_->SetTextBackground(bkMode_ == OPAQUE, ColorToRGB(brush_.Color));
        }
    }
}

void TCanvas::SetBackgroundMode(int mode) {
    bkMode_ = mode;
    if (device_ != nullptr) {
        device_->SetTextBackground(mode == OPAQUE, ColorToRGB(brush_.Color));
    }
}

void TCanvas::FillRect(const TRect& r) {
    if (device_ == nullptr) {
        return;
    }
    RealizeBrush();
    if (brush_.Style == bsSolid && !r.Empty()) {
        device_->FillRect(r, ColorToRGB(brush_.Color));
    }
}

void TCanvas::TextOut(int x, int y, const String& text) {
    if (device_ == nullptr) {
        return;
    }
    RealizeBrush();
    device_->TextOut(x, y, text, font_, ColorToRGB(font_.Color));
}

void TCanvas::TextRect(const TRect& r, const String& text, unsigned flags) {
    if (device_ == nullptr) {
        return;
    }
    RealizeBrush();
    device_->TextRect(r, text, font_, ColorToRGB(font_.Color), flags);
}

int TCanvas::TextWidth(const String& text) const {
    return backend::Current().TextExtent(font_, text).cx;
}

int TCanvas::TextHeight(const String& text) const {
    return backend::Current().TextExtent(font_, text).cy;
}

namespace {
std::optional<std::uint32_t> BrushFill(const TBrush& brush) {
    return brush.Style == bsSolid ? std::optional<std::uint32_t>(ColorToRGB(brush.Color))
                                  : std::nullopt;
}
std::optional<std::uint32_t> PenLine(const TPen& pen) {
    return pen.Style == psClear ? std::nullopt
                                : std::optional<std::uint32_t>(ColorToRGB(pen.Color));
}
} // namespace

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (device_ == nullptr || x2 - x1 < 1 || y2 - y1 < 1) {
        return;
    }
    RealizeBrush();
    device_->Ellipse(TRect{x1, y1, x2, y2}, BrushFill(brush_), PenLine(pen_), pen_.Width);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (device_ == nullptr || x2 - x1 < 1 || y2 - y1 < 1) {
        return;
    }
    RealizeBrush();
    device_->Rectangle(TRect{x1, y1, x2, y2}, BrushFill(brush_), PenLine(pen_), pen_.Width);
}

void TCanvas::DrawFocusRect(const TRect& r) {
    if (device_ == nullptr || r.Empty()) {
        return;
    }
    device_->DrawFocusRect(r);
}

void TCanvas::Draw(int x, int y, const Bitmap& picture) {
    if (device_ == nullptr || picture.Empty()) {
        return;
    }
    device_->DrawBitmap(x, y, picture);
}

int SetBkMode(HDC canvas, int mode) {
    if (canvas == nullptr) {
        return 0;
    }
    const int former = canvas->BackgroundMode();
    canvas->SetBackgroundMode(mode);
    return former;
}

// ---- pictures ----

bool TPicture::LoadFromResource(const String& name) {
    backend::WidgetSet& ws = backend::Current();
    const auto bytes = ws.Resource("resources/" + name);
    Bitmap decoded;
    if (!bytes || !ws.DecodePicture(*bytes, decoded) || decoded.Empty()) {
        return false;
    }
    bitmap_ = std::move(decoded);
    source_ = name;
    return true;
}

} // namespace vcl
