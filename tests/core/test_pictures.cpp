// A picture reads each of its drawings the first time it is shown, and only the one for the
// screen's scale: loading one reads its size alone, a copy shares nothing it read.
#include "BitmapFile.h"
#include "NullBackend.h"
#include "Vcl.h"

#include <gtest/gtest.h>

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
