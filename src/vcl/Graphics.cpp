// Colours, fonts and the canvas, drawn through the back end's paint device.
#include "Graphics.h"

#include "Backend.h"
#include "WinApi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// ---- scaling ----

namespace {
// The floor of a / b, b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int Clamped(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
}
} // namespace

int Scaling::operator()(int v) const {
    if (Identity()) {
        return v;
    }
    // Half up: floor(v * dpi / design + 1/2).
    return Clamped(FloorDiv(2 * std::int64_t{v} * dpi + design, 2 * std::int64_t{design}));
}

TRect Scaling::operator()(const TRect& r) const {
    return {(*this)(r.Left), (*this)(r.Top), (*this)(r.Right), (*this)(r.Bottom)};
}

int Scaling::Length(int v) const {
    if (Identity()) {
        return v;
    }
    const int magnitude = (*this)(v < 0 ? -v : v);
    return v < 0 ? -magnitude : magnitude;
}

int Scaling::Back(int v) const {
    if (Identity()) {
        return v;
    }
    return Clamped(FloorDiv(std::int64_t{v} * design, dpi));
}

TRect Scaling::Back(const TRect& r) const {
    if (Identity()) {
        return r;
    }
    // Every design pixel whose screen pixels the part touches.
    return {Back(r.Left), Back(r.Top),
            Clamped(FloorDiv(std::int64_t{r.Right} * design + dpi - 1, dpi)),
            Clamped(FloorDiv(std::int64_t{r.Bottom} * design + dpi - 1, dpi))};
}

FontFace FontFace::Scaled(const Scaling& scaling) const {
    FontFace scaled = *this;
    scaled.height = scaling.Length(height);
    return scaled;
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
    device_->TextAt(X(x), Y(y), text, font_.Face().Scaled(scaling_), ColorToRgb(font_.Color));
}

void TCanvas::TextRect(const TRect& r, const String& text, unsigned flags) {
    if (device_ == nullptr) {
        return;
    }
    RealizeBrush();
    const FontFace face = font_.Face().Scaled(scaling_);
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

String StripAccelChars(const String& caption) {
    String shown;
    shown.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i; // "&&" is one "&"; "&x" marks x as the access key
        }
        shown += caption[i];
    }
    return shown;
}

