// A picture reads each of its drawings the first time it is shown, and only the one for the
// screen's scale: loading one reads its size alone, a copy shares nothing it read, and what the
// screen keeps a copy of is not held twice.
#include "Application.h"
#include "BitmapFile.h"
#include "NullBackend.h"
#include "Vcl.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace vcl;

TEST(Pictures, ADrawingIsReadWhenFirstShownAndOnlyForTheScreensScale) {
    TPicture picture;
    const int before = null::PicturesDecoded();
    ASSERT_TRUE(picture.LoadFromResource("titre.png"));
    EXPECT_GT(picture.Width(), 0);
    EXPECT_GT(picture.Height(), 0);
    EXPECT_EQ(null::PicturesDecoded(), before) << "loading reads the size alone";

    TPicture shown;
    shown.Assign(picture, true);
    EXPECT_EQ(shown.Width(), picture.Width());
    EXPECT_EQ(null::PicturesDecoded(), before) << "a copy reads nothing";

    // On a screen at 200 %: the drawing made for it, read once, and not the design's.
    const Bitmap& large = shown.ForScreen(2.0, 2 * shown.Width(), 2 * shown.Height());
    EXPECT_EQ(large.width, 2 * picture.Width());
    EXPECT_EQ(null::PicturesDecoded(), before + 1);
    EXPECT_EQ(&shown.ForScreen(2.0, 2 * shown.Width(), 2 * shown.Height()), &large);
    EXPECT_EQ(null::PicturesDecoded(), before + 1);

    // The design's, when it is asked for, with its background left out in the copy only.
    const Bitmap& design = shown.Image();
    EXPECT_EQ(design.width, picture.Width());
    EXPECT_EQ(null::PicturesDecoded(), before + 2);
    EXPECT_EQ(design.Pixel(0, design.height - 1), 0U);
    EXPECT_NE(picture.Image().Pixel(0, design.height - 1), 0U);
}

// Where the screen's scale is above every drawing's (a phone at 300 %), the largest drawing is
// enlarged to cover the picture's place; a drawing made for the scale is never enlarged by the
// pixel its place may be rounded up to.
TEST(Pictures, AboveTheLargestDrawingsScaleTheLargestIsEnlargedToItsPlace) {
    TPicture picture;
    ASSERT_TRUE(picture.LoadFromResource("entete.png")); // a gradient: every row alike
    const Bitmap* largest = picture.DrawnFor(2.0);
    ASSERT_NE(largest, nullptr);
    const int w = picture.Width();
    const int h = picture.Height();
    const Bitmap& enlarged = picture.ForScreen(3.0, 3 * w, 3 * h);
    ASSERT_EQ(enlarged.width, 3 * w);
    ASSERT_EQ(enlarged.height, 3 * h);
    // Its middle row from left to right is the largest drawing's, at three halves the distance.
    const auto green = [](std::uint32_t p) { return static_cast<int>((p >> 8U) & 0xFFU); };
    for (int x = 0; x < largest->width; x += largest->width / 8) {
        const int shown = green(enlarged.Pixel(x * 3 / 2, 3 * h / 2));
        EXPECT_NEAR(shown, green(largest->Pixel(x, largest->height / 2)), 4) << "x " << x;
    }
    EXPECT_EQ(&picture.ForScreen(2.0, 2 * w + 1, 2 * h + 1), largest);
}

TEST(Pictures, ABitmapFilesSizeIsReadFromItsHeader) {
    // 2 x 1 pixels, 32 bits, rows from the top; its size, and its pixels as they are.
    std::string file(54 + 8, '\0');
    const auto put32 = [&file](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            file[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFFU);
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, static_cast<std::uint32_t>(-1));
    file[26] = 1;
    file[28] = 32;
    put32(54, 0xFF102030U);
    put32(58, 0x80405060U);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(PictureFileSize(file, width, height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    Bitmap bitmap;
    ASSERT_TRUE(DecodeBitmapFile(file, bitmap));
    EXPECT_EQ(bitmap.Pixel(0, 0), 0xFF102030U);
    EXPECT_EQ(bitmap.Pixel(1, 0), 0x80405060U);
    // A file too short for the pixels its header gives has no size.
    EXPECT_FALSE(PictureFileSize(file.substr(0, file.size() - 1), width, height));
}

namespace {
// A screen that keeps its own copy of each picture it draws, as the back ends do.
class KeepingScreen : public backend::PaintDevice {
public:
    int drawn = 0;
    [[nodiscard]] double PixelRatio() const override { return 1.0; }
    void BeginPart(const TRect& /*bounds*/) override {}
    void EndPart() override {}
    void FillRect(const TRect& /*r*/, Rgb /*color*/) override {}
    void SetTextBackground(bool /*opaque*/, Rgb /*color*/) override {}
    void TextAt(int /*x*/, int /*y*/, const String& /*text*/, const FontFace& /*font*/,
                Rgb /*color*/) override {}
    void TextRect(const TRect& /*r*/, const String& /*text*/, const FontFace& /*font*/,
                  Rgb /*color*/, unsigned /*flags*/) override {}
    void Ellipse(const TRect& /*box*/, std::optional<Rgb> /*fill*/, std::optional<Rgb> /*pen*/,
                 int /*penWidth*/) override {}
    void Rectangle(const TRect& /*box*/, std::optional<Rgb> /*fill*/, std::optional<Rgb> /*pen*/,
                   int /*penWidth*/) override {}
    void DrawFocusRect(const TRect& /*r*/) override {}
    void DrawBitmap(int /*x*/, int /*y*/, const Bitmap& bitmap) override {
        ++drawn;
        if (!bitmap.native) {
            ASSERT_EQ(bitmap.pixels.size(), static_cast<std::size_t>(bitmap.width) *
                                                static_cast<std::size_t>(bitmap.height));
            bitmap.native = std::make_shared<std::vector<std::uint32_t>>(bitmap.pixels);
        }
    }
};
} // namespace

TEST(Pictures, APictureTheScreenKeepsACopyOfIsNotHeldTwice) {
    TPicture picture;
    ASSERT_TRUE(picture.LoadFromResource("titre.png"));
    KeepingScreen screen;
    TCanvas canvas;
    canvas.BeginPaint(&screen, Scaling{192, 96});
    canvas.Draw(0, 0, picture);
    const Bitmap& shown = picture.ForScreen(2.0, 2 * picture.Width(), 2 * picture.Height());
    EXPECT_TRUE(shown.native);
    EXPECT_TRUE(shown.pixels.empty()) << "the screen's copy only";
    // Drawn again from the screen's copy, without reading the file again.
    const int before = null::PicturesDecoded();
    canvas.Draw(0, 0, picture);
    EXPECT_EQ(screen.drawn, 2);
    EXPECT_EQ(null::PicturesDecoded(), before);
    canvas.EndPaint();
    // Its pixels, when they are asked for, read again.
    const Bitmap* drawing = picture.DrawnFor(2.0);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->pixels.size(),
              static_cast<std::size_t>(drawing->width) * static_cast<std::size_t>(drawing->height));
    EXPECT_EQ(null::PicturesDecoded(), before + 1);
}
