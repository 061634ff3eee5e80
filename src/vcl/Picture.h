// Pictures of the game's resources, with their drawings for larger screen scales.
#pragma once

#include "Classes.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vcl {

// A picture of the game's resources by file name ("titre.png"), with the drawings of it made for
// larger screen scales ("titre@1.5x.png", "titre@2x.png") when the program carries them. Each
// drawing is read the first time it is needed: loading reads only the design drawing's size,
// a paint reads the drawing for its screen's scale, so that a picture holds only the pixels it
// shows (none at all for one that is never painted, such as a window's description's own copy,
// and only the larger drawing on a screen at 200 %).
class TPicture : public TObject {
public:
    // The larger scales a picture may be drawn for, with the end of their file names.
    static constexpr std::pair<double, std::string_view> Scales[] = {{1.5, "@1.5x"}, {2.0, "@2x"}};

    // Loads a picture of the game's resources; false when there is no such picture.
    bool LoadFromResource(const String& name);
    // The same picture, the colour of each drawing's bottom-left pixel left out with
    // `leaveOutBackground` (a transparent picture control).
    void Assign(const TPicture& other, bool leaveOutBackground);
    // The design drawing's size.
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] bool Empty() const { return width_ <= 0 || height_ <= 0; }
    // The design drawing.
    [[nodiscard]] const Bitmap& Image() const;
    // The drawing made for this scale, or null when the program carries none.
    [[nodiscard]] const Bitmap* DrawnFor(double scale) const;
    // The picture for a screen of this scale, `width` by `height` pixels: the drawing made for
    // the nearest scale at or above it, reduced smoothly to that size if it is larger; on a screen
    // above every drawing's scale, the largest enlarged smoothly to it. The reduced and enlarged
    // ones are kept for the next paint.
    [[nodiscard]] const Bitmap& ForScreen(double scale, int width, int height) const;
    // Told by the canvas once a drawing of ForScreen is on the screen: when the back end keeps a
    // copy of it for drawing (Bitmap::native), the picture lets its own pixels go, read again from
    // the program's file only if they are asked for.
    void Shown(const Bitmap& drawing) const;

private:
    // One drawing: its scale, the file it is read from, its pixels once read (empty when they
    // cannot be).
    struct Drawing {
        double scale = 1;
        String resource;
        mutable std::optional<Bitmap> bitmap;
    };
    // The drawing, read if it is not yet; with `pixels`, read again if its pixels were let go.
    [[nodiscard]] const Bitmap& Read(const Drawing& drawing, bool pixels) const;
    void LeaveOutBackground(Bitmap& bitmap) const;

    Drawing design_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Drawing> larger_;
    bool leaveOut_ = false;
    mutable std::vector<Bitmap> reduced_;
};

// A picture reduced to a smaller size, each pixel the average of those it covers (their colours
// weighed by how much they cover and by their alpha).
[[nodiscard]] Bitmap Reduce(const Bitmap& source, int width, int height);
// A picture enlarged to a larger size, each pixel mixed from the four nearest (their colours
// weighed by their nearness and by their alpha).
[[nodiscard]] Bitmap Enlarge(const Bitmap& source, int width, int height);

} // namespace vcl
