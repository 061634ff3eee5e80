// The canvas's drawings on the page's 2D canvases, and the fonts' metrics as the page measures
// them (canvas measureText on the fonts the page carries), kept from one paint to the next.
#include "WebInternal.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace vcl::web {

int PixelSize(const FontFace& font) {
    const int h = font.height < 0 ? -font.height : font.height;
    return std::max(1, h);
}

int StyleBits(const FontFace& font) {
    // Bold 1, italic 2, underline 4, struck out 8, as the layer numbers them.
    return font.style & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
}

int RgbValue(Rgb color) {
    return color.r << 16 | color.g << 8 | color.b;
}

FontMetrics MetricsOf(const FontFace& font) {
    static std::map<FontFace, FontMetrics> known;
    const auto it = known.find(font);
    if (it != known.end()) {
        return it->second;
    }
    // The ascent and the descent each on whole pixels, as the Linux game's fonts round them.
    std::array<double, 2> m{};
    web_font_metrics(font.name.c_str(), PixelSize(font), StyleBits(font) & (fsBold | fsItalic),
                     m.data());
    const int ascent = static_cast<int>(std::ceil(m[0] - 1e-3));
    const int descent = static_cast<int>(std::ceil(m[1] - 1e-3));
    const FontMetrics metrics{ascent, ascent + descent};
    if (known.size() > 64) {
        known.clear();
    }
    known.emplace(font, metrics);
    return metrics;
}

int TextWidth(const FontFace& font, const String& text) {
    // The history's rows measure the same few texts again and again.
    static std::map<std::pair<FontFace, String>, int> known;
    auto key = std::make_pair(font, text);
    const auto it = known.find(key);
    if (it != known.end()) {
        return it->second;
    }
    const double width = web_measure(text.c_str(), font.name.c_str(), PixelSize(font),
                                     StyleBits(font) & (fsBold | fsItalic));
    const int rounded = static_cast<int>(std::lround(width));
    if (known.size() > 1024) {
        known.clear();
    }
    known.emplace(std::move(key), rounded);
    return rounded;
}

namespace {
// Where a byte of a UTF-8 text falls among the page's UTF-16 units.
int Utf16Index(const String& text, int byte) {
    int units = 0;
    for (int i = 0; i < byte && i < static_cast<int>(text.size()); ++i) {
        const auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((c & 0xC0U) != 0x80U) {
            units += c >= 0xF0U ? 2 : 1;
        }
    }
    return units;
}
int Colour(std::optional<Rgb> c) {
    return c ? RgbValue(*c) : -1;
}
} // namespace

void CanvasDevice::BeginPart(const TRect& bounds) {
    web_part_begin(canvas_, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
}

void CanvasDevice::EndPart() {
    web_paint_end(canvas_);
}

void CanvasDevice::FillRect(const TRect& r, Rgb color) {
    if (!r.Empty()) {
        web_fill(canvas_, r.Left, r.Top, r.Right, r.Bottom, RgbValue(color));
    }
}

void CanvasDevice::SetTextBackground(bool opaque, Rgb color) {
    opaque_ = opaque;
    background_ = color;
}

double CanvasDevice::DrawnSize(const FontFace& font) const {
    // A font the layer scaled with the window is its design's height times the scale, rounded to
    // whole pixels (17 for 11 at 150 %): drawn at that height, a line wrapped where the design
    // wraps it would be wider than its label's scaled width, and cut off. The page draws text at
    // any size: the design's height times the scale, 16.5 pixels, as a Linux screen at 150 % shows
    // it. (Above 100 % the design's height is the scaled one over the scale, rounded.)
    const int px = PixelSize(font);
    if (dpi_ <= 96) {
        return px;
    }
    const long design = std::lround(px * 96.0 / dpi_);
    return static_cast<double>(design) * dpi_ / 96.0;
}

void CanvasDevice::Line(int x, int y, const String& text, int accel, const FontFace& font,
                        Rgb color) {
    web_text(canvas_, x, y, text.c_str(), font.name.c_str(), DrawnSize(font), StyleBits(font),
             RgbValue(color), MetricsOf(font).ascent, accel < 0 ? -1 : Utf16Index(text, accel));
}

void CanvasDevice::TextAt(int x, int y, const String& text, const FontFace& font, Rgb color) {
    // Over the text background's colour where it is opaque; a label's text (TextRect) lies on
    // what its label painted.
    if (opaque_) {
        FillRect({x, y, x + TextWidth(font, text), y + MetricsOf(font).height}, background_);
    }
    Line(x, y, text, -1, font, color);
}

void CanvasDevice::TextRect(const TRect& r, const String& text, const FontFace& font, Rgb color,
                            unsigned flags) {
    int top = r.Top;
    for (const backend::CaptionLine& line : backend::CaptionLines(font, text, r.Width(), flags)) {
        Line(r.Left, top, line.text, line.accel, font, color);
        top += MetricsOf(font).height;
    }
}

void CanvasDevice::Ellipse(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                           int penWidth) {
    web_figure(canvas_, 1, box.Left, box.Top, box.Right, box.Bottom, Colour(fill), Colour(pen),
               std::max(1, penWidth));
}

void CanvasDevice::Rectangle(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                             int penWidth) {
    web_figure(canvas_, 0, box.Left, box.Top, box.Right, box.Bottom, Colour(fill), Colour(pen),
               std::max(1, penWidth));
}

void CanvasDevice::DrawFocusRect(const TRect& r) {
    web_focus_rect(canvas_, r.Left, r.Top, r.Right, r.Bottom);
}

void CanvasDevice::DrawBitmap(int x, int y, const Bitmap& bitmap) {
    if (bitmap.Empty()) {
        return;
    }
    if (!bitmap.native) {
        if (bitmap.pixels.empty()) {
            return;
        }
        // The page keeps its own copy, a canvas of the picture; the layer may let its pixels go.
        // The bytes in the order of an image's data on the page (red, green, blue, alpha).
        std::vector<std::uint8_t> rgba(bitmap.pixels.size() * 4);
        std::size_t at = 0;
        for (const std::uint32_t p : bitmap.pixels) {
            rgba[at++] = static_cast<std::uint8_t>(p >> 16U);
            rgba[at++] = static_cast<std::uint8_t>(p >> 8U);
            rgba[at++] = static_cast<std::uint8_t>(p);
            rgba[at++] = static_cast<std::uint8_t>(p >> 24U);
        }
        const int id = web_bitmap_new(rgba.data(), bitmap.width, bitmap.height);
        bitmap.native = std::shared_ptr<void>(new int(id), [](void* p) {
            auto* number = static_cast<int*>(p);
            web_bitmap_delete(*number);
            delete number;
        });
    }
    web_bitmap_draw(canvas_, *static_cast<const int*>(bitmap.native.get()), x, y);
}

} // namespace vcl::web
