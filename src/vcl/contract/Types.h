// The plain values that the layer and its back ends hand each other: text, places, colours,
// fonts, pictures, keys and the mouse. Nothing here does anything: the layer's core and every
// back end include it, and neither needs more of the other to speak of these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace vcl {

// The layer's text type. Every text of the game is UTF-8.
using String = std::string;

// A point, a size and a rectangle; a rectangle's right and bottom edges are exclusive.
struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};
struct TSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const TSize&) const = default;
};
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    [[nodiscard]] constexpr int Width() const { return Right - Left; }
    [[nodiscard]] constexpr int Height() const { return Bottom - Top; }
    [[nodiscard]] constexpr bool Empty() const { return Right <= Left || Bottom <= Top; }
    [[nodiscard]] constexpr bool Contains(int x, int y) const {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
    // What both hold; an empty rectangle when they do not meet.
    [[nodiscard]] constexpr TRect Intersect(const TRect& o) const {
        const TRect r{Left > o.Left ? Left : o.Left, Top > o.Top ? Top : o.Top,
                      Right < o.Right ? Right : o.Right, Bottom < o.Bottom ? Bottom : o.Bottom};
        return r.Empty() ? TRect{} : r;
    }
    [[nodiscard]] constexpr TRect Offset(int dx, int dy) const {
        return TRect{Left + dx, Top + dy, Right + dx, Bottom + dy};
    }
    bool operator==(const TRect&) const = default;
};

// A colour as the screen shows it: red, green and blue, 0 to 255 each. The back ends take and
// give colours in this form only; the layer's own TColor (0x00BBGGRR, or a system colour) stays
// in the core, where descriptions and handlers use it.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// The colours of the system's look, which a back end gives as its platform has them.
enum class SysColor : std::uint8_t {
    Window = 5,
    WindowText = 8,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    ButtonHighlight = 20,
    DarkShadow = 21,
    Light = 22,
};

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int ANSI_CHARSET = 0;

// A font as the back ends make it: its face (the one the platform is to use: the layer has put a
// stand-in in place of a face the platform lacks), its character height in the pixels it is
// drawn in (negative; positive: the cell height), its styles and character set.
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
};

// Text drawing flags for labels.
enum TTextFlag : std::uint8_t {
    tfWordBreak = 1, // wrap at spaces within the rectangle's width
    tfShowAccel = 2, // "&&" shows one "&", "&x" underlines x
};

// The pixels of a picture, each 0xAARRGGBB (the order of every picture and image of the game and
// its tests), rows from the top, alpha not premultiplied: a pixel of a picture as drawn is opaque
// or left out (alpha 0), one reduced for a screen between two scales may be partly covered at
// the edges. The back end keeps its own copy for drawing in `native`, made the first time it
// draws the picture; the core may then let `pixels` go (a bitmap whose `pixels` are empty is drawn
// from its `native` copy alone).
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

// A key, numbered as the original platform numbers its virtual keys: digits and letters are
// their characters ('1', 'A'), the others are named here.
using KeyCode = std::uint16_t;
namespace key {
inline constexpr KeyCode Tab = 0x09;
inline constexpr KeyCode Return = 0x0D;
inline constexpr KeyCode Escape = 0x1B;
inline constexpr KeyCode Space = 0x20;
inline constexpr KeyCode PageUp = 0x21;
inline constexpr KeyCode PageDown = 0x22;
inline constexpr KeyCode End = 0x23;
inline constexpr KeyCode Home = 0x24;
inline constexpr KeyCode Left = 0x25;
inline constexpr KeyCode Up = 0x26;
inline constexpr KeyCode Right = 0x27;
inline constexpr KeyCode Down = 0x28;
inline constexpr KeyCode Keypad0 = 0x60; // the keypad's 0 to 9 follow
inline constexpr KeyCode F1 = 0x70;      // F2 to F12 follow
} // namespace key

// What the keyboard and the mouse hold while an event happens.
enum TShiftStateFlag : std::uint16_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64
};
using TShiftState = std::uint16_t;

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// What a window's system reports of a mouse button.
enum class MouseAction : std::uint8_t { Down, DoubleClick, Up };

// The pointer's shape over a control.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crHandPoint = -21;

} // namespace vcl
