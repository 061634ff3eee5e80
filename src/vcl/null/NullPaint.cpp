// The null back end's paint device: a plain rasteriser of the canvas's drawings (text as a bar
// of ink as wide as the back end measures it).
#include "NullPaint.h"

#include <algorithm>

namespace vcl::null {

// Rasterises drawing calls straight into the caller's image, which is held by reference and so
// must outlive the device. The shapes and text reduce to single pixels that pass through Put,
// which shifts them by the innermost origin and drops those outside the innermost clip. The two
// stacks grow and shrink together, and their first entries, pushed here, must stay for as long as
// anything is drawn. That first clip is cut to the image, which keeps Put's index in range.
MemoryDevice::MemoryDevice(Bitmap& image, const TRect& clip, backend::WidgetSet& measure)
    : image_(image), measure_(measure) {
    clips_.push_back(clip.Intersect({0, 0, image.width, image.height}));
    origins_.push_back({0, 0});
}

// The bounds are relative to the enclosing part. Inside an origin of (10, 10), bounds starting at
// (5, 5) put the new origin at (15, 15).
void MemoryDevice::BeginPart(const TRect& bounds) {
    const TPoint o = origins_.back();
    const TRect onImage = bounds.Offset(o.X, o.Y);
    clips_.push_back(clips_.back().Intersect(onImage));
    // The origin is the part's own corner, not the clipped one, so a part that is half hidden
    // keeps its drawing in place.
    origins_.push_back({onImage.Left, onImage.Top});
}

// Must pair with a BeginPart: one call too many would pop the constructor's entries, which Put and
// Get read unchecked.
void MemoryDevice::EndPart() {
    clips_.pop_back();
    origins_.pop_back();
}

void MemoryDevice::FillRect(const TRect& r, Rgb color) {
    for (int y = r.Top; y < r.Bottom; ++y) {
        for (int x = r.Left; x < r.Right; ++x) {
            Put(x, y, color);
        }
    }
}

// Kept until the next call, across parts too; only TextAt reads it.
void MemoryDevice::SetTextBackground(bool opaque, Rgb color) {
    opaque_ = opaque;
    background_ = color;
}

void MemoryDevice::TextAt(int x, int y, const String& text, const FontFace& font, Rgb color) {
    const TSize size = measure_.TextExtent(font, text);
    if (opaque_) {
        FillRect({x, y, x + size.cx, y + size.cy}, background_);
    }
    // The ink of the text: a bar in the middle of its line.
    FillRect({x, y + size.cy / 3, x + size.cx, y + size.cy * 2 / 3}, color);
}

// Text starts at the left edge and is cut at the right one; tfShowAccel is the only flag that
// changes the result, and no background is filled.
void MemoryDevice::TextRect(const TRect& r, const String& text, const FontFace& font, Rgb color,
                            unsigned flags) {
    const String shown = (flags & tfShowAccel) != 0 ? ShownCaption(text) : text;
    const TSize size = measure_.TextExtent(font, shown);
    FillRect(
        {r.Left, r.Top + size.cy / 3, std::min(r.Right, r.Left + size.cx), r.Top + size.cy * 2 / 3},
        color);
}

void MemoryDevice::Ellipse(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                           int penWidth) {
    const double cx = (box.Left + box.Right) / 2.0;
    const double cy = (box.Top + box.Bottom) / 2.0;
    const double rx = box.Width() / 2.0;
    const double ry = box.Height() / 2.0;
    const double ring = std::max(1, penWidth);
    for (int y = box.Top; y < box.Bottom; ++y) {
        for (int x = box.Left; x < box.Right; ++x) {
            // Tests the pixel's centre, hence the 0.5. A box with no width or height never gets
            // here, so the radii are not zero.
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy > 1) {
                continue;
            }
            // The ring is what lies outside a second ellipse, smaller by the pen's width; the
            // floor of 0.5 keeps a thick pen from dividing by zero or a negative radius.
            const double ix = (x + 0.5 - cx) / std::max(0.5, rx - ring);
            const double iy = (y + 0.5 - cy) / std::max(0.5, ry - ring);
            const bool inside = ix * ix + iy * iy <= 1;
            if (!inside && pen) {
                Put(x, y, *pen);
            } else if (fill) {
                Put(x, y, *fill);
            }
        }
    }
}

