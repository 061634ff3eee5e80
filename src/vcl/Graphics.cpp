// Colours, fonts and the canvas, drawn through the back end's paint device.
#include "Graphics.h"

#include "Application.h"
#include "WinApi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>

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

Rgb ColorToRgb(TColor color) {
    if (IsSystemColor(color)) {
        return backend::Current().SystemColor(static_cast<SysColor>(color & 0xFF));
    }
    return RgbOf(color);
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

// ---- fonts and pens ----

String StandInFace(const String& name) {
    // The faces the game was laid out with, and the face whose letters have their widths.
    static constexpr std::string_view designed[] = {"MS Sans Serif", "Arial"};
    static constexpr const char* standIn = "Liberation Sans";
    String face = name.empty() ? String(designed[0]) : name;
    if (std::find(std::begin(designed), std::end(designed), face) == std::end(designed)) {
        return face;
    }
    // The platform's answer does not change while the program runs.
    static std::map<String, bool, std::less<>> has;
    auto it = has.find(face);
    if (it == has.end()) {
        it = has.emplace(face, backend::Current().HasFontFace(face)).first;
    }
    return it->second ? face : String(standIn);
}

FontFace TFont::Face() const {
    return {StandInFace(name_), height_, style_, charset_};
}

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

void TCanvas::BeginPaint(backend::PaintDevice* device, const Scaling& scaling, TPoint origin) {
    device_ = device;
    scaling_ = scaling;
    origin_ = origin;
    brushDirty_ = true;
}

void TCanvas::EndPaint() {
    device_ = nullptr;
}

int TCanvas::X(int x) const {
    // Where the point falls on the window's screen pixels, from the device's origin there.
    return scaling_(origin_.X + x) - scaling_(origin_.X);
}

int TCanvas::Y(int y) const {
    return scaling_(origin_.Y + y) - scaling_(origin_.Y);
}

TRect TCanvas::OnDevice(const TRect& r) const {
    return {X(r.Left), Y(r.Top), X(r.Right), Y(r.Bottom)};
}

void TCanvas::RealizeBrush() {
    if (brushDirty_) {
        bkMode_ = brush_.Style == bsSolid ? OPAQUE : TRANSPARENT;
        brushDirty_ = false;
        if (device_ != nullptr) {
            device_->SetTextBackground(bkMode_ == OPAQUE, ColorToRgb(brush_.Color));
        }
    }
}

void TCanvas::SetBackgroundMode(int mode) {
    bkMode_ = mode;
    if (device_ != nullptr) {
        device_->SetTextBackground(mode == OPAQUE, ColorToRgb(brush_.Color));
    }
}

void TCanvas::FillRect(const TRect& r) {
    if (device_ == nullptr) {
        return;
    }
    RealizeBrush();
    if (brush_.Style == bsSolid && !r.Empty()) {
        device_->FillRect(OnDevice(r), ColorToRgb(brush_.Color));
    }
}

void TCanvas::TextOut(int x, int y, const String& text) {
    if (device_ == nullptr) {
        return;
    }
    RealizeBrush();
    device_->TextAt(X(x), Y(y), text, ScaledFace(font_.Face(), scaling_), ColorToRgb(font_.Color));
}

void TCanvas::TextRect(const TRect& r, const String& text, unsigned flags) {
    if (device_ == nullptr) {
        return;
    }
    RealizeBrush();
    const FontFace face = ScaledFace(font_.Face(), scaling_);
    if ((flags & tfWordBreak) == 0 || scaling_.Identity()) {
        device_->TextRect(OnDevice(r), text, face, ColorToRgb(font_.Color), flags);
        return;
    }
    // Wrapped where the design wraps it, each line where the design puts it: text at the
    // screen's font is not quite the design's times the scale, and would wrap elsewhere.
    const FontFace design = font_.Face();
    const int lineHeight = backend::Current().TextExtent(design, "Ag").cy;
    int top = r.Top;
    for (const String& line : WrapLines(design, text, r.Width(), flags)) {
        device_->TextRect(OnDevice(TRect{r.Left, top, r.Right, top + lineHeight}), line, face,
                          ColorToRgb(font_.Color), flags & ~unsigned{tfWordBreak});
        top += lineHeight;
    }
}

int TCanvas::TextWidth(const String& text) const {
    return backend::Current().TextExtent(font_.Face(), text).cx;
}

int TCanvas::TextHeight(const String& text) const {
    return backend::Current().TextExtent(font_.Face(), text).cy;
}

namespace {
std::optional<Rgb> BrushFill(const TBrush& brush) {
    return brush.Style == bsSolid ? std::optional<Rgb>(ColorToRgb(brush.Color)) : std::nullopt;
}
std::optional<Rgb> PenLine(const TPen& pen) {
    return pen.Style == psClear ? std::nullopt : std::optional<Rgb>(ColorToRgb(pen.Color));
}
} // namespace

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (device_ == nullptr || x2 - x1 < 1 || y2 - y1 < 1) {
        return;
    }
    RealizeBrush();
    device_->Ellipse(OnDevice(TRect{x1, y1, x2, y2}), BrushFill(brush_), PenLine(pen_),
                     scaling_.Length(pen_.Width));
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (device_ == nullptr || x2 - x1 < 1 || y2 - y1 < 1) {
        return;
    }
    RealizeBrush();
    device_->Rectangle(OnDevice(TRect{x1, y1, x2, y2}), BrushFill(brush_), PenLine(pen_),
                       scaling_.Length(pen_.Width));
}

void TCanvas::DrawFocusRect(const TRect& r) {
    if (device_ == nullptr || r.Empty()) {
        return;
    }
    device_->DrawFocusRect(OnDevice(r));
}

void TCanvas::Draw(int x, int y, const TPicture& picture) {
    if (device_ == nullptr || picture.Empty()) {
        return;
    }
    // The picture covers its design size times the screen's scale, in the screen's own pixels,
    // rounded as its drawings' sizes are.
    const double scale = scaling_.Factor() * device_->PixelRatio();
    const auto onScreen = [scale](int length) {
        return static_cast<int>(std::floor(length * scale + 0.5));
    };
    const Bitmap& drawing =
        picture.ForScreen(scale, onScreen(picture.Width()), onScreen(picture.Height()));
    device_->DrawBitmap(X(x), Y(y), drawing);
    picture.Shown(drawing);
}

int SetBkMode(CanvasHandle canvas, int mode) {
    if (canvas == nullptr) {
        return 0;
    }
    const int former = canvas->BackgroundMode();
    canvas->SetBackgroundMode(mode);
    return former;
}

} // namespace vcl
