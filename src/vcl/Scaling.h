// How a window's design pixels become the pixels of its screen.
#pragma once

#include "Types.h"

namespace vcl {

// Times dpi / design, each coordinate rounded half up on its own, so that controls that touch or
// overlap at the design size touch and overlap the same way at every scale, and the parts of a
// drawing keep their places. Lengths that stand alone (a pen, a font's height) are rounded half
// away from zero.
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

// The same face for a screen of another scale.
[[nodiscard]] FontFace ScaledFace(const FontFace& face, const Scaling& scaling);

} // namespace vcl
