// The window tests' seam on the back end that shows nothing: the layer's core tested without a
// display. Its windows are painted into memory by a plain rasteriser of the paint device (text
// as a bar of ink as wide as the back end measures it), its input is handed to the forms as a
// window system would hand it, and its message boxes are the ones the back end noted.
#include "NullBackend.h"
#include "Seam.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace seam {

namespace {

// A paint device drawing into an image of the window's client area.
class MemoryDevice : public vcl::backend::PaintDevice {
public:
    explicit MemoryDevice(Image& image) : image_(image) {
        clips_.push_back({0, 0, image.width, image.height});
        origins_.push_back({0, 0});
    }

    [[nodiscard]] double PixelRatio() const override { return 1.0; }
    void BeginControl(const vcl::TRect& bounds) override {
        const vcl::TPoint o = origins_.back();
        const vcl::TRect onImage = bounds.Offset(o.X, o.Y);
        clips_.push_back(clips_.back().Intersect(onImage));
        origins_.push_back({onImage.Left, onImage.Top});
    }
    void EndControl() override {
        clips_.pop_back();
        origins_.pop_back();
    }
    void FillRect(const vcl::TRect& r, vcl::Rgb color) override {
        for (int y = r.Top; y < r.Bottom; ++y) {
            for (int x = r.Left; x < r.Right; ++x) {
                Put(x, y, color);
            }
        }
    }
    void SetTextBackground(bool opaque, vcl::Rgb color) override {
        opaque_ = opaque;
        background_ = color;
    }
    void TextAt(int x, int y, const vcl::String& text, const vcl::FontFace& font,
                vcl::Rgb color) override {
        const vcl::TSize size = vcl::backend::Current().TextExtent(font, text);
        if (opaque_) {
            FillRect({x, y, x + size.cx, y + size.cy}, background_);
        }
        // The ink of the text: a bar in the middle of its line.
        FillRect({x, y + size.cy / 3, x + size.cx, y + size.cy * 2 / 3}, color);
    }
    void TextRect(const vcl::TRect& r, const vcl::String& text, const vcl::FontFace& font,
                  vcl::Rgb color, unsigned flags) override {
        const vcl::String shown =
            (flags & vcl::tfShowAccel) != 0 ? vcl::StripAccelChars(text) : text;
        const vcl::TSize size = vcl::backend::Current().TextExtent(font, shown);
        FillRect({r.Left, r.Top + size.cy / 3, std::min(r.Right, r.Left + size.cx),
                  r.Top + size.cy * 2 / 3},
                 color);
    }
    void Ellipse(const vcl::TRect& box, std::optional<vcl::Rgb> fill, std::optional<vcl::Rgb> pen,
                 int penWidth) override {
        const double cx = (box.Left + box.Right) / 2.0;
        const double cy = (box.Top + box.Bottom) / 2.0;
        const double rx = box.Width() / 2.0;
        const double ry = box.Height() / 2.0;
        const double ring = std::max(1, penWidth);
        for (int y = box.Top; y < box.Bottom; ++y) {
            for (int x = box.Left; x < box.Right; ++x) {
                const double dx = (x + 0.5 - cx) / rx;
                const double dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy > 1) {
                    continue;
                }
                const double ix = (x + 0.5 - cx) / std::max(0.5, rx - ring);
                const double iy = (y + 0.5 - cy) / std::max(0.5, ry - ring);
                const bool inside = ix * ix + iy * iy <= 1;
                if (!inside && pen) {
                    Put(x, y, *pen);
                } else if (fill) {
                    Put(x, y, *fill);
                } else if (pen && !inside) {
                    Put(x, y, *pen);
                }
            }
        }
    }
    void Rectangle(const vcl::TRect& box, std::optional<vcl::Rgb> fill, std::optional<vcl::Rgb> pen,
                   int penWidth) override {
        const int ring = std::max(1, penWidth);
        for (int y = box.Top; y < box.Bottom; ++y) {
            for (int x = box.Left; x < box.Right; ++x) {
                const bool edge = x < box.Left + ring || x >= box.Right - ring ||
                                  y < box.Top + ring || y >= box.Bottom - ring;
                if (edge && pen) {
                    Put(x, y, *pen);
                } else if (fill) {
                    Put(x, y, *fill);
                }
            }
        }
    }
    void DrawFocusRect(const vcl::TRect& r) override {
        // Dotted, inverting: drawn twice, it is gone.
        for (int x = r.Left; x < r.Right; x += 2) {
            Invert(x, r.Top);
            Invert(x, r.Bottom - 1);
        }
        for (int y = r.Top + 2; y < r.Bottom - 1; y += 2) {
            Invert(r.Left, y);
            Invert(r.Right - 1, y);
        }
    }
    void DrawBitmap(int x, int y, const vcl::Bitmap& bitmap) override {
        for (int v = 0; v < bitmap.height; ++v) {
            for (int u = 0; u < bitmap.width; ++u) {
                const std::uint32_t p = bitmap.Pixel(u, v);
                const std::uint32_t alpha = p >> 24U;
                if (alpha == 0) {
                    continue;
                }
                const vcl::Rgb under = Get(x + u, y + v);
                const auto mix = [alpha](std::uint32_t over, std::uint8_t was) {
                    return static_cast<std::uint8_t>((over * alpha + was * (255U - alpha)) / 255U);
                };
                Put(x + u, y + v,
                    {mix((p >> 16U) & 0xFFU, under.r), mix((p >> 8U) & 0xFFU, under.g),
                     mix(p & 0xFFU, under.b)});
            }
        }
    }

private:
    void Put(int x, int y, vcl::Rgb c) {
        const vcl::TPoint o = origins_.back();
        x += o.X;
        y += o.Y;
        if (clips_.back().Contains(x, y)) {
            image_.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) +
                          static_cast<std::size_t>(x)] =
                std::uint32_t{c.r} << 16U | std::uint32_t{c.g} << 8U | c.b;
        }
    }
    [[nodiscard]] vcl::Rgb Get(int x, int y) const {
        const vcl::TPoint o = origins_.back();
        const Colour c = image_.At(x + o.X, y + o.Y);
        return {static_cast<std::uint8_t>(std::max(0, c.r)),
                static_cast<std::uint8_t>(std::max(0, c.g)),
                static_cast<std::uint8_t>(std::max(0, c.b))};
    }
    void Invert(int x, int y) {
        const vcl::Rgb c = Get(x, y);
        Put(x, y,
            {static_cast<std::uint8_t>(255 - c.r), static_cast<std::uint8_t>(255 - c.g),
             static_cast<std::uint8_t>(255 - c.b)});
    }

    Image& image_;
    std::vector<vcl::TRect> clips_;
    std::vector<vcl::TPoint> origins_;
    bool opaque_ = false;
    vcl::Rgb background_{};
};

