// The window tests' start-up and their helpers.
#include "WindowTest.h"

#include "Hasard.h"

#include <gtest/gtest.h>

namespace seam {

int InkedColumns(const Image& image, int x0, int y0, int w, int h) {
    int columns = 0;
    for (int x = x0; x < x0 + w; ++x) {
        for (int y = y0; y < y0 + h; ++y) {
            const Rgb c = image.At(x, y);
            if (c.r >= 0 && (c.r * 11 + c.g * 16 + c.b * 5) / 32 < 100) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

Point DiscCentre(int row, int i) {
    // The list's rows start inside its 2-pixel frame; a disc's box is 21 x 20 from
    // (35 + 40 i, 1) in its row.
    return {32 + 2 + 35 + 40 * i + 10, 111 + 2 + 24 * row + 1 + 10};
}

std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int i = 0; i < Form1->ListBox1->Items->Count; ++i) {
        rows.push_back(Form1->ListBox1->Items->Strings[i]);
    }
    return rows;
}

void NewGame(std::uint32_t seed) {
    folvane::srand(seed);
    ChooseMenuItem(Form1->Nouvellepartie1);
    ProcessEvents();
}

void SetSelectors(const std::array<int, 4>& colours) {
    vcl::TShape* const selectors[] = {Form1->Shape1, Form1->Shape2, Form1->Shape3, Form1->Shape4};
    for (std::size_t i = 0; i < 4; ++i) {
        const int x = selectors[i]->Left + 19;
        const int y = selectors[i]->Top + 19;
        const Rgb wanted = RgbOf(
            static_cast<vcl::TColor>(folvane::Couleurs[static_cast<std::size_t>(colours[i])]));
        for (int click = 0; click < 3 && PixelAt(Form1, x, y) != wanted; ++click) {
            Click(Form1, x, y);
        }
        ASSERT_EQ(PixelAt(Form1, x, y), wanted) << "selector " << i;
    }
}

} // namespace seam

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS(); // listing the tests needs no window
    }
    return seam::WithApplication(argc, argv, [] {
        // The windows are made as the game makes them at start-up.
        vcl::Application->CreateForm(Form1);
        vcl::Application->CreateForm(Form_a_propos);
        Form1->Show();
        seam::Exposed(Form1);
        seam::ProcessEvents();
        return RUN_ALL_TESTS();
    });
}
