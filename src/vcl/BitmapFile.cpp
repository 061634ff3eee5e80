// Bitmap files read into pictures' pixels.
#include "BitmapFile.h"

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
