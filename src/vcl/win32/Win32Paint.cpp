// The canvas's drawings with GDI, and the fonts they select.
#include "Win32Backend.h"

#include <map>

namespace vcl::win32 {

// Converts in two passes: the first, with no buffer, only counts the UTF-16 units, the second
// fills a string of that size. The length is given explicitly, so no ending 0 is counted. An empty
// text returns early because the system call treats a length of 0 as an error.
std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

// The reverse of Wide, with the same two passes: L"é" is one unit and gives n = 2 bytes. The last
// two arguments must be null for CP_UTF8, or the call fails.
String Utf8(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    String utf8(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                        nullptr, nullptr);
    return utf8;
}

// Makes each font once and keeps it in the map. The handle is shared by the later calls with an
// equal FontFace, so a caller selects it but must not delete it.
HFONT FontOf(const FontFace& font) {
    // The fonts the descriptions name ("MS Sans Serif", "Arial"), from the system, by face.
    static std::map<FontFace, HFONT> fonts;
    auto it = fonts.find(font);
    if (it == fonts.end()) {
        LOGFONTW lf{};
        lf.lfHeight = font.height;
        lf.lfWeight = (font.style & fsBold) != 0 ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (font.style & fsItalic) != 0 ? TRUE : FALSE;
        lf.lfUnderline = (font.style & fsUnderline) != 0 ? TRUE : FALSE;
        lf.lfStrikeOut = (font.style & fsStrikeOut) != 0 ? TRUE : FALSE;
        lf.lfCharSet = static_cast<BYTE>(font.charset);
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        // Smoothed in grey, never in coloured stripes: the edges of a letter keep its colour.
        lf.lfQuality = ANTIALIASED_QUALITY;
        lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        const std::wstring face = Wide(font.name);
        // Copies at most 31 characters; lf starts zeroed, so the 32nd stays 0 and ends even a name
        // that was cut.
        wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        it = fonts.emplace(font, CreateFontIndirectW(&lf)).first;
    }
    return it->second;
}

// Used for drawing in TextRect and for measuring in Win32WidgetSet::TextBlock, so a text is
// measured by the rules it is drawn with. With tfShowAccel "&Open" shows an underlined O; without
// it the & is drawn as it stands.
UINT LabelFlags(unsigned flags) {
    return DT_LEFT | DT_TOP | DT_EXPANDTABS | ((flags & tfWordBreak) != 0 ? DT_WORDBREAK : 0U) |
           ((flags & tfShowAccel) != 0 ? 0U : DT_NOPREFIX);
}

// ---- the device ----

void DcDevice::BeginPart(const TRect& bounds) {
    saved_ = SaveDC(dc_);
    // The origin moves before the clip is set, because the clip is given in the moved coordinates.
    // For a part at (10, 20), 50 wide, a point drawn at (0, 0) lands at (10, 20) of the
    // surrounding drawing, and nothing shows from x = 60 on.
    OffsetViewportOrgEx(dc_, bounds.Left, bounds.Top, nullptr);
    IntersectClipRect(dc_, 0, 0, bounds.Width(), bounds.Height());
}

void DcDevice::EndPart() {
    // Brings back the origin and the clip, and also the font, colours and modes the part's
    // drawings changed.
    RestoreDC(dc_, saved_);
}

void DcDevice::FillRect(const TRect& r, Rgb color) {
    const RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    // The stock DC brush takes its colour from the device context, so there is no brush to make or
    // delete for each fill.
    SetDCBrushColor(dc_, ToColorRef(color));
    ::FillRect(dc_, &rc, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Holds for the TextAt calls that follow; TextRect sets its own mode and puts this one back.
void DcDevice::SetTextBackground(bool opaque, Rgb color) {
    ::SetBkMode(dc_, opaque ? OPAQUE : TRANSPARENT);
    ::SetBkColor(dc_, ToColorRef(color));
}

void DcDevice::TextAt(int x, int y, const String& text, const FontFace& font, Rgb color) {
    const std::wstring wide = Wide(text);
    SelectObject(dc_, FontOf(font));
    SetTextColor(dc_, ToColorRef(color));
    // TA_NOUPDATECP makes the text start at x and y rather than at the context's current position.
    SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    ::TextOutW(dc_, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

void DcDevice::TextRect(const TRect& r, const String& text, const FontFace& font, Rgb color,
                        unsigned flags) {
    const std::wstring wide = Wide(text);
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    SelectObject(dc_, FontOf(font));
    SetTextColor(dc_, ToColorRef(color));
    const int former = ::SetBkMode(dc_, TRANSPARENT);
    DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &rc, LabelFlags(flags));
    ::SetBkMode(dc_, former);
}

// Selects the pen and brush of one figure for as long as the object lives, then puts the former
// ones back. An absent fill or pen becomes the stock null object, so that the context's previous
// one is not used by mistake.
class DcDevice::Tools {
public:
    Tools(HDC dc, std::optional<Rgb> fill, std::optional<Rgb> pen, int width) : dc_(dc) {
        if (pen) {
            pen_ = CreatePen(PS_SOLID, std::max(1, width), ToColorRef(*pen));
        }
        formerPen_ = SelectObject(dc_, pen ? pen_ : GetStockObject(NULL_PEN));
        if (fill) {
            SetDCBrushColor(dc_, ToColorRef(*fill));
        }
        formerBrush_ = SelectObject(dc_, GetStockObject(fill ? DC_BRUSH : NULL_BRUSH));
    }
    ~Tools() {
        // The former pen must be back before pen_ is deleted: GDI does not delete a pen that is
        // still selected. Stock objects are not deleted.
        SelectObject(dc_, formerPen_);
        SelectObject(dc_, formerBrush_);
        if (pen_ != nullptr) {
            DeleteObject(pen_);
        }
    }
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;
    Tools(Tools&&) = delete;
    Tools& operator=(Tools&&) = delete;

    // A figure with no pen reaches one pixel further right and down on this platform.
    [[nodiscard]] int Extra() const { return pen_ == nullptr ? 1 : 0; }

private:
    HDC dc_;
    HPEN pen_ = nullptr;
    HGDIOBJ formerPen_;
    HGDIOBJ formerBrush_;
};

void DcDevice::Ellipse(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                       int penWidth) {
    const Tools tools(dc_, fill, pen, penWidth);
    ::Ellipse(dc_, box.Left, box.Top, box.Right + tools.Extra(), box.Bottom + tools.Extra());
}

// GDI leaves out the right and bottom edges. For a box from 0 to 10 a pen's outline ends at pixel
// 9; without a pen the fill would end at 8, so Extra passes 11 to reach 9 again.
void DcDevice::Rectangle(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                         int penWidth) {
    const Tools tools(dc_, fill, pen, penWidth);
    ::Rectangle(dc_, box.Left, box.Top, box.Right + tools.Extra(), box.Bottom + tools.Extra());
}

// Drawn by inverting, so a second call with the same rectangle removes it.
void DcDevice::DrawFocusRect(const TRect& r) {
    const RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    ::DrawFocusRect(dc_, &rc);
}

namespace {
// A picture as GDI draws it: a bitmap of premultiplied pixels, the left-out ones clear.
struct NativeBitmap {
    // Owned here and deleted once, which is why copies and moves are ruled out.
    HBITMAP bitmap = nullptr;
    NativeBitmap() = default;
    NativeBitmap(const NativeBitmap&) = delete;
    NativeBitmap& operator=(const NativeBitmap&) = delete;
    NativeBitmap(NativeBitmap&&) = delete;
    NativeBitmap& operator=(NativeBitmap&&) = delete;
    ~NativeBitmap() {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
    }
};

// On failure returns an object whose bitmap is null, which DrawBitmap keeps and skips. The picture
// must not hold more than width times height pixels, since the copy below runs over all of them.
std::shared_ptr<NativeBitmap> MakeNative(const Bitmap& picture) {
    auto native = std::make_shared<NativeBitmap>();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    // With this order, and no padding between rows at 32 bits, out[i] and picture.pixels[i] are
    // the same point.
    info.bmiHeader.biHeight = -picture.height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    native->bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (native->bitmap == nullptr || bits == nullptr) {
        return native;
    }
    auto* out = static_cast<std::uint32_t*>(bits);
    // GDI blends premultiplied pixels: each colour times the pixel's alpha.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t p = picture.pixels[i];
        const std::uint32_t alpha = p >> 24U;
        // Adding 127 rounds to the nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 =
        // 100. Alpha 0 gives 0 and alpha 255 leaves the colour unchanged.
        const auto times = [alpha](std::uint32_t c) { return (c * alpha + 127U) / 255U; };
        out[i] = alpha << 24U | times((p >> 16U) & 0xFFU) << 16U | times((p >> 8U) & 0xFFU) << 8U |
                 times(p & 0xFFU);
    }
    GdiFlush();
    return native;
}
} // namespace

void DcDevice::DrawBitmap(int x, int y, const Bitmap& bitmap) {
    // Converted at the first drawing and kept with the picture. Pixels changed later do not show
    // unless native is cleared.
    if (!bitmap.native) {
        bitmap.native = MakeNative(bitmap);
    }
    const auto* native = static_cast<const NativeBitmap*>(bitmap.native.get());
    if (native->bitmap == nullptr) {
        return;
    }
    HDC source = CreateCompatibleDC(dc_);
    const HGDIOBJ former = SelectObject(source, native->bitmap);
    // The constant alpha of 255 adds no fading, so only each pixel's own alpha counts.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(dc_, x, y, bitmap.width, bitmap.height, source, 0, 0, bitmap.width, bitmap.height,
                  blend);
    // The bitmap must leave this context before it goes, since the next drawing selects it into a
    // new one.
    SelectObject(source, former);
    DeleteDC(source);
}

// The high bit of GetKeyState means the key is down; the mask drops the toggle bit. The state is
// that of the last message the thread took from its queue, so it fits the key message being
// handled, not the keyboard at this instant.
TShiftState KeyShift() {
    TShiftState s = 0;
    s |= (GetKeyState(VK_SHIFT) & 0x8000) != 0 ? ssShift : 0;
    s |= (GetKeyState(VK_CONTROL) & 0x8000) != 0 ? ssCtrl : 0;
    s |= (GetKeyState(VK_MENU) & 0x8000) != 0 ? ssAlt : 0;
    return s;
}

} // namespace vcl::win32