std::vector<String> WrapLines(const FontFace& font, const String& text, int width, unsigned flags) {
    // As a label wraps its caption: at spaces, each line as long as the width lets it, a word
    // wider than the width alone on its line; the spaces where it wraps are not drawn.
    backend::WidgetSet& ws = backend::Current();
    const auto shown = [flags](const String& s) {
        return (flags & tfShowAccel) != 0 ? StripAccelChars(s) : s;
    };
    std::vector<String> lines;
    String line;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t space = text.find(' ', i);
        const std::size_t end = space == String::npos ? text.size() : space;
        const String word = text.substr(i, end - i);
        String longer = line;
        if (!longer.empty()) {
            longer += ' ';
        }
        longer += word;
        if (!line.empty() && ws.TextExtent(font, shown(longer)).cx > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        i = end == text.size() ? end : end + 1;
    }
    if (!line.empty() || lines.empty()) {
        lines.push_back(line);
    }
    return lines;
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
    device_->DrawBitmap(
        X(x), Y(y),
        picture.ForScreen(scale, onScreen(picture.Width()), onScreen(picture.Height())));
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

namespace {
bool ReadPicture(const String& file, Bitmap& out) {
    backend::WidgetSet& ws = backend::Current();
    const auto bytes = ws.Resource("resources/" + file);
    return bytes && ws.DecodePicture(*bytes, out) && !out.Empty();
}
} // namespace

bool TPicture::LoadFromResource(const String& name) {
    Bitmap design;
    if (!ReadPicture(name, design)) {
        return false;
    }
    design_ = std::move(design);
    LeaveOutBackground(design_);
    // The drawings for larger scales ("titre@2x.png"), read when first needed.
    larger_.clear();
    reduced_.clear();
    const std::size_t dot = name.rfind('.');
    const String stem = name.substr(0, dot);
    const String extension = dot == String::npos ? String() : name.substr(dot);
    for (const auto& [scale, suffix] : Scales) {
        String file = stem;
        file.append(suffix).append(extension);
        larger_.push_back({scale, std::move(file), std::nullopt});
    }
    return true;
}

void TPicture::Assign(const TPicture& other, bool leaveOutBackground) {
    design_ = other.design_;
    design_.native.reset();
    larger_.clear();
    for (const Larger& l : other.larger_) {
        larger_.push_back({l.scale, l.resource, std::nullopt});
    }
    reduced_.clear();
    leaveOut_ = leaveOutBackground;
    LeaveOutBackground(design_);
}

void TPicture::LeaveOutBackground(Bitmap& bitmap) const {
    if (!leaveOut_ || bitmap.Empty()) {
        return;
    }
    const std::uint32_t background = bitmap.Pixel(0, bitmap.height - 1);
    for (std::uint32_t& p : bitmap.pixels) {
        if (p == background) {
            p = 0;
        }
    }
}

const Bitmap* TPicture::DrawnFor(double scale) const {
    if (std::abs(scale - 1) < 1e-6) {
        return design_.Empty() ? nullptr : &design_;
    }
    for (const Larger& l : larger_) {
        if (std::abs(l.scale - scale) < 1e-6) {
            if (!l.bitmap) {
                Bitmap read;
                l.bitmap = ReadPicture(l.resource, read) ? std::move(read) : Bitmap{};
                LeaveOutBackground(*l.bitmap);
            }
            return l.bitmap->Empty() ? nullptr : &*l.bitmap;
        }
    }
    return nullptr;
}

const Bitmap& TPicture::ForScreen(double scale, int width, int height) const {
    // The drawing made for the nearest scale at or above the screen's, else the largest.
    const Bitmap* drawn = scale <= 1 + 1e-6 ? &design_ : nullptr;
    for (const Larger& l : larger_) {
        if (drawn == nullptr && l.scale + 1e-6 >= scale) {
            drawn = DrawnFor(l.scale);
        }
    }
    for (auto l = larger_.rbegin(); drawn == nullptr && l != larger_.rend(); ++l) {
        drawn = DrawnFor(l->scale);
    }
    if (drawn == nullptr) {
        drawn = &design_;
    }
    if (width <= 0 || height <= 0 || (width >= drawn->width && height >= drawn->height)) {
        return *drawn; // never enlarged
    }
    for (const Bitmap& r : reduced_) {
        if (r.width == width && r.height == height) {
            return r;
        }
    }
    if (reduced_.size() >= 4) {
        reduced_.clear();
    }
    reduced_.push_back(
        Reduce(*drawn, std::min(width, drawn->width), std::min(height, drawn->height)));
    return reduced_.back();
}

Bitmap Reduce(const Bitmap& source, int width, int height) {
    Bitmap out;
    if (source.Empty() || width <= 0 || height <= 0) {
        return out;
    }
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const double sx = static_cast<double>(source.width) / width;
    const double sy = static_cast<double>(source.height) / height;
    for (int y = 0; y < height; ++y) {
        const double y0 = y * sy;
        const double y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            const double x0 = x * sx;
            const double x1 = (x + 1) * sx;
            // Each source pixel the target pixel covers, weighed by how much of it it covers.
            double a = 0;
            double r = 0;
            double g = 0;
            double b = 0;
            double area = 0;
            for (int v = static_cast<int>(y0); v < source.height && v < y1; ++v) {
                const double wy = std::min<double>(v + 1, y1) - std::max<double>(v, y0);
                for (int u = static_cast<int>(x0); u < source.width && u < x1; ++u) {
                    const double w = wy * (std::min<double>(u + 1, x1) - std::max<double>(u, x0));
                    const std::uint32_t p = source.Pixel(u, v);
                    const double alpha = (p >> 24U) / 255.0;
                    a += w * alpha;
                    r += w * alpha * ((p >> 16U) & 0xFFU);
                    g += w * alpha * ((p >> 8U) & 0xFFU);
                    b += w * alpha * (p & 0xFFU);
                    area += w;
                }
            }
            std::uint32_t pixel = 0;
            if (a > 0 && area > 0) {
                const auto channel = [a](double c) {
                    return static_cast<std::uint32_t>(std::clamp(c / a + 0.5, 0.0, 255.0));
                };
                pixel = static_cast<std::uint32_t>(std::clamp(a / area * 255 + 0.5, 0.0, 255.0))
                            << 24U |
                        channel(r) << 16U | channel(g) << 8U | channel(b);
            }
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] = pixel;
        }
    }
    return out;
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
