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

Rgb ColorToRgb(TColor color) {
    if (IsSystemColor(color)) {
        return backend::Current().SystemColor(static_cast<SystemColorIndex>(color & 0xFF));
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

// ---- rectangles ----

TRect TRect::Intersect(const TRect& o) const {
    TRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
            std::min(Bottom, o.Bottom)};
    return r.Empty() ? TRect{} : r;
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
        device_->FillRect(r, ColorToRgb(brush_.Color));
    }
}

void TCanvas::TextOut(int x, int y, const String& text) {
    if (device_ == nullptr) {
        return;
    }
    RealizeBrush();
    device_->TextAt(x, y, text, font_, ColorToRgb(font_.Color));
}

void TCanvas::TextRect(const TRect& r, const String& text, unsigned flags) {
    if (device_ == nullptr) {
        return;
    }
    RealizeBrush();
    device_->TextRect(r, text, font_, ColorToRgb(font_.Color), flags);
}

int TCanvas::TextWidth(const String& text) const {
    return backend::Current().TextExtent(font_, text).cx;
}

int TCanvas::TextHeight(const String& text) const {
    return backend::Current().TextExtent(font_, text).cy;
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

int SetBkMode(CanvasHandle canvas, int mode) {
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
    return true;
}

// ---- bitmap files ----

namespace {
constexpr std::uint32_t kUncompressed = 0; // BI_RGB
constexpr std::uint32_t kBitFields = 3;    // BI_BITFIELDS
} // namespace

std::uint32_t LittleEndian32(std::string_view b, std::size_t at) {
    return at + 4 > b.size()
               ? 0U
               : static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
                     static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8U |
                     static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16U |
                     static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24U;
}
std::uint16_t LittleEndian16(std::string_view b, std::size_t at) {
    return at + 2 > b.size()
               ? std::uint16_t{0}
               : static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                            (static_cast<unsigned char>(b[at + 1]) << 8U));
}
bool DecodeBitmapFile(std::string_view bytes, Bitmap& out) {
    // Blue, green, red (and alpha) a pixel, rows from the bottom or from the top.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        return false;
    }
    const std::uint32_t offset = LittleEndian32(bytes, 10);
    const auto width = static_cast<std::int32_t>(LittleEndian32(bytes, 18));
    const auto height = static_cast<std::int32_t>(LittleEndian32(bytes, 22));
    const std::uint16_t bits = LittleEndian16(bytes, 28);
    const std::uint32_t compression = LittleEndian32(bytes, 30);
    const bool bottomUp = height > 0;
    const std::int32_t rows = bottomUp ? height : -height;
    if (width <= 0 || rows <= 0 || width > 32767 || rows > 32767 || (bits != 32 && bits != 24) ||
        (compression != kUncompressed && compression != kBitFields)) {
        return false;
    }
    // Channels where a 32-bit picture is written with its masks: the usual ones only.
    const std::uint32_t headerSize = LittleEndian32(bytes, 14);
    if (compression == kBitFields &&
        (headerSize < 56 || LittleEndian32(bytes, 54) != 0x00FF0000U ||
         LittleEndian32(bytes, 58) != 0x0000FF00U || LittleEndian32(bytes, 62) != 0x000000FFU)) {
        return false;
    }
    const std::size_t stride = (static_cast<std::size_t>(width) * bits / 8 + 3) / 4 * 4;
    if (offset + stride * static_cast<std::size_t>(rows) > bytes.size()) {
        return false;
    }
    out.width = width;
    out.height = rows;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
    for (std::int32_t y = 0; y < rows; ++y) {
        const std::size_t line =
            offset + stride * static_cast<std::size_t>(bottomUp ? rows - 1 - y : y);
        for (std::int32_t x = 0; x < width; ++x) {
            const std::size_t at = line + static_cast<std::size_t>(x) * bits / 8;
            const auto byte = [&bytes](std::size_t i) {
                return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
            };
            const std::uint32_t pixel =
                bits == 32 ? LittleEndian32(bytes, at)
                           : 0xFF000000U | byte(at + 2) << 16U | byte(at + 1) << 8U | byte(at);
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] = pixel;
        }
    }
    return true;
}

} // namespace vcl
