// The null back end's paint device: the canvas's drawings rasterised into a window's pixels.
#pragma once

#include "Backend.h"

#include <vector>

namespace vcl::null {

// Draws into an image (0xFFRRGGBB pixels), kept inside `clip`.
class MemoryDevice : public backend::PaintDevice {
public:
    MemoryDevice(Bitmap& image, const TRect& clip, backend::WidgetSet& measure);

    [[nodiscard]] double PixelRatio() const override { return 1.0; }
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
    void Put(int x, int y, Rgb c);
    [[nodiscard]] Rgb Get(int x, int y) const;
    void Invert(int x, int y);

    Bitmap& image_;
    backend::WidgetSet& measure_;
    std::vector<TRect> clips_;
    std::vector<TPoint> origins_;
    bool opaque_ = false;
    Rgb background_{};
};

// What a caption shows: "&&" one "&", a single "&" dropped.
[[nodiscard]] String ShownCaption(const String& caption);

} // namespace vcl::null
