// Colours, fonts, brushes, pens, pictures and the canvas that controls and handlers draw on.
// Nothing here knows the toolkit: a canvas draws through the paint device of the paint under
// way, which the back end supplies.
#pragma once

#include "Classes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace vcl {

namespace backend {
class PaintDevice;
}

// A colour 0x00BBGGRR, or a system colour 0xFF0000nn resolved by the back end.
using TColor = std::int32_t;

constexpr TColor RGBColor(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}
constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0xFF000000U | static_cast<unsigned>(index));
}
constexpr bool IsSystemColor(TColor color) {
    return (static_cast<std::uint32_t>(color) & 0xFF000000U) == 0xFF000000U;
}

// The system colours by their index, as the original platform numbers them.
enum SystemColorIndex : std::uint8_t {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
};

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
inline constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
inline constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
inline constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
inline constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
inline constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
inline constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
inline constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
inline constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
inline constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
inline constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
inline constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);

// A colour as the screen shows it: red, green and blue, 0 to 255 each. The back ends take and
// give colours in this form only; TColor stays in the layer, where descriptions and handlers use
// it.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};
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

// A point, a size and a rectangle; a rectangle's right and bottom edges are exclusive.
struct TPoint {
    int X = 0;
    int Y = 0;
};
struct TSize {
    int cx = 0;
    int cy = 0;
};
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    [[nodiscard]] int Width() const { return Right - Left; }
    [[nodiscard]] int Height() const { return Bottom - Top; }
    [[nodiscard]] bool Empty() const { return Right <= Left || Bottom <= Top; }
    [[nodiscard]] bool Contains(int x, int y) const {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
    [[nodiscard]] TRect Intersect(const TRect& o) const;
    [[nodiscard]] TRect Offset(int dx, int dy) const {
        return TRect{Left + dx, Top + dy, Right + dx, Bottom + dy};
    }
    bool operator==(const TRect&) const = default;
};
inline TRect Rect(int l, int t, int r, int b) {
    return TRect{l, t, r, b};
}

// How a window's design pixels become the pixels of its screen: times dpi / design, each
// coordinate rounded half up on its own, so that controls that touch or overlap at the design
// size touch and overlap the same way at every scale, and the parts of a drawing keep their
// places. Lengths that stand alone (a pen, a font's height) are rounded half away from zero.
struct Scaling {
    int dpi = 96;
    int design = 96;

    [[nodiscard]] bool Identity() const { return dpi == design; }
    [[nodiscard]] double Factor() const { return static_cast<double>(dpi) / design; }
    // A coordinate of the design on the screen.
    [[nodiscard]] int operator()(int v) const;
    [[nodiscard]] TRect operator()(const TRect& r) const;
    // A length on its own.
    [[nodiscard]] int Length(int v) const;
    // A point of the screen in the design: the design pixel it lies in.
    [[nodiscard]] int Back(int v) const;
    // The design pixels a part of the screen touches.
    [[nodiscard]] TRect Back(const TRect& r) const;
    bool operator==(const Scaling&) const = default;
};

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;
enum TBrushStyle : std::uint8_t { bsSolid, bsClear };
enum TPenStyle : std::uint8_t { psSolid, psClear };

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int ANSI_CHARSET = 0;

// A font as the back ends make it: its face, its character height in the pixels it is drawn in
// (negative; positive: the cell height), its styles and character set.
struct FontFace {
    String name = "MS Sans Serif";
    int height = -11;
    TFontStyles style = 0;
    int charset = DEFAULT_CHARSET;
    bool operator==(const FontFace&) const = default;
    // An order, for the back ends' caches of fonts.
    bool operator<(const FontFace& o) const {
        return std::tie(name, height, style, charset) <
               std::tie(o.name, o.height, o.style, o.charset);
    }
    // The same face for a screen of another scale.
    [[nodiscard]] FontFace Scaled(const Scaling& scaling) const;
};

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

    // What the back end needs to make the font.
    [[nodiscard]] FontFace Face() const { return {name_, height_, style_, charset_}; }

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

