// Pictures of the game's resources, with their drawings for larger screen scales.
#pragma once

#include "Classes.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vcl {

// A picture of the game's resources by file name ("titre.png"), with the drawings of it made for
// larger screen scales ("titre@1.5x.png", "titre@2x.png") when the program carries them. Only the
// design drawing is read at once; a larger one is read the first time a screen of its scale
// paints it, so that a game at 100 % reads none of them.
class TPicture : public TObject {
public:
    // The larger scales a picture may be drawn for, with the end of their file names.
    static constexpr std::pair<double, std::string_view> Scales[] = {{1.5, "@1.5x"}, {2.0, "@2x"}};

    // Loads a picture of the game's resources; false when there is no such picture.
    bool LoadFromResource(const String& name);
    // The same picture, the colour of each drawing's bottom-left pixel left out with
    // `leaveOutBackground` (a transparent picture control).
    void Assign(const TPicture& other, bool leaveOutBackground);
    [[nodiscard]] int Width() const { return Image().width; }
    [[nodiscard]] int Height() const { return Image().height; }
    [[nodiscard]] bool Empty() const { return Image().Empty(); }
    // The design drawing.
    [[nodiscard]] const Bitmap& Image() const { return design_; }
    // The drawing made for this scale, or null when the program carries none.
    [[nodiscard]] const Bitmap* DrawnFor(double scale) const;
    // The picture for a screen of this scale, `width` by `height` pixels: the drawing made for
    // the nearest scale at or above it (the largest, above them all), reduced smoothly to that
    // size if it is larger, never enlarged. The reduced ones are kept for the next paint.
    [[nodiscard]] const Bitmap& ForScreen(double scale, int width, int height) const;

private:
    struct Larger {
        double scale = 1;
        String resource;
        mutable std::optional<Bitmap> bitmap; // once read; empty when there is none
    };
    void LeaveOutBackground(Bitmap& bitmap) const;

    Bitmap design_;
    std::vector<Larger> larger_;
    bool leaveOut_ = false;
    mutable std::vector<Bitmap> reduced_;
};

// A picture reduced to a smaller size, each pixel the average of those it covers (their colours
// weighed by how much they cover and by their alpha).
[[nodiscard]] Bitmap Reduce(const Bitmap& source, int width, int height);

} // namespace vcl
