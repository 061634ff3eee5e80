// Colours, fonts, brushes, pens and the canvas that controls and handlers draw on. Nothing here
// knows the toolkit: a canvas draws through the paint device of the paint under way, which the
// back end supplies.
#pragma once

#include "Classes.h"
#include "Picture.h"
#include "Scaling.h"
#include "TextLayout.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace vcl {

namespace backend {
class PaintDevice;
}

// A colour 0x00BBGGRR, or a system colour 0xFF0000nn resolved by the back end.
using TColor = std::int32_t;

constexpr TColor RGBColor(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}
constexpr TColor SystemColor(SysColor color) {
    return static_cast<TColor>(0xFF000000U | static_cast<unsigned>(color));
}
constexpr bool IsSystemColor(TColor color) {
    return (static_cast<std::uint32_t>(color) & 0xFF000000U) == 0xFF000000U;
}

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clWindow = SystemColor(SysColor::Window);
inline constexpr TColor clWindowText = SystemColor(SysColor::WindowText);
inline constexpr TColor clHighlight = SystemColor(SysColor::Highlight);
inline constexpr TColor clHighlightText = SystemColor(SysColor::HighlightText);
inline constexpr TColor clBtnFace = SystemColor(SysColor::ButtonFace);
inline constexpr TColor clBtnShadow = SystemColor(SysColor::ButtonShadow);
inline constexpr TColor clGrayText = SystemColor(SysColor::GrayText);
inline constexpr TColor clBtnText = SystemColor(SysColor::ButtonText);
inline constexpr TColor clBtnHighlight = SystemColor(SysColor::ButtonHighlight);
inline constexpr TColor cl3DDkShadow = SystemColor(SysColor::DarkShadow);
inline constexpr TColor cl3DLight = SystemColor(SysColor::Light);

// The face a font of this name is drawn in on this platform: the name itself, or, for the faces
// of the game's descriptions that the platform lacks ("MS Sans Serif", "Arial"), the face with
// the same letter widths that stands in for them (Liberation Sans).
[[nodiscard]] String StandInFace(const String& name);

// What a colour stands for on this screen, system colours resolved by the back end.
Rgb ColorToRgb(TColor color);
// A colour's red, green and blue as the original's 0x00BBGGRR value.
constexpr Rgb RgbOf(TColor color) {
    const auto v = static_cast<std::uint32_t>(color);
    return {static_cast<std::uint8_t>(v & 0xFFU), static_cast<std::uint8_t>((v >> 8) & 0xFFU),
            static_cast<std::uint8_t>((v >> 16) & 0xFFU)};
}
// The colour named in a form description (clBtnFace, clBlue...), or false when unknown.
bool IdentToColor(std::string_view ident, TColor& color);

enum TBrushStyle : std::uint8_t { bsSolid, bsClear };
enum TPenStyle : std::uint8_t { psSolid, psClear };

// Brushes, pens and fonts tell their owner when they change, so it can repaint.
class TGraphicsObject : public TObject {
public:
    std::function<void()> OnChange;

protected:
    void Changed() const {
        if (OnChange) {
            OnChange();
        }
    }
};

class TFont : public TGraphicsObject {
public:
    TFont() = default;
    // Copies every attribute of another font, as the original's Assign does.
    void Assign(const TFont& other);

    Property<String> Name{[this] { return name_; }, [this](String v) { Set(name_, std::move(v)); }};
    // Negative: the character height in pixels; positive: the cell height.
    Property<int> Height{[this] { return height_; }, [this](int v) { Set(height_, v); }};
    // Points at 96 pixels per inch.
    Property<int> Size{[this] { return SizeFromHeight(); }, [this](int v) { SetSize(v); }};
    Property<TFontStyles> Style{[this] { return style_; },
                                [this](TFontStyles v) { Set(style_, v); }};
    Property<TColor> Color{[this] { return color_; }, [this](TColor v) { Set(color_, v); }};
    Property<int> Charset{[this] { return charset_; }, [this](int v) { Set(charset_, v); }};

