// The windows on a screen of any scale (run at 100 %, and again at 150 % and 200 %): the main
// window is its design put on the screen's pixels, every place, size, disc and row where the scale
// puts it, clicks and hints where the controls are shown, each picture the drawing made for the
// screen; the about window, which the game does not scale, at its design size where the layer
// lays it out (Windows), scaled with the whole desktop on Linux.
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace seam;
using namespace vcl;

namespace {

class Scale : public ::testing::Test {
protected:
    void SetUp() override { NewGame(1); } // the code after srand(1) is 2110
};

// The centre of a part of the design, on the screen.
Point ScreenCentre(TForm* form, const TRect& design) {
    const TRect r = OnScreen(form, design);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

Point ScreenPoint(TForm* form, Point design) {
    const TRect r = OnScreen(form, TRect{design.x, design.y, design.x + 1, design.y + 1});
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// The colour the centre of a selector shows.
Colour ShownAt(int selector) {
    const Point c =
        ScreenCentre(Form1, Selectors().at(static_cast<std::size_t>(selector))->BoundsRect());
    return PixelAt(Form1, c.x, c.y);
}

void ClickShown(TControl* control) {
    const Point c = ScreenCentre(control->ParentForm(), control->BoundsRect());
    Click(control->ParentForm(), c.x, c.y);
}

TEST_F(Scale, TheWindowsAreTheirDesignOnTheScreensPixels) {
    for (TForm* form : {static_cast<TForm*>(Form1), static_cast<TForm*>(Form_a_propos)}) {
        SCOPED_TRACE(static_cast<String>(form->Caption));
        if (form == Form_a_propos) {
            form->Show(); // shown as a plain window here: its modal showing is tested elsewhere
            Exposed(form);
        }
        const WindowFrame frame = FrameOf(form);
        const double scale = ScreenScale(form);
        EXPECT_NEAR(frame.clientWidth, form->ClientWidth * scale, 1.0);
        EXPECT_NEAR(frame.clientHeight, form->ClientHeight * scale, 1.0);
        const Image shown = Grab(form);
        EXPECT_NEAR(shown.width, form->ClientWidth * scale, 1.0);
        // Each windowed control where the scale puts its place.
        for (int i = 0; i < form->ControlCount(); ++i) {
            auto* windowed = dynamic_cast<TWinControl*>(form->Controls(i));
            if (windowed != nullptr) {
                const TRect expected = OnScreen(form, windowed->BoundsRect());
                const TRect native = NativeBounds(windowed);
                EXPECT_NEAR(native.Left, expected.Left, 1) << windowed->Name();
                EXPECT_NEAR(native.Top, expected.Top, 1) << windowed->Name();
                EXPECT_NEAR(native.Right, expected.Right, 1) << windowed->Name();
                EXPECT_NEAR(native.Bottom, expected.Bottom, 1) << windowed->Name();
            }
        }
        if (form == Form_a_propos) {
            form->Hide();
        }
    }
    // The about window is not laid out at the screen's scale by the game: the layer keeps its
    // design pixels (Windows shows it stretched, Wine at its design size; a Linux desktop scales
    // it with the whole program).
    EXPECT_TRUE(Form_a_propos->Scale().Identity());
}

TEST_F(Scale, EachSelectorIsADiscOfItsColourWhereTheScalePutsIt) {
    const Image shown = Grab(Form1);
    const auto selectors = Selectors();
    const int start[] = {kYellow, kRed, kBlue, kYellow};
    for (std::size_t i = 0; i < selectors.size(); ++i) {
        SCOPED_TRACE(selectors[i]->Name());
        const TRect box = OnScreen(Form1, selectors[i]->BoundsRect());
        const Point c = ScreenCentre(Form1, selectors[i]->BoundsRect());
        EXPECT_EQ(shown.At(c.x, c.y), PegColour(start[i]));
        // Round: filled to near its edges in the middle of each side, not in its corners.
        const int inset = static_cast<int>(std::lround(3 * ScreenScale(Form1)));
        EXPECT_EQ(shown.At(box.Left + inset, c.y), PegColour(start[i]));
        EXPECT_EQ(shown.At(c.x, box.Bottom - 1 - inset), PegColour(start[i]));
        EXPECT_EQ(shown.At(box.Left + inset, box.Top + inset), ColourOf(clBtnFace));
        // Nothing of it outside its place.
        EXPECT_EQ(shown.At(box.Left - 2, c.y), ColourOf(clBtnFace));
        EXPECT_EQ(shown.At(box.Right + 1, c.y), ColourOf(clBtnFace));
    }
}

TEST_F(Scale, ClicksHintsAndTheHandAreWhereTheControlsAreShown) {
    ClickShown(Form1->Shape2);
    EXPECT_EQ(ShownAt(1), PegColour(kBlue)) << "the click reached selector B";
    EXPECT_EQ(ShownAt(0), PegColour(kYellow));
    ClickShown(Form1->Image1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2110,solution"}));

    const Point title = ScreenCentre(Form1, Form1->Image1->BoundsRect());
    EXPECT_EQ(ShownHint(Form1, title.x, title.y), static_cast<String>(Form1->Image1->Hint));
    const Point peg = ScreenCentre(Form1, Form1->Shape4->BoundsRect());
    EXPECT_EQ(ShownHint(Form1, peg.x, peg.y), static_cast<String>(Form1->Shape4->Hint));
    // Just past the selector's scaled place: no hint there.
    const TRect d = OnScreen(Form1, Form1->Shape4->BoundsRect());
    EXPECT_EQ(ShownHint(Form1, d.Right + 2, peg.y), "");

    const Point link = ScreenCentre(Form1, Form1->Label7->BoundsRect());
    EXPECT_TRUE(HandCursorAt(Form1, link.x, link.y));
    EXPECT_FALSE(HandCursorAt(Form1, title.x, title.y));
}

TEST_F(Scale, AHistoryRowsDiscsAndTextsAreWhereTheScalePutsThem) {
    // Yellow, red, blue, yellow: what a new game shows.
    ClickShown(Form1->Image3);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"0120,5"}));
    const Image shown = Grab(Form1);
    const int colours[] = {kYellow, kRed, kBlue, kYellow};
    for (int i = 0; i < 4; ++i) {
        const Point c = ScreenPoint(Form1, DiscCentre(0, i));
        EXPECT_EQ(shown.At(c.x, c.y), PegColour(colours[i])) << "disc " << i;
    }
    // The number and the value, in ink where the scale puts their boxes, nothing between.
    EXPECT_GT(InkedColumns(shown, OnScreen(Form1, NumberBox(0))), 0);
    EXPECT_GT(InkedColumns(shown, OnScreen(Form1, ValueBox(0))), 0);
    const Point gap = ScreenPoint(Form1, RowGap(0));
    EXPECT_EQ(shown.At(gap.x, gap.y), ColourOf(clBtnFace));
}

TEST_F(Scale, TwelveRowsFitAndTheThirteenthScrollsByOne) {
    const int fit = Form1->ListBox1->VisibleRows();
    EXPECT_EQ(fit, 12); // 12 rows of 24 in a list 298 high, at every scale
    for (int i = 0; i < fit; ++i) {
        ClickShown(Form1->Image1);
    }
    EXPECT_EQ(Form1->ListBox1->TopIndex, 0);
    // The twelfth row is whole on the screen: its discs at their scaled places.
    const Image twelve = Grab(Form1);
    const Point last = ScreenPoint(Form1, DiscCentre(fit - 1, 0));
    EXPECT_EQ(twelve.At(last.x, last.y), PegColour(kBlue));
    ClickShown(Form1->Image1);
    EXPECT_EQ(Form1->ListBox1->TopIndex, 1);
}

TEST_F(Scale, ThePressMovesValiderByTwoPixelsOfTheDesign) {
    // What the window shows with the button moved down, and moved back.
    const Colour background = ColourOf(clBtnFace);
    const TRect rest = AsDescribed(Form1->Image3);
    const TRect up = OnScreen(Form1, rest);
    const TRect down = OnScreen(Form1, rest.Offset(0, kPressDepth));
    EXPECT_NEAR(down.Top - up.Top, kPressDepth * ScreenScale(Form1), 0.51);
    Form1->Image3->Top = rest.Top + kPressDepth;
    Form1->Image3->Refresh();
    const Image pressed = Grab(Form1);
    Form1->Image3->Top = rest.Top;
    Form1->Image3->Refresh();
    const Image back = Grab(Form1);
    const int x = (up.Left + up.Right) / 2;
    // Pressed: the rows it left show the window, its top edge is where the press put it.
    for (int y = up.Top; y < down.Top; ++y) {
        EXPECT_EQ(pressed.At(x, y), background) << "row " << y;
    }
    EXPECT_NE(pressed.At(x, down.Top + 1), background);
    // Back up: the button's top edge is where it rests.
    EXPECT_NE(back.At(x, up.Top + 1), background);
}

TEST_F(Scale, EachPictureShowsTheDrawingMadeForTheScreen) {
    // Where a picture has a drawing for the screen's scale (100 %, 150 %, 200 %), the screen shows
    // that drawing's own pixels, not another one enlarged or reduced.
    const double scale = ScreenScale(Form1);
    const Image shown = Grab(Form1);
    for (TImage* image : {Form1->Image1, Form1->Image3, Form1->Image4}) {
        SCOPED_TRACE(image->Name());
        const Bitmap* drawing = image->Picture->DrawnFor(scale);
        if (drawing == nullptr) {
            GTEST_SKIP() << "no drawing made for a screen at " << scale;
        }
        const Bitmap& bitmap = *drawing;
        const TRect place = OnScreen(Form1, image->BoundsRect());
        const std::uint32_t key = bitmap.Pixel(0, bitmap.height - 1);
        int compared = 0;
        int same = 0;
        for (int y = 0; y < std::min(bitmap.height, place.Height()); ++y) {
            for (int x = 0; x < std::min(bitmap.width, place.Width()); ++x) {
                const std::uint32_t p = bitmap.Pixel(x, y);
                if (p == key) {
                    continue; // left out: the window shows there
                }
                const Colour wanted{static_cast<int>((p >> 16U) & 0xFFU),
                                    static_cast<int>((p >> 8U) & 0xFFU),
                                    static_cast<int>(p & 0xFFU)};
                ++compared;
                same += Near(shown.At(place.Left + x, place.Top + y), wanted, 2) ? 1 : 0;
            }
        }
        ASSERT_GT(compared, 100);
        EXPECT_GE(same, compared * 99 / 100) << same << " of " << compared << " pixels";
    }
}

TEST_F(Scale, AMoveToAMonitorOfAnotherScaleLaysTheWindowOutAgain) {
    // To a monitor of 125 % from one of 100 % (one that is still smaller than the test's screen),
    // from 150 % to 200 %, from 200 % back to 100 %.
    const int before = Form1->WindowPeer().ScreenDpi();
    const int after = before < 144 ? 120 : before == 144 ? 192 : 96;
    if (!MoveToScreenOfDpi(Form1, after)) {
        GTEST_SKIP() << "this window system tells no window alone of another scale";
    }
    const double scale = static_cast<double>(after) / 96;
    EXPECT_DOUBLE_EQ(ScreenScale(Form1), scale);
    const WindowFrame frame = FrameOf(Form1);
    EXPECT_NEAR(frame.clientWidth, Form1->ClientWidth * scale, 1.0);
    EXPECT_NEAR(frame.clientHeight, Form1->ClientHeight * scale, 1.0);
    const TRect list = OnScreen(Form1, Form1->ListBox1->BoundsRect());
    EXPECT_NEAR(NativeBounds(Form1->ListBox1).Right, list.Right, 1);
    const Image shown = Grab(Form1);
    const Point c = ScreenCentre(Form1, Form1->Shape3->BoundsRect());
    EXPECT_EQ(shown.At(c.x, c.y), PegColour(kBlue));
    ClickShown(Form1->Shape3);
    EXPECT_EQ(ShownAt(2), PegColour(kYellow));
    // And back where it was.
    ASSERT_TRUE(MoveToScreenOfDpi(Form1, before));
    EXPECT_NEAR(FrameOf(Form1).clientWidth, Form1->ClientWidth * before / 96.0, 1.0);
}

} // namespace
