// A picture reduced smoothly to a smaller size, or enlarged smoothly to a larger one.
#include "Picture.h"

#include <algorithm>
#include <utility>

namespace vcl {

Bitmap Reduce(const Bitmap& source, int width, int height) {
    Bitmap out;
    if (source.Empty() || width <= 0 || height <= 0) {
        return out;
    }
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const double sx = static_cast<double>(source.width) / width;
    const double sy = static_cast<double>(source.height) / height;
    for (int y = 0; y < height; ++y) {
        const double y0 = y * sy;
        const double y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            const double x0 = x * sx;
            const double x1 = (x + 1) * sx;
            // Each source pixel the target pixel covers, weighed by how much of it it covers.
            double a = 0;
            double r = 0;
            double g = 0;
            double b = 0;
            double area = 0;
            for (int v = static_cast<int>(y0); v < source.height && v < y1; ++v) {
                const double wy = std::min<double>(v + 1, y1) - std::max<double>(v, y0);
                for (int u = static_cast<int>(x0); u < source.width && u < x1; ++u) {
                    const double w = wy * (std::min<double>(u + 1, x1) - std::max<double>(u, x0));
                    const std::uint32_t p = source.Pixel(u, v);
                    const double alpha = (p >> 24U) / 255.0;
                    a += w * alpha;
                    r += w * alpha * ((p >> 16U) & 0xFFU);
                    g += w * alpha * ((p >> 8U) & 0xFFU);
                    b += w * alpha * (p & 0xFFU);
                    area += w;
                }
            }
            std::uint32_t pixel = 0;
            if (a > 0 && area > 0) {
                const auto channel = [a](double c) {
                    return static_cast<std::uint32_t>(std::clamp(c / a + 0.5, 0.0, 255.0));
                };
                pixel = static_cast<std::uint32_t>(std::clamp(a / area * 255 + 0.5, 0.0, 255.0))
                            << 24U |
                        channel(r) << 16U | channel(g) << 8U | channel(b);
            }
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] = pixel;
        }
    }
    return out;
}

Bitmap Enlarge(const Bitmap& source, int width, int height) {
    Bitmap out;
    if (source.Empty() || width <= 0 || height <= 0) {
        return out;
    }
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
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
            double a = 0;
            double r = 0;
            double g = 0;
            double b = 0;
            const std::pair<std::uint32_t, double> near[] = {
                {source.Pixel(u, v), (1 - wx) * (1 - wy)},
                {source.Pixel(u1, v), wx * (1 - wy)},
                {source.Pixel(u, v1), (1 - wx) * wy},
                {source.Pixel(u1, v1), wx * wy}};
            for (const auto& [p, w] : near) {
                const double alpha = w * (p >> 24U) / 255.0;
                a += alpha;
                r += alpha * ((p >> 16U) & 0xFFU);
                g += alpha * ((p >> 8U) & 0xFFU);
                b += alpha * (p & 0xFFU);
            }
            std::uint32_t pixel = 0;
            if (a > 0) {
                const auto channel = [a](double c) {
                    return static_cast<std::uint32_t>(std::clamp(c / a + 0.5, 0.0, 255.0));
                };
                pixel = static_cast<std::uint32_t>(std::clamp(a * 255 + 0.5, 0.0, 255.0)) << 24U |
                        channel(r) << 16U | channel(g) << 8U | channel(b);
            }
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)] = pixel;
        }
    }
    return out;
}

} // namespace vcl