// The pixels of a picture, each 0xAARRGGBB (the order of every picture and image of the game and
// its tests), rows from the top, alpha not premultiplied: a pixel of a picture as drawn is opaque
// or left out (alpha 0), one reduced for a screen between two scales may be partly covered at
// the edges. The back end keeps its own copy for drawing beside it.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    mutable std::shared_ptr<void> native;

    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] std::uint32_t Pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// A bitmap file's pixels (24 or 32 bits a pixel, uncompressed or with the usual channel masks);
// false when the bytes are not such a file.
bool DecodeBitmapFile(std::string_view bytes, Bitmap& out);
// A little-endian number in a file's bytes, 0 past their end.
std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at);
std::uint16_t LittleEndian16(std::string_view bytes, std::size_t at);

// Text drawing flags for labels.
enum TTextFlag : std::uint8_t {
    tfWordBreak = 1, // wrap at spaces within the rectangle's width
    tfShowAccel = 2, // "&&" shows one "&", "&x" underlines x
};

class TCanvas;
// What the original's canvas hands to SetBkMode: the canvas itself here.
using CanvasHandle = TCanvas*;

// A picture drawn for several screen scales: the design (1) first, then the larger ones, each
// from the same vectors, its size the design size times its scale, rounded half up.
class TPicture;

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

// A picture of the game's resources by file name ("titre.png"), with the drawings of it made for
// larger screen scales ("titre@1.5x.png", "titre@2x.png") when the program carries them. Only the
// design drawing is read at once; a larger one is read the first time a screen of its scale
// paints it, so that a game at 100 % reads none of them.
class TPicture : public TObject {
public:
    // The larger scales a picture may be drawn for, with the end of their file names.
    static constexpr std::pair<double, std::string_view> Scales[] = {{1.5, "@1.5x"}, {2.0, "@2x"}};

    // Loads a picture of the game's resources; false when there is no such picture.
    bool LoadFromResource(const String& name);
    // The same picture, the colour of each drawing's bottom-left pixel left out with
    // `leaveOutBackground` (a transparent picture control).
    void Assign(const TPicture& other, bool leaveOutBackground);
    [[nodiscard]] int Width() const { return Image().width; }
    [[nodiscard]] int Height() const { return Image().height; }
    [[nodiscard]] bool Empty() const { return Image().Empty(); }
    // The design drawing.
    [[nodiscard]] const Bitmap& Image() const { return design_; }
    // The drawing made for this scale, or null when the program carries none.
    [[nodiscard]] const Bitmap* DrawnFor(double scale) const;
    // The picture for a screen of this scale, `width` by `height` pixels: the drawing made for
    // the nearest scale at or above it (the largest, above them all), reduced smoothly to that
    // size if it is larger, never enlarged. The reduced ones are kept for the next paint.
    [[nodiscard]] const Bitmap& ForScreen(double scale, int width, int height) const;

private:
    struct Larger {
        double scale = 1;
        String resource;
        mutable std::optional<Bitmap> bitmap; // once read; empty when there is none
    };
    void LeaveOutBackground(Bitmap& bitmap) const;

    Bitmap design_;
    std::vector<Larger> larger_;
    bool leaveOut_ = false;
    mutable std::vector<Bitmap> reduced_;
};

// What a caption shows: "&&" made one "&", a single "&" marking the next letter dropped.
String StripAccelChars(const String& caption);
// A caption wrapped as a label wraps it (tfWordBreak) at `width` in the font's pixels: its lines.
[[nodiscard]] std::vector<String> WrapLines(const FontFace& font, const String& text, int width,
                                            unsigned flags);

// A picture reduced to a smaller size, each pixel the average of those it covers (their colours
// weighed by how much they cover and by their alpha).
[[nodiscard]] Bitmap Reduce(const Bitmap& source, int width, int height);

} // namespace vcl