// What a window shows: its surface, then its windowed controls, which lie above it.
Image Paint(vcl::TForm* form) {
    const vcl::TSize size = vcl::null::ClientSize(*form);
    Image image;
    image.width = size.cx;
    image.height = size.cy;
    image.pixels.assign(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy), 0);
    MemoryDevice device(image);
    form->PaintSurface(device, {0, 0, size.cx, size.cy});
    for (int i = 0; i < form->ControlCount(); ++i) {
        auto* list = dynamic_cast<vcl::TListBox*>(form->Controls(i));
        auto* button = dynamic_cast<vcl::TButton*>(form->Controls(i));
        if ((list == nullptr && button == nullptr) || !form->Controls(i)->Visible()) {
            continue;
        }
        const vcl::TRect bounds =
            vcl::null::PeerBounds(*static_cast<vcl::TWinControl*>(form->Controls(i)));
        device.BeginControl(bounds);
        if (button != nullptr) {
            device.FillRect({0, 0, bounds.Width(), bounds.Height()}, {212, 208, 200});
            device.TextRect({4, 4, bounds.Width(), bounds.Height()}, button->Caption,
                            button->Font->Face(), {0, 0, 0}, vcl::tfShowAccel);
        } else {
            device.FillRect({0, 0, bounds.Width(), bounds.Height()}, vcl::ColorToRgb(list->Color));
            const vcl::TRect area = vcl::null::PeerRowArea(*list);
            const int height = list->Scale().Length(list->ItemHeight);
            for (int row = list->TopIndex; row < list->Items->Count; ++row) {
                const int top = area.Top + (row - list->TopIndex) * height;
                if (top >= area.Bottom) {
                    break;
                }
                device.BeginControl(
                    {area.Left, top, area.Right, std::min(area.Bottom, top + height)});
                const vcl::TOwnerDrawState state =
                    row == list->ItemIndex ? vcl::TOwnerDrawState{vcl::odSelected} : 0;
                list->DrawItem(device, row, {0, 0, area.Width(), height}, state);
                device.EndControl();
            }
        }
        device.EndControl();
    }
    return image;
}

// The calls of After, run when the events are next handled.
std::deque<std::function<void()>>& Later() {
    static std::deque<std::function<void()>> calls;
    return calls;
}

