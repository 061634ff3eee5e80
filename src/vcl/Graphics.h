// Colours, fonts, brushes, pens, pictures and the canvas that controls and handlers draw on.
#pragma once

#include "Classes.h"

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;
class QImage;
class QPixmap;
class QFont;
class QColor;

namespace vcl {

// A colour 0x00BBGGRR, or a system colour 0xFF0000nn taken from the toolkit's palette.
using TColor = std::int32_t;

constexpr TColor RGBColor(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}
constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0xFF000000U | index);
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
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);

// The 0x00BBGGRR value that a colour stands for on this screen (system colours resolved).
std::uint32_t ColorToRGB(TColor color);
QColor ToQColor(TColor color);
// The colour named in a form description (clBtnFace, clBlue...), or false when unknown.
bool IdentToColor(std::string_view ident, TColor& color);

// A point and a rectangle; a rectangle's right and bottom edges are exclusive.
struct TPoint {
    int X = 0;
    int Y = 0;
};
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    [[nodiscard]] int Width() const { return Right - Left; }
    [[nodiscard]] int Height() const { return Bottom - Top; }
};
inline TRect Rect(int l, int t, int r, int b) {
    return TRect{l, t, r, b};
}

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;
enum TBrushStyle : std::uint8_t { bsSolid, bsClear };
enum TPenStyle : std::uint8_t { psSolid, psClear };

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int ANSI_CHARSET = 0;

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
    TFont();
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

    // The toolkit font that draws this one ("MS Sans Serif" and "Arial" become Liberation Sans).
    [[nodiscard]] QFont ToQFont() const;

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
    Property<int> Width{[this] { return width_; },
                        [this](int v) {
                            width_ = v;
                            Changed();
                        }};
    Property<TPenStyle> Style{[this] { return style_; },
                              [this](TPenStyle v) {
                                  style_ = v;
                                  Changed();
                              }};

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
};

// What a form description writes for a colour (clBtnFace, 8454143) and for a set of font
// styles ([fsBold, fsItalic]); a value they cannot take raises EBadValue.
TColor ColorValue(const DfmValue& v);
TFontStyles FontStyleValue(const DfmValue& v);

// The description properties of a font that `font` finds in a component, under a prefix:
// "Font.Name", "Font.Height"... for a control's own font.
template <class T>
void FontProperties(ClassBuilder<T>& b, const String& prefix, TFont* (*font)(T&)) {
    b.Prop(prefix + ".Name", [font](T& c, const DfmValue& v) { font(c)->Name = v.Str(); })
        .Prop(prefix + ".Height", [font](T& c, const DfmValue& v) { font(c)->Height = v.Int(); })
        .Prop(prefix + ".Size", [font](T& c, const DfmValue& v) { font(c)->Size = v.Int(); })
        .Prop(prefix + ".Style",
              [font](T& c, const DfmValue& v) { font(c)->Style = FontStyleValue(v); })
        .Prop(prefix + ".Color",
              [font](T& c, const DfmValue& v) { font(c)->Color = ColorValue(v); })
        .Prop(prefix + ".Charset", [font](T& c, const DfmValue& v) {
            font(c)->Charset = v.kind == DfmValue::Kind::Integer
                                   ? v.Int()
                                   : v.Enum({{"ANSI_CHARSET", ANSI_CHARSET},
                                             {"DEFAULT_CHARSET", DEFAULT_CHARSET}});
        });
}

class TCanvas;
using HDC = TCanvas*;

// Drawing operations in the original's terms, over the toolkit's painter of the paint under way.
class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;

    TFont* const Font;
    TBrush* const Brush;
    TPen* const Pen;
    // What SetBkMode takes: the canvas itself. As on the original, taking the handle puts the
    // brush's text background in place, so a SetBkMode that follows holds until the brush changes.
    [[nodiscard]] HDC Handle() {
        RealizeBrush();
        return this;
    }

    void FillRect(const TRect& r);
    void TextOut(int x, int y, const String& text);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Rectangle(int x1, int y1, int x2, int y2);
    void DrawFocusRect(const TRect& r);
    [[nodiscard]] int TextWidth(const String& text);
    [[nodiscard]] int TextHeight(const String& text);

    // Text background: transparent (1) or opaque in the brush colour (2), as SetBkMode sets it.
    void SetBackgroundMode(int mode) { bkMode_ = mode; }
    [[nodiscard]] int BackgroundMode() const { return bkMode_; }

    // The layer starts and ends a paint; outside a paint, drawing does nothing.
    void BeginPaint(QPainter* painter);
    void EndPaint();
    [[nodiscard]] bool Painting() const { return painter_ != nullptr; }

private:
    void RealizeBrush();
    // The toolkit font of Font, made again only when its name, height or style change.
    const QFont& CurrentFont();

    struct Cache;
    std::unique_ptr<Cache> cache_;
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TBrush> brush_;
    std::unique_ptr<TPen> pen_;
    QPainter* painter_ = nullptr;
    int bkMode_ = 2;
    bool brushDirty_ = true;
};

// A picture read from the game's resources by file name ("titre.png").
class TPicture : public TObject {
public:
    TPicture();
    ~TPicture() override;
    // Loads a picture of the game's resources; false when there is no such picture.
    bool LoadFromResource(const String& name);
    [[nodiscard]] int Width() const;
    [[nodiscard]] int Height() const;
    [[nodiscard]] bool Empty() const;
    [[nodiscard]] const QImage& Image() const;
    [[nodiscard]] const String& Source() const { return source_; }

private:
    std::unique_ptr<QImage> image_;
    String source_;
};

} // namespace vcl