    // What the back end needs to make the font: its face, or the one that stands in for it where
    // the platform lacks it (StandInFace).
    [[nodiscard]] FontFace Face() const;

    // The largest character height a font may be given, in pixels either way.
    static constexpr int MaxHeight = 1000;

private:
    template <class V> void Set(V& field, V value) {
        if (field != value) {
            field = std::move(value);
            Changed();
        }
    }
    [[nodiscard]] int SizeFromHeight() const;
    void SetSize(int points);

    String name_ = "MS Sans Serif";
    int height_ = -11;
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
    int charset_ = DEFAULT_CHARSET;
};

class TBrush : public TGraphicsObject {
public:
    Property<TColor> Color{[this] { return color_; },
                           [this](TColor v) {
                               color_ = v;
                               style_ = bsSolid;
                               Changed();
                           }};
    Property<TBrushStyle> Style{[this] { return style_; },
                                [this](TBrushStyle v) {
                                    style_ = v;
                                    Changed();
                                }};

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

class TPen : public TGraphicsObject {
public:
    Property<TColor> Color{[this] { return color_; },
                           [this](TColor v) {
                               color_ = v;
                               Changed();
                           }};
    // Pixels, 0 to MaxWidth; 0 draws as thin as 1.
    Property<int> Width{[this] { return width_; }, [this](int v) { SetWidth(v); }};
    Property<TPenStyle> Style{[this] { return style_; },
                              [this](TPenStyle v) {
                                  style_ = v;
                                  Changed();
                              }};

    static constexpr int MaxWidth = 1000;

private:
    void SetWidth(int v);
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
};

class TCanvas;
// What the original's canvas hands to SetBkMode: the canvas itself here.
using CanvasHandle = TCanvas*;

// Drawing operations in the original's terms, over the paint device of the paint under way, in
// the design pixels of the control being painted: the canvas puts them on the screen's pixels
// with its window's scaling.
class TCanvas : public TObject {
public:
    TCanvas();

    TFont* const Font{&font_};
    TBrush* const Brush{&brush_};
    TPen* const Pen{&pen_};
    // What SetBkMode takes: the canvas itself. As on the original, taking the handle puts the
    // brush's text background in place, so a SetBkMode that follows holds until the brush changes.
    [[nodiscard]] CanvasHandle Handle() {
        RealizeBrush();
        return this;
    }

    void FillRect(const TRect& r);
    void TextOut(int x, int y, const String& text);
    // Text laid out in a rectangle, as labels draw their captions.
    void TextRect(const TRect& r, const String& text, unsigned flags);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Rectangle(int x1, int y1, int x2, int y2);
    void DrawFocusRect(const TRect& r);
    // A picture from its top-left corner, drawn for the screen's scale; its left-out pixels leave
    // what lies under them.
    void Draw(int x, int y, const TPicture& picture);
    [[nodiscard]] int TextWidth(const String& text) const;
    [[nodiscard]] int TextHeight(const String& text) const;

    // Text background: transparent (1) or opaque in the brush colour (2), as SetBkMode sets it.
    void SetBackgroundMode(int mode);
    [[nodiscard]] int BackgroundMode() const { return bkMode_; }

    // The layer starts and ends a paint; outside a paint, drawing does nothing. `origin` is where
    // the canvas's (0, 0) lies in the design of the surface the device paints (the control's
    // place in its window), `scaling` how that design is put on the device's pixels.
    void BeginPaint(backend::PaintDevice* device, const Scaling& scaling = {}, TPoint origin = {});
    void EndPaint();
    [[nodiscard]] bool Painting() const { return device_ != nullptr; }

private:
    void RealizeBrush();
    // A point and a rectangle of the canvas on the device.
    [[nodiscard]] int X(int x) const;
    [[nodiscard]] int Y(int y) const;
    [[nodiscard]] TRect OnDevice(const TRect& r) const;

    TFont font_;
    TBrush brush_;
    TPen pen_;
    backend::PaintDevice* device_ = nullptr;
    Scaling scaling_;
    TPoint origin_;
    int bkMode_ = 2;
    bool brushDirty_ = true;
};

} // namespace vcl
