// A window's design put on its screen's pixels.
#include "Scaling.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vcl {

// ---- scaling ----

namespace {
// The floor of a / b, b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int Clamped(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
}
} // namespace

int Scaling::operator()(int v) const {
    if (Identity()) {
        return v;
    }
    // Half up: floor(v * dpi / design + 1/2).
    return Clamped(FloorDiv(2 * std::int64_t{v} * dpi + design, 2 * std::int64_t{design}));
}

TRect Scaling::operator()(const TRect& r) const {
    return {(*this)(r.Left), (*this)(r.Top), (*this)(r.Right), (*this)(r.Bottom)};
}

int Scaling::Length(int v) const {
    if (Identity()) {
        return v;
    }
    const int magnitude = (*this)(v < 0 ? -v : v);
    return v < 0 ? -magnitude : magnitude;
}

int Scaling::Back(int v) const {
    if (Identity()) {
        return v;
    }
    return Clamped(FloorDiv(std::int64_t{v} * design, dpi));
}

TRect Scaling::Back(const TRect& r) const {
    if (Identity()) {
        return r;
    }
    // Every design pixel whose screen pixels the part touches.
    return {Back(r.Left), Back(r.Top),
            Clamped(FloorDiv(std::int64_t{r.Right} * design + dpi - 1, dpi)),
            Clamped(FloorDiv(std::int64_t{r.Bottom} * design + dpi - 1, dpi))};
}

FontFace ScaledFace(const FontFace& face, const Scaling& scaling) {
    FontFace scaled = face;
    scaled.height = scaling.Length(face.height);
    return scaled;
}

} // namespace vcl
