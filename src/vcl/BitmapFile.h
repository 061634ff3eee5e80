// Bitmap files, as the Windows program carries its pictures and the layer's tests read them.
#pragma once

#include "Types.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vcl {

// A bitmap file's pixels (24 or 32 bits a pixel, uncompressed or with the usual channel masks);
// false when the bytes are not such a file.
bool DecodeBitmapFile(std::string_view bytes, Bitmap& out);
// The size of a picture file from its header, without reading its pixels: a bitmap file that
// DecodeBitmapFile reads, or a PNG file; false for anything else.
bool PictureFileSize(std::string_view bytes, int& width, int& height);
// A little-endian number in a file's bytes, 0 past their end.
std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at);
std::uint16_t LittleEndian16(std::string_view bytes, std::size_t at);

} // namespace vcl
