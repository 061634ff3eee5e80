// What the window tests share on every back end: colours, pictures and the test program's start.
#include "Seam.h"

#include <cstdio>
#include <cstdlib>

namespace fenetres {

Couleur Affichee(vcl::TColor color) {
    const vcl::Rgb rgb = vcl::ColorToRgb(color);
    return {rgb.r, rgb.g, rgb.b};
}

bool Proche(const Couleur& a, const Couleur& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Nom(const Couleur& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r & 0xFF, c.g & 0xFF, c.b & 0xFF);
    return text;
}

Couleur Image::Pixel(int x, int y) const {
    if (!Contient(x, y)) {
        return {-1, -1, -1};
    }
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur) +
                                   static_cast<std::size_t>(x)];
    return {static_cast<int>((p >> 16) & 0xFFU), static_cast<int>((p >> 8) & 0xFFU),
            static_cast<int>(p & 0xFFU)};
}

Image Image::Partie(int x, int y, int w, int h) const {
    Image part;
    part.largeur = w;
    part.hauteur = h;
    part.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            if (Contient(x + col, y + row)) {
                part.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                            static_cast<std::size_t>(col)] =
                    pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(largeur) +
                           static_cast<std::size_t>(x + col)];
            }
        }
    }
    return part;
}

void Veilleur::Vu(const Message& m) {
    ++vus_;
    if (notes_ != nullptr) {
        notes_->push_back(m);
    }
    if (aChaque_) {
        aChaque_(m);
    }
}

std::vector<Message> MessagesPendant(const std::function<void()>& action,
                                     const std::function<void(const Message&)>& aChaque) {
    std::vector<Message> textes;
    {
        const Veilleur veilleur(&textes, aChaque, false);
        action();
        // The errors the action raised are shown once it has returned.
        Attendre(60);
    }
    return textes;
}

Couleur Pixel(vcl::TForm* form, int x, int y) {
    return Capture(form).Pixel(x, y);
}

} // namespace fenetres
