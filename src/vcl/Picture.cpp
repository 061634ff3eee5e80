// Pictures of the game's resources, with their drawings for larger screen scales.
#include "Picture.h"

#include "Application.h"

#include <cmath>

namespace vcl {

namespace {
bool ReadPicture(const String& file, Bitmap& out) {
    backend::WidgetSet& ws = backend::Current();
    const auto bytes = ws.Resource("resources/" + file);
    return bytes && ws.DecodePicture(*bytes, out) && !out.Empty();
}
} // namespace

bool TPicture::LoadFromResource(const String& name) {
    Bitmap design;
    if (!ReadPicture(name, design)) {
        return false;
    }
    design_ = std::move(design);
    LeaveOutBackground(design_);
    // The drawings for larger scales ("titre@2x.png"), read when first needed.
    larger_.clear();
    reduced_.clear();
    const std::size_t dot = name.rfind('.');
    const String stem = name.substr(0, dot);
    const String extension = dot == String::npos ? String() : name.substr(dot);
    for (const auto& [scale, suffix] : Scales) {
        String file = stem;
        file.append(suffix).append(extension);
        larger_.push_back({scale, std::move(file), std::nullopt});
    }
    return true;
}

void TPicture::Assign(const TPicture& other, bool leaveOutBackground) {
    design_ = other.design_;
    design_.native.reset();
    larger_.clear();
    for (const Larger& l : other.larger_) {
        larger_.push_back({l.scale, l.resource, std::nullopt});
    }
    reduced_.clear();
    leaveOut_ = leaveOutBackground;
    LeaveOutBackground(design_);
}

void TPicture::LeaveOutBackground(Bitmap& bitmap) const {
    if (!leaveOut_ || bitmap.Empty()) {
        return;
    }
    const std::uint32_t background = bitmap.Pixel(0, bitmap.height - 1);
    for (std::uint32_t& p : bitmap.pixels) {
        if (p == background) {
            p = 0;
        }
    }
}

const Bitmap* TPicture::DrawnFor(double scale) const {
    if (std::abs(scale - 1) < 1e-6) {
        return design_.Empty() ? nullptr : &design_;
    }
    for (const Larger& l : larger_) {
        if (std::abs(l.scale - scale) < 1e-6) {
            if (!l.bitmap) {
                Bitmap read;
                l.bitmap = ReadPicture(l.resource, read) ? std::move(read) : Bitmap{};
                LeaveOutBackground(*l.bitmap);
            }
            return l.bitmap->Empty() ? nullptr : &*l.bitmap;
        }
    }
    return nullptr;
}

const Bitmap& TPicture::ForScreen(double scale, int width, int height) const {
    // The drawing made for the nearest scale at or above the screen's, else the largest.
    const Bitmap* drawn = scale <= 1 + 1e-6 ? &design_ : nullptr;
    for (const Larger& l : larger_) {
        if (drawn == nullptr && l.scale + 1e-6 >= scale) {
            drawn = DrawnFor(l.scale);
        }
    }
    for (auto l = larger_.rbegin(); drawn == nullptr && l != larger_.rend(); ++l) {
        drawn = DrawnFor(l->scale);
    }
    if (drawn == nullptr) {
        drawn = &design_;
    }
    if (width <= 0 || height <= 0 || (width >= drawn->width && height >= drawn->height)) {
        return *drawn; // never enlarged
    }
    for (const Bitmap& r : reduced_) {
        if (r.width == width && r.height == height) {
            return r;
        }
    }
    if (reduced_.size() >= 4) {
        reduced_.clear();
    }
    reduced_.push_back(
        Reduce(*drawn, std::min(width, drawn->width), std::min(height, drawn->height)));
    return reduced_.back();
}

} // namespace vcl
