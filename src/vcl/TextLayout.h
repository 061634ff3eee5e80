// Captions as labels show them: access keys, and lines wrapped at a width.
#pragma once

#include "Types.h"

#include <vector>

namespace vcl {

// What a caption shows: "&&" made one "&", a single "&" marking the next letter dropped.
[[nodiscard]] String StripAccelChars(const String& caption);
// A caption wrapped as a label wraps it (tfWordBreak) at `width` in the font's pixels: its lines.
[[nodiscard]] std::vector<String> WrapLines(const FontFace& font, const String& text, int width,
                                            unsigned flags);

} // namespace vcl