void MemoryDevice::Rectangle(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                             int penWidth) {
    const int ring = std::max(1, penWidth);
    for (int y = box.Top; y < box.Bottom; ++y) {
        for (int x = box.Left; x < box.Right; ++x) {
            // With a pen of 2 on a box from 0 to 10, columns 0, 1, 8 and 9 are edge. Without a pen
            // the edge takes the fill.
            const bool edge = x < box.Left + ring || x >= box.Right - ring || y < box.Top + ring ||
                              y >= box.Bottom - ring;
            if (edge && pen) {
                Put(x, y, *pen);
            } else if (fill) {
                Put(x, y, *fill);
            }
        }
    }
}

void MemoryDevice::DrawFocusRect(const TRect& r) {
    // Dotted, inverting: drawn twice, it is gone.
    for (int x = r.Left; x < r.Right; x += 2) {
        Invert(x, r.Top);
        Invert(x, r.Bottom - 1);
    }
    // Starts below the top row and stops before the bottom one, as a corner inverted a second time
    // would vanish.
    for (int y = r.Top + 2; y < r.Bottom - 1; y += 2) {
        Invert(r.Left, y);
        Invert(r.Right - 1, y);
    }
}

void MemoryDevice::DrawBitmap(int x, int y, const Bitmap& bitmap) {
    for (int v = 0; v < bitmap.height; ++v) {
        for (int u = 0; u < bitmap.width; ++u) {
            const std::uint32_t p = bitmap.Pixel(u, v);
            const std::uint32_t alpha = p >> 24U;
            if (alpha == 0) {
                continue;
            }
            const Rgb under = Get(x + u, y + v);
            const auto mix = [alpha](std::uint32_t over, std::uint8_t was) {
                // Colours are not premultiplied: 200 over 100 at alpha 128 gives 38300 / 255, so
                // 150.
                return static_cast<std::uint8_t>((over * alpha + was * (255U - alpha)) / 255U);
            };
            Put(x + u, y + v,
                {mix((p >> 16U) & 0xFFU, under.r), mix((p >> 8U) & 0xFFU, under.g),
                 mix(p & 0xFFU, under.b)});
        }
    }
}

void MemoryDevice::Put(int x, int y, Rgb c) {
    const TPoint o = origins_.back();
    x += o.X;
    y += o.Y;
    if (clips_.back().Contains(x, y)) {
        image_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) +
                      static_cast<std::size_t>(x)] =
            0xFF000000U | std::uint32_t{c.r} << 16U | std::uint32_t{c.g} << 8U | c.b;
    }
}

// Checks the image's limits but not the clip: a pixel read outside the clip is harmless, since Put
// won't write it back.
Rgb MemoryDevice::Get(int x, int y) const {
    const TPoint o = origins_.back();
    x += o.X;
    y += o.Y;
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) {
        return {};
    }
    const std::uint32_t p = image_.Pixel(x, y);
    return {static_cast<std::uint8_t>(p >> 16U), static_cast<std::uint8_t>(p >> 8U),
            static_cast<std::uint8_t>(p)};
}

void MemoryDevice::Invert(int x, int y) {
    const Rgb c = Get(x, y);
    Put(x, y,
        {static_cast<std::uint8_t>(255 - c.r), static_cast<std::uint8_t>(255 - c.g),
         static_cast<std::uint8_t>(255 - c.b)});
}

String ShownCaption(const String& caption) {
    String shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // The character after an ampersand is copied unexamined, so "&&&x" gives "&x"; an
        // ampersand at the very end is kept.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
        }
        shown += caption[i];
    }
    return shown;
}

} // namespace vcl::null
