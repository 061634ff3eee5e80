// Bitmap files read into pictures' pixels, and the size of a picture file from its header.
#include "BitmapFile.h"

#include <bit>
#include <cstring>
#include <optional>

namespace vcl {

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
namespace {
// Where a bitmap file keeps its pixels and how, from its header.
struct BitmapLayout {
    std::size_t offset = 0; // of the first row in the file
    std::size_t stride = 0; // bytes a row, padded to 4
    std::int32_t width = 0;
    std::int32_t rows = 0;
    std::uint16_t bits = 0; // 24 or 32
    bool bottomUp = true;   // the last row first
};

// The layout of a bitmap file that DecodeBitmapFile reads, its pixels all within its bytes.
std::optional<BitmapLayout> ReadBitmapLayout(std::string_view bytes) {
    // Blue, green, red (and alpha) a pixel, rows from the bottom or from the top.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        return std::nullopt;
    }
    BitmapLayout layout;
    layout.offset = LittleEndian32(bytes, 10);
    layout.width = static_cast<std::int32_t>(LittleEndian32(bytes, 18));
    const auto height = static_cast<std::int32_t>(LittleEndian32(bytes, 22));
    layout.bits = LittleEndian16(bytes, 28);
    const std::uint32_t compression = LittleEndian32(bytes, 30);
    layout.bottomUp = height > 0;
    layout.rows = layout.bottomUp ? height : -height;
    if (layout.width <= 0 || layout.rows <= 0 || layout.width > 32767 || layout.rows > 32767 ||
        (layout.bits != 32 && layout.bits != 24) ||
        (compression != kUncompressed && compression != kBitFields)) {
        return std::nullopt;
    }
    // Channels where a 32-bit picture is written with its masks: the usual ones only.
    const std::uint32_t headerSize = LittleEndian32(bytes, 14);
    if (compression == kBitFields &&
        (headerSize < 56 || LittleEndian32(bytes, 54) != 0x00FF0000U ||
         LittleEndian32(bytes, 58) != 0x0000FF00U || LittleEndian32(bytes, 62) != 0x000000FFU)) {
        return std::nullopt;
    }
    layout.stride = (static_cast<std::size_t>(layout.width) * layout.bits / 8 + 3) / 4 * 4;
    if (layout.offset + layout.stride * static_cast<std::size_t>(layout.rows) > bytes.size()) {
        return std::nullopt;
    }
    return layout;
}
} // namespace

bool DecodeBitmapFile(std::string_view bytes, Bitmap& out) {
    const std::optional<BitmapLayout> layout = ReadBitmapLayout(bytes);
    if (!layout) {
        return false;
    }
    const auto width = static_cast<std::size_t>(layout->width);
    out.width = layout->width;
    out.height = layout->rows;
    out.pixels.resize(width * static_cast<std::size_t>(layout->rows));
    for (std::int32_t y = 0; y < layout->rows; ++y) {
        const std::size_t line =
            layout->offset +
            layout->stride * static_cast<std::size_t>(layout->bottomUp ? layout->rows - 1 - y : y);
        std::uint32_t* row = out.pixels.data() + static_cast<std::size_t>(y) * width;
        if (layout->bits == 32 && std::endian::native == std::endian::little) {
            // Blue, green, red, alpha: in this order in memory, each pixel is 0xAARRGGBB.
            std::memcpy(row, bytes.data() + line, width * sizeof(std::uint32_t));
            continue;
        }
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t at = line + x * layout->bits / 8;
            const auto byte = [&bytes](std::size_t i) {
                return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
            };
            row[x] = layout->bits == 32
                         ? LittleEndian32(bytes, at)
                         : 0xFF000000U | byte(at + 2) << 16U | byte(at + 1) << 8U | byte(at);
        }
    }
    return true;
}

bool PictureFileSize(std::string_view bytes, int& width, int& height) {
    if (const std::optional<BitmapLayout> layout = ReadBitmapLayout(bytes)) {
        width = layout->width;
        height = layout->rows;
        return true;
    }
    // A PNG file: its signature, then its header chunk (IHDR) first, its width and height
    // big-endian.
    constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || bytes.substr(0, 8) != signature || bytes.substr(12, 4) != "IHDR") {
        return false;
    }
    const auto big = [bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            v = v << 8U | static_cast<unsigned char>(bytes[at + i]);
        }
        return v;
    };
    const std::uint32_t w = big(16);
    const std::uint32_t h = big(20);
    if (w == 0 || h == 0 || w > 32767 || h > 32767) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace vcl
