// A picture reduced smoothly to a smaller size, or enlarged smoothly to a larger one.
#include "Picture.h"

#include <algorithm>
#include <utility>

namespace vcl {

namespace {

// The target picture, `width` by `height` and every pixel clear, or an empty one when there is
// nothing to resample.
Bitmap Blank(const Bitmap& source, int width, int height) {
    Bitmap out;
    if (source.Empty() || width <= 0 || height <= 0) {
        return out;
    }
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return out;
}

// Source pixels mixed into one, their colours weighed by their weight and by their alpha, so
// that a clear pixel lends no colour to its neighbours.
class Mix {
public:
    void Add(std::uint32_t p, double weight) {
        const double alpha = weight * ((p >> 24U) / 255.0);
        a_ += alpha;
        r_ += alpha * ((p >> 16U) & 0xFFU);
        g_ += alpha * ((p >> 8U) & 0xFFU);
        b_ += alpha * (p & 0xFFU);
    }
    // The mixed pixel, over `weights`: the sum of the weights given.
    [[nodiscard]] std::uint32_t Pixel(double weights) const {
        if (a_ <= 0 || weights <= 0) {
            return 0;
        }
        const auto channel = [this](double c) {
            return static_cast<std::uint32_t>(std::clamp(c / a_ + 0.5, 0.0, 255.0));
        };
        return static_cast<std::uint32_t>(std::clamp(a_ / weights * 255 + 0.5, 0.0, 255.0)) << 24U |
               channel(r_) << 16U | channel(g_) << 8U | channel(b_);
    }

private:
    double a_ = 0;
    double r_ = 0;
    double g_ = 0;
    double b_ = 0;
};

} // namespace

Bitmap Reduce(const Bitmap& source, int width, int height) {
    Bitmap out = Blank(source, width, height);
    if (out.Empty()) {
        return out;
    }
    const double sx = static_cast<double>(source.width) / width;
    const double sy = static_cast<double>(source.height) / height;
    for (int y = 0; y < height; ++y) {
        const double y0 = y * sy;
        const double y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            const double x0 = x * sx;
            const double x1 = (x + 1) * sx;
            // Each source pixel the target pixel covers, weighed by how much of it it covers.
            Mix mix;
            double area = 0;
            for (int v = static_cast<int>(y0); v < source.height && v < y1; ++v) {
                const double wy = std::min<double>(v + 1, y1) - std::max<double>(v, y0);
                for (int u = static_cast<int>(x0); u < source.width && u < x1; ++u) {
                    const double w = wy * (std::min<double>(u + 1, x1) - std::max<double>(u, x0));
                    mix.Add(source.Pixel(u, v), w);
                    area += w;
                }
            }
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] = mix.Pixel(area);
        }
    }
    return out;
}

Bitmap Enlarge(const Bitmap& source, int width, int height) {
    Bitmap out = Blank(source, width, height);
    if (out.Empty()) {
        return out;
    }
    const double sx = static_cast<double>(source.width) / width;
    const double sy = static_cast<double>(source.height) / height;
    // Where the centre of a target pixel falls among the source's, and its two neighbours.
    const auto locate = [](double centre, int size, int& first, double& weight) {
        const double at = std::clamp(centre - 0.5, 0.0, static_cast<double>(size - 1));
        first = std::min(static_cast<int>(at), size - 1);
        weight = at - first;
    };
    for (int y = 0; y < height; ++y) {
        int v = 0;
        double wy = 0;
        locate((y + 0.5) * sy, source.height, v, wy);
        const int v1 = std::min(v + 1, source.height - 1);
        for (int x = 0; x < width; ++x) {
            int u = 0;
            double wx = 0;
            locate((x + 0.5) * sx, source.width, u, wx);
            const int u1 = std::min(u + 1, source.width - 1);
            Mix mix;
            mix.Add(source.Pixel(u, v), (1 - wx) * (1 - wy));
            mix.Add(source.Pixel(u1, v), wx * (1 - wy));
            mix.Add(source.Pixel(u, v1), (1 - wx) * wy);
            mix.Add(source.Pixel(u1, v1), wx * wy);
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] = mix.Pixel(1.0);
        }
    }
    return out;
}

} // namespace vcl
