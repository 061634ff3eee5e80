// Pictures of the game's resources, with their drawings for larger screen scales.
#include "Picture.h"

#include "Application.h"
#include "BitmapFile.h"

#include <cmath>

namespace vcl {

namespace {
// A picture file of the game's resources: its bytes where the back end holds them, else a copy.
struct PictureFile {
    std::optional<std::string> copy;
    std::string_view bytes;
    bool found = false;
    explicit PictureFile(const String& file) {
        backend::WidgetSet& ws = backend::Current();
        const String name = "resources/" + file;
        if (const auto view = ws.ResourceView(name)) {
            bytes = *view;
            found = true;
        } else if ((copy = ws.Resource(name))) {
            bytes = *copy;
            found = true;
        }
    }
    bool Decode(Bitmap& out) const { return backend::Current().DecodePicture(bytes, out); }
};

// A picture file of the game's resources, decoded; false when there is none or it cannot be.
bool ReadPicture(const String& file, Bitmap& out) {
    const PictureFile picture(file);
    return picture.found && picture.Decode(out) && !out.Empty();
}
} // namespace

bool TPicture::LoadFromResource(const String& name) {
    const PictureFile file(name);
    if (!file.found) {
        return false;
    }
    // Only the design drawing's size, from the file's header; a file of another kind is read
    // whole at once, as it must be to know its size.
    Drawing design{1, name, std::nullopt};
    int width = 0;
    int height = 0;
    if (!PictureFileSize(file.bytes, width, height)) {
        Bitmap read;
        if (!file.Decode(read) || read.Empty()) {
            return false;
        }
        width = read.width;
        height = read.height;
        design.bitmap = std::move(read);
    }
    design_ = std::move(design);
    width_ = width;
    height_ = height;
    if (design_.bitmap) {
        LeaveOutBackground(*design_.bitmap);
    }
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
    // The same files, each read again when this picture first needs it (with its background
    // left out or not): nothing the other one read is copied.
    design_ = Drawing{other.design_.scale, other.design_.resource, std::nullopt};
    width_ = other.width_;
    height_ = other.height_;
    larger_.clear();
    for (const Drawing& l : other.larger_) {
        larger_.push_back({l.scale, l.resource, std::nullopt});
    }
    reduced_.clear();
    leaveOut_ = leaveOutBackground;
    if (design_.resource.empty() && other.design_.bitmap) {
        design_.bitmap = *other.design_.bitmap; // (not read from a file: kept as it is)
        design_.bitmap->native.reset();
        LeaveOutBackground(*design_.bitmap);
    }
}

const Bitmap& TPicture::Read(const Drawing& drawing, bool pixels) const {
    // A drawing the screen has taken a copy of has let its pixels go: read again when they are
    // asked for.
    const bool letGo = drawing.bitmap && drawing.bitmap->pixels.empty() && !drawing.bitmap->Empty();
    if (!drawing.bitmap || (pixels && letGo)) {
        Bitmap read;
        drawing.bitmap = !drawing.resource.empty() && ReadPicture(drawing.resource, read)
                             ? std::move(read)
                             : Bitmap{};
        LeaveOutBackground(*drawing.bitmap);
    }
    return *drawing.bitmap;
}

const Bitmap& TPicture::Image() const {
    return Read(design_, true);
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
        return Empty() || Image().Empty() ? nullptr : &Image();
    }
    for (const Drawing& l : larger_) {
        if (std::abs(l.scale - scale) < 1e-6) {
            const Bitmap& read = Read(l, true);
            return read.Empty() ? nullptr : &read;
        }
    }
    return nullptr;
}

const Bitmap& TPicture::ForScreen(double scale, int width, int height) const {
    // The drawing made for the nearest scale at or above the screen's, else the largest, else
    // the design.
    const auto made = [this](const Drawing& d) { return !Read(d, false).Empty(); };
    const Drawing* chosen = scale <= 1 + 1e-6 && !Empty() && made(design_) ? &design_ : nullptr;
    for (const Drawing& l : larger_) {
        if (chosen == nullptr && l.scale + 1e-6 >= scale && made(l)) {
            chosen = &l;
        }
    }
    for (auto l = larger_.rbegin(); chosen == nullptr && l != larger_.rend(); ++l) {
        if (made(*l)) {
            chosen = &*l;
        }
    }
    if (chosen == nullptr) {
        chosen = &design_;
    }
    const Bitmap& drawn = Read(*chosen, false);
    // Enlarged only on a screen of a scale above every drawing's (a phone's 300 %), so that it
    // still covers its place; a drawing made for the scale is never enlarged by the pixel its
    // rounding may leave.
    const bool above =
        scale > chosen->scale + 1e-6 && (width > drawn.width || height > drawn.height);
    if (width <= 0 || height <= 0 || drawn.Empty() ||
        (!above && width >= drawn.width && height >= drawn.height)) {
        return drawn;
    }
    for (const Bitmap& r : reduced_) {
        if (r.width == width && r.height == height) {
            return r;
        }
    }
    if (reduced_.size() >= 4) {
        reduced_.clear();
    }
    const Bitmap& source = Read(*chosen, true);
    reduced_.push_back(
        above ? Enlarge(source, width, height)
              : Reduce(source, std::min(width, source.width), std::min(height, source.height)));
    return reduced_.back();
}

void TPicture::Shown(const Bitmap& drawing) const {
    // The screen keeps its own copy of what it has shown (Bitmap::native): the pixels here are
    // not held twice.
    if (!drawing.native || drawing.pixels.empty()) {
        return;
    }
    const auto letGo = [&drawing](Bitmap& b) {
        if (&b == &drawing) {
            std::vector<std::uint32_t>().swap(b.pixels);
        }
    };
    if (design_.bitmap) {
        letGo(*design_.bitmap);
    }
    for (const Drawing& l : larger_) {
        if (l.bitmap) {
            letGo(*l.bitmap);
        }
    }
    for (Bitmap& r : reduced_) {
        letGo(r);
    }
}

} // namespace vcl