// The watchers alive, which see each message box as the events are handled.
std::vector<MessageWatcher*>& Watchers() {
    static std::vector<MessageWatcher*> watchers;
    return watchers;
}
std::size_t& MessagesSeen() {
    static std::size_t seen = 0;
    return seen;
}

} // namespace

double ScreenScale(vcl::TForm* form) {
    return form->Scale().Factor();
}

bool MoveToScreenOfDpi(vcl::TForm* form, int dpi) {
    vcl::null::SetScreenDpi(dpi);
    form->ScreenDpiChanged();
    return true;
}

Image Grab(vcl::TForm* form) {
    ProcessEvents();
    return Paint(form);
}

Image GrabPart(vcl::TForm* form, const vcl::TRect& area) {
    return Grab(form).Part(area.Left, area.Top, area.Width(), area.Height());
}

Image ScreenAsIs(vcl::TForm* form) {
    return Paint(form);
}

void Click(vcl::TForm* form, int x, int y, MouseButton button) {
    const vcl::TMouseButton b = button == MouseButton::Right    ? vcl::mbRight
                                : button == MouseButton::Middle ? vcl::mbMiddle
                                                                : vcl::mbLeft;
    const vcl::TForm* modal = vcl::Application->ModalForm();
    if (modal != nullptr && modal != form) {
        return; // a window blocked by a modal one gets nothing
    }
    form->SurfaceMouse(vcl::MouseAction::Down, b, 0, x, y);
    form->SurfaceMouse(vcl::MouseAction::Up, b, 0, x, y);
    ProcessEvents();
}

void PostClick(vcl::TForm* form, int x, int y) {
    vcl::backend::Current().Post([form, x, y] {
        form->SurfaceMouse(vcl::MouseAction::Down, vcl::mbLeft, 0, x, y);
        form->SurfaceMouse(vcl::MouseAction::Up, vcl::mbLeft, 0, x, y);
    });
}

void PressKey(vcl::TForm* form, vcl::WORD key, vcl::TShiftState shift) {
    form->KeyPressed(key, shift);
    ProcessEvents();
}

void ProcessEvents() {
    // Until nothing waits: what a call posts is handled too, as a window system's loop would.
    for (int turn = 0; turn < 1000 && vcl::null::Waiting() > 0; ++turn) {
        vcl::Application->ProcessMessages();
    }
    while (!Later().empty()) {
        const std::function<void()> call = std::move(Later().front());
        Later().pop_front();
        vcl::SafeCall(call);
        vcl::Application->ProcessMessages();
    }
    // The message boxes the back end was asked for, each seen by the watchers and answered.
    const auto& shown = vcl::null::Messages();
    for (; MessagesSeen() < shown.size(); ++MessagesSeen()) {
        for (MessageWatcher* w : Watchers()) {
            w->Saw({shown[MessagesSeen()].title, shown[MessagesSeen()].text});
        }
    }
}

void ProcessEventsFor(int /*milliseconds*/) {
    ProcessEvents();
}

void After(int /*milliseconds*/, std::function<void()> call) {
    Later().push_back(std::move(call));
}

struct MessageWatcher::Native {};

MessageWatcher::MessageWatcher(std::vector<Message>* notes,
                               std::function<void(const Message&)> onEach, bool closeMenus)
    : notes_(notes), onEach_(std::move(onEach)), closeMenus_(closeMenus) {
    MessagesSeen() = vcl::null::Messages().size();
    Watchers().push_back(this);
}

MessageWatcher::~MessageWatcher() {
    ProcessEvents();
    std::erase(Watchers(), this);
}

void ChooseMenuItem(vcl::TMenuItem* item) {
    item->Click();
    ProcessEvents();
}

WindowFrame FrameOf(vcl::TForm* form) {
    WindowFrame frame;
    frame.title = form->Caption;
    const vcl::TSize size = vcl::null::ClientSize(*form);
    frame.clientWidth = size.cx;
    frame.clientHeight = size.cy;
    frame.visible = form->WindowPeer().Visible();
    const vcl::TForm* modal = vcl::Application->ModalForm();
    frame.blocked = modal != nullptr && modal != form;
    return frame;
}

vcl::TRect NativeBounds(vcl::TWinControl* control) {
    return vcl::null::PeerBounds(*control);
}

std::string ShownHint(vcl::TForm* form, int x, int y) {
    vcl::TRect area;
    return form->HintAt(x, y, area);
}

bool HandCursorAt(vcl::TForm* form, int x, int y) {
    return form->CursorAt(x, y) == vcl::crHandPoint;
}

bool Exposed(vcl::TForm* form) {
    return form->WindowPeer().Visible();
}

} // namespace seam
