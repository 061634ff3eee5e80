// What the window tests share on every back end: colours, pictures, the message boxes seen, the
// controls found from their native objects and the test program's start.
#include "Seam.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace seam {

// Holds the helpers that need no window system of their own: colours and pictures are compared and
// cut, and a menu item or native handle is traced to its place in a form. Where a screen is needed
// they call the functions the back end fills in, so PixelAt goes through Grab and OnScreen through
// ScreenScale. MessagesDuring keeps a MessageWatcher alive around an action; the back end hands
// each box to Saw, which counts it and passes it on.
Colour ColourOf(vcl::TColor color) {
    const vcl::Rgb rgb = vcl::ColorToRgb(color);
    return {rgb.r, rgb.g, rgb.b};
}

// The scale is first made a whole number of pixels per inch: a factor of 1.5 gives 144 over 96, so
// an edge designed at 21 lands on 32.
vcl::TRect OnScreen(vcl::TForm* form, const vcl::TRect& design) {
    // Each edge on its own, rounded half up, as the layer and the toolkits place them.
    const vcl::Scaling scaling{static_cast<int>(std::lround(96 * ScreenScale(form))), 96};
    return scaling(design);
}

bool Near(const Colour& a, const Colour& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string Hex(const Colour& c) {
    char text[8];
    // The sign, six digits and the terminator fill the eight bytes exactly. The masks hold each
    // part to two digits, so a -1 prints as ff.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r & 0xFF, c.g & 0xFF, c.b & 0xFF);
    return text;
}

Colour Image::At(int x, int y) const {
    if (!Contains(x, y)) {
        return {-1, -1, -1};
    }
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)];
    return {static_cast<int>((p >> 16) & 0xFFU), static_cast<int>((p >> 8) & 0xFFU),
            static_cast<int>(p & 0xFFU)};
}

Image Image::Part(int x, int y, int w, int h) const {
    Image part;
    part.width = w;
    part.height = h;
    // Starts all black, so what reaches past the picture stays 0. Neither size may be negative, as
    // the casts would make it huge.
    part.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            if (Contains(x + col, y + row)) {
                part.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                            static_cast<std::size_t>(col)] =
                    pixels[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x + col)];
            }
        }
    }
    return part;
}

void MessageWatcher::Saw(const Message& m) {
    ++seen_;
    if (notes_ != nullptr) {
        notes_->push_back(m);
    }
    if (onEach_) {
        onEach_(m);
    }
}

std::vector<Message> MessagesDuring(const std::function<void()>& action,
                                    const std::function<void(const Message&)>& onEach) {
    std::vector<Message> texts;
    {
        // The inner block ends the watcher before the list is returned, since a back end's
        // destructor may still handle events and add to it.
        const MessageWatcher watcher(&texts, onEach, false);
        action();
        // The errors the action raised are shown once it has returned.
        ProcessEventsFor(60);
    }
    return texts;
}

vcl::TWinControl* ControlWithHandle(const vcl::TForm* form, const void* handle) {
    for (int i = 0; i < form->ControlCount(); ++i) {
        auto* c = dynamic_cast<vcl::TWinControl*>(form->Controls(i));
        if (c != nullptr && c->Handle() == handle) {
            return c;
        }
    }
    return nullptr;
}

std::vector<int> MenuPath(const vcl::TMenuItem* item) {
    std::vector<int> path;
    // The topmost item, which has no parent, adds no index. Climbing upwards, each index goes in
    // front: the third entry of the bar's second menu gives {1, 2}.
    for (; item != nullptr && item->Parent() != nullptr; item = item->Parent()) {
        const vcl::TMenuItem* parent = item->Parent();
        for (int i = 0; i < parent->Count(); ++i) {
            if (parent->Items(i) == item) {
                path.insert(path.begin(), i);
            }
        }
    }
    return path;
}

int WithApplication(int argc, char** argv, const std::function<int()>& body) {
    vcl::TApplication application(argc, argv, BackEnd());
    vcl::Application->Initialize();
    return body();
}

Colour PixelAt(vcl::TForm* form, int x, int y) {
    return Grab(form).At(x, y);
}

WindowFrame FrameAsTold(const vcl::backend::FrameStyle& frame) {
    WindowFrame shown;
    shown.closeBox = frame.closeBox;
    shown.minimizeBox = frame.minimizeBox;
    shown.maximizeBox = frame.maximizeBox;
    shown.resizable = frame.resizable;
    shown.toolWindow = frame.kind == vcl::backend::FrameStyle::Kind::Tool;
    shown.inTaskBar = frame.inTaskBar;
    return shown;
}

} // namespace seam
