// Both windows as the window system shows them, checked over their own controls: each control
// painted where its window puts it and nowhere else, each picture pixel for pixel with what lies
// behind it where it is transparent, the control on top wherever two overlap, the hint and the
// pointer where the mouse rests on a control; the frames, the menu bar and what takes the focus;
// the colours a player sees at start; the about window shown modally.
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <sstream>

using namespace seam;
using namespace vcl;

namespace {

// A window that is hidden is shown for the time of a check, and hidden again.
class ShownForTheCheck {
public:
    explicit ShownForTheCheck(TForm* form) : form_(form), hidden_(!form->Visible()) {
        if (hidden_) {
            form_->Show();
            Exposed(form_);
        }
    }
    ~ShownForTheCheck() {
        if (hidden_) {
            form_->Hide();
            ProcessEvents();
        }
    }
    ShownForTheCheck(const ShownForTheCheck&) = delete;
    ShownForTheCheck& operator=(const ShownForTheCheck&) = delete;
    ShownForTheCheck(ShownForTheCheck&&) = delete;
    ShownForTheCheck& operator=(ShownForTheCheck&&) = delete;

private:
    TForm* form_;
    bool hidden_;
};

std::vector<TControl*> ControlsOf(const TForm* form) {
    std::vector<TControl*> controls;
    for (int i = 0; i < form->ControlCount(); ++i) {
        if (form->Controls(i)->Visible()) {
            controls.push_back(form->Controls(i));
        }
    }
    return controls;
}

bool Windowed(const TControl* c) {
    return dynamic_cast<const TWinControl*>(c) != nullptr;
}

int IndexIn(const TForm* form, const TControl* c) {
    for (int i = 0; i < form->ControlCount(); ++i) {
        if (form->Controls(i) == c) {
            return i;
        }
    }
    return -1;
}

// Whether `upper` lies over `lower` where they overlap: windowed controls over the window's
// surface, on which the windowless ones are painted in the order the description made them.
bool Over(const TForm* form, const TControl* upper, const TControl* lower) {
    if (Windowed(upper) != Windowed(lower)) {
        return Windowed(upper);
    }
    return IndexIn(form, upper) > IndexIn(form, lower);
}

// Whether a point of the window lies in a control drawn over `c`.
bool Covered(const TForm* form, const TControl* c, int x, int y) {
    for (const TControl* other : ControlsOf(form)) {
        if (other != c && other->BoundsRect().Contains(x, y) && Over(form, other, c)) {
            return true;
        }
    }
    return false;
}

// A point of the control that nothing covers, from its centre on, where the window answers for it.
std::optional<Point> PointOnTop(const TForm* form, const TControl* c) {
    const Point centre = CentreOf(c);
    for (int y = centre.y; y < c->Top + c->Height; ++y) {
        for (int x = centre.x; x < c->Left + c->Width; ++x) {
            if (!Covered(form, c, x, y)) {
                return Point{x, y};
            }
        }
    }
    return std::nullopt;
}

// The window grabbed with some of its controls hidden, shown again afterwards.
Image GrabWithout(TForm* form, std::initializer_list<TControl*> hidden) {
    TWinControl* focused = nullptr;
    for (TControl* c : ControlsOf(form)) {
        if (auto* w = dynamic_cast<TWinControl*>(c); w != nullptr && w->Focused()) {
            focused = w;
        }
    }
    for (TControl* c : hidden) {
        c->Visible = false;
    }
    Image image = Grab(form);
    for (TControl* c : hidden) {
        c->Visible = true;
    }
    if (focused != nullptr) {
        focused->SetFocus();
    }
    ProcessEvents();
    return image;
}

std::string Place(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// The two windows, each checked by the same tests.
struct WindowCase {
    const char* name;
    TForm* (*form)();
};
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class EachWindow : public ::testing::TestWithParam<WindowCase> {
protected:
    [[nodiscard]] static TForm* Form() { return GetParam().form(); }
};

TEST_P(EachWindow, EachControlIsPaintedWhereItsWindowPutsIt) {
    TForm* form = Form();
    const ShownForTheCheck shown(form);
    const Image all = Grab(form);
    for (TControl* c : ControlsOf(form)) {
        SCOPED_TRACE(c->Name());
        if (auto* windowed = dynamic_cast<TWinControl*>(c); windowed != nullptr) {
            // A windowed control stands where it says, in its own native window.
            EXPECT_EQ(NativeBounds(windowed), c->BoundsRect());
            continue;
        }
        // What it paints, told by the pixels that change when it is hidden: inside its place.
        const Image without = GrabWithout(form, {c});
        int painted = 0;
        std::optional<std::string> outside;
        for (int y = 0; y < all.height; ++y) {
            for (int x = 0; x < all.width; ++x) {
                if (all.At(x, y) != without.At(x, y)) {
                    ++painted;
                    if (!c->BoundsRect().Contains(x, y) && !outside) {
                        outside = Place(x, y);
                    }
                }
            }
        }
        EXPECT_GT(painted, 0) << "nothing of it is shown";
        EXPECT_EQ(outside.value_or(""), "") << "painted outside its place";
    }
}

TEST_P(EachWindow, EachPictureShowsItsPixelsAndWhatLiesBehindWhereItIsTransparent) {
    TForm* form = Form();
    const ShownForTheCheck shown(form);
    const Image all = Grab(form);
    int pictures = 0;
    for (TControl* c : ControlsOf(form)) {
        auto* image = dynamic_cast<TImage*>(c);
        if (image == nullptr) {
            continue;
        }
        SCOPED_TRACE(c->Name());
        ++pictures;
        const Bitmap& picture = image->Picture->Image();
        ASSERT_FALSE(picture.Empty());
        // The bottom-left pixel's colour is left out of a transparent picture.
        const std::uint32_t leftOut = picture.Pixel(0, picture.height - 1);
        const Image behind = GrabWithout(form, {c});
        int opaque = 0;
        int wrong = 0;
        std::string first;
        for (int y = c->Top; y < c->Top + c->Height; ++y) {
            for (int x = c->Left; x < c->Left + c->Width; ++x) {
                if (!all.Contains(x, y) || Covered(form, c, x, y)) {
                    continue;
                }
                const int px = x - c->Left;
                const int py = y - c->Top;
                Colour expected = behind.At(x, y);
                if (px < picture.width && py < picture.height) {
                    const std::uint32_t p = picture.Pixel(px, py);
                    if ((p >> 24) != 0 && !(image->Transparent() && p == leftOut)) {
                        ++opaque;
                        expected = {static_cast<int>((p >> 16) & 0xFFU),
                                    static_cast<int>((p >> 8) & 0xFFU),
                                    static_cast<int>(p & 0xFFU)};
                    }
                }
                if (all.At(x, y) != expected && wrong++ == 0) {
                    first = Place(x, y) + " shows " + Hex(all.At(x, y)) + ", not " + Hex(expected);
                }
            }
        }
        EXPECT_GT(opaque, 0) << "no pixel of the picture is shown";
        EXPECT_EQ(wrong, 0) << "pixels unlike the picture, the first at " << first;
    }
    EXPECT_GT(pictures, 0);
}

// Where two controls both paint, what the window shows: the upper one's pixels, or the lower
// one's. Only the pixels the upper one inks well are counted: its smoothed edges mix with what
// lies under them.
struct Overlap {
    int upperShown = 0;
    int lowerShown = 0;
};

Overlap Compare(TForm* form, TControl* lower, TControl* upper) {
    Overlap seen;
    const TRect both = lower->BoundsRect().Intersect(upper->BoundsRect());
    if (both.Empty()) {
        return seen;
    }
    const Image all = Grab(form);
    const Image upperAlone = GrabWithout(form, {lower});
    const Image lowerAlone = GrabWithout(form, {upper});
    const Image neither = GrabWithout(form, {lower, upper});
    for (int y = both.Top; y < both.Bottom; ++y) {
        for (int x = both.Left; x < both.Right; ++x) {
            const bool upperInks = !Near(upperAlone.At(x, y), neither.At(x, y), 48);
            const bool lowerPaints = lowerAlone.At(x, y) != neither.At(x, y);
            if (!upperInks || !lowerPaints || upperAlone.At(x, y) == lowerAlone.At(x, y)) {
                continue;
            }
            seen.upperShown += all.At(x, y) == upperAlone.At(x, y) ? 1 : 0;
            seen.lowerShown += all.At(x, y) == lowerAlone.At(x, y) ? 1 : 0;
        }
    }
    return seen;
}

TEST_P(EachWindow, WhereControlsOverlapTheOneOnTopIsShown) {
    TForm* form = Form();
    const ShownForTheCheck shown(form);
    const std::vector<TControl*> controls = ControlsOf(form);
    for (TControl* lower : controls) {
        for (TControl* upper : controls) {
            if (upper == lower || !Over(form, upper, lower) ||
                lower->BoundsRect().Intersect(upper->BoundsRect()).Empty()) {
                continue;
            }
            SCOPED_TRACE(upper->Name() + " over " + lower->Name());
            EXPECT_EQ(Compare(form, lower, upper).lowerShown, 0) << "shown under the other";
        }
    }
}

TEST_P(EachWindow, TheHintAndThePointerOfEachControlShowWhereItIsOnTop) {
    TForm* form = Form();
    const ShownForTheCheck shown(form);
    for (const TControl* c : ControlsOf(form)) {
        if (Windowed(c)) {
            continue; // the list and the button show the system's own pointer and no hint
        }
        SCOPED_TRACE(c->Name());
        const std::optional<Point> p = PointOnTop(form, c);
        ASSERT_TRUE(p.has_value()) << "covered by other controls";
        EXPECT_EQ(ShownHint(form, p->x, p->y), form->ShowHint() ? c->Hint() : "");
        EXPECT_EQ(HandCursorAt(form, p->x, p->y), c->Cursor() == crHandPoint);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EachWindow,
    ::testing::Values(WindowCase{"Main", [] { return static_cast<TForm*>(Form1); }},
                      WindowCase{"About", [] { return static_cast<TForm*>(Form_a_propos); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindow, TheListAndTheHeadingsLieOverTheHeadingStrip) {
    for (TControl* upper :
         std::initializer_list<TControl*>{Form1->ListBox1, Form1->Label2, Form1->Label3,
                                          Form1->Label4, Form1->Label5, Form1->Label6}) {
        SCOPED_TRACE(upper->Name());
        const Overlap seen = Compare(Form1, Form1->Image2, upper);
        EXPECT_GT(seen.upperShown, 0);
        EXPECT_EQ(seen.lowerShown, 0);
    }
}

// The window system's caption and client area of a window: its form's.
WindowFrame FrameAsItsFormSays(TForm* form) {
    const WindowFrame frame = FrameOf(form);
    EXPECT_FALSE(frame.title.empty());
    EXPECT_EQ(frame.title, static_cast<String>(form->Caption));
    EXPECT_EQ(frame.clientWidth, form->ClientWidth());
    EXPECT_EQ(frame.clientHeight, form->ClientHeight());
    EXPECT_EQ(frame.toolWindow, SystemDrawsToolWindows());
    return frame;
}

TEST(MainWindow, WindowFrameCaptionAndClientArea) {
    const WindowFrame frame = FrameAsItsFormSays(Form1);
    // Fixed size, and only the close box in the caption, a tool window's where there are some;
    // listed in the task bar all the same.
    EXPECT_FALSE(frame.resizable);
    EXPECT_TRUE(frame.closeBox);
    EXPECT_FALSE(frame.minimizeBox);
    EXPECT_FALSE(frame.maximizeBox);
    EXPECT_TRUE(frame.inTaskBar);
    EXPECT_TRUE(frame.hasIcon);
    EXPECT_TRUE(frame.visible);
}

TEST(MainWindow, TheMenuBarAndItsDropDownShowTheMenusItems) {
    // The bar: the drop-down and the two commands, in the menu's order; under the drop-down,
    // its items, "" for the line.
    const TMenuItem* bar = Form1->Menu()->Items;
    std::vector<std::string> onTheBar;
    for (int i = 0; i < bar->Count(); ++i) {
        const TMenuItem* item = bar->Items(i);
        SCOPED_TRACE(item->Name());
        onTheBar.push_back(item->Caption());
        if (item->Count() == 0) {
            continue;
        }
        std::vector<std::string> under;
        for (int j = 0; j < item->Count(); ++j) {
            const TMenuItem* sub = item->Items(j);
            under.push_back(sub->Caption() == "-" ? "" : sub->Caption());
        }
        EXPECT_EQ(DropDownTexts(Form1, i), under);
    }
    EXPECT_EQ(onTheBar.size(), 3U);
    EXPECT_EQ(MenuBarTexts(Form1), onTheBar);
}

TEST(MainWindow, OnlyTheListTakesTheFocus) {
    EXPECT_EQ(TabStops(Form1), (std::vector<TWinControl*>{Form1->ListBox1}));
}

TEST(MainWindow, SelectorsStartYellowRedBlueYellow) {
    NewGame(1);
    const int expected[] = {kYellow, kRed, kBlue, kYellow};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ShownColour(i), PegColour(expected[i])) << "selector " << i;
    }
}

TEST(MainWindow, HeadingStripGoesFromDarkToLightGreen) {
    const Image image = Grab(Form1);
    const TRect strip = Form1->Image2->BoundsRect();
    // Along its upper part, above the list, at both ends, away from the headings.
    const Colour left = image.At(strip.Left, strip.Top + 7);
    const Colour right = image.At(strip.Right - 1, strip.Top + 7);
    for (const Colour& end : {left, right}) {
        EXPECT_GT(end.g, end.r) << Hex(end);
        EXPECT_GT(end.g, end.b) << Hex(end);
    }
    EXPECT_LT(left.r + left.g + left.b, right.r + right.g + right.b)
        << Hex(left) << " to " << Hex(right);
}

TEST(AboutWindow, WindowFrameAndCaption) {
    const WindowFrame frame = FrameAsItsFormSays(Form_a_propos);
    EXPECT_FALSE(frame.closeBox);
    EXPECT_FALSE(frame.minimizeBox);
    EXPECT_FALSE(frame.maximizeBox);
    EXPECT_FALSE(frame.visible);
    EXPECT_FALSE(Form_a_propos->Visible());
    EXPECT_EQ(Form_a_propos->Label3->Caption(),
              "Programme && graphismes de Théo Marchal (www.example.net)");
    EXPECT_EQ(Form_a_propos->Label3->DisplayText(),
              "Programme & graphismes de Théo Marchal (www.example.net)");
    EXPECT_EQ(Form_a_propos->BtFermer->ModalResult(), mrCancel);
}

TEST(AboutWindow, ShownModallyAndClosedByFermerWithTheGameUntouched) {
    NewGame(3);
    Form1->Image1->Click(); // a row, so that "untouched" means something
    const auto rows = Rows();
    const Image before = Grab(Form1);
    const Colour face = ColourOf(clBtnFace);
    for (int time = 0; time < 2; ++time) {
        Image seen;
        WindowFrame mainFrame;
        seam::After(50, [&seen, &mainFrame] {
            seen = Grab(Form_a_propos);
            mainFrame = FrameOf(Form1);
            ClickOn(Form_a_propos->BtFermer);
        });
        EXPECT_EQ(Form_a_propos->ShowModal(), mrCancel);
        EXPECT_FALSE(Form_a_propos->Visible());
        ASSERT_FALSE(seen.Empty());
        // The title picture is there, above the version line; the main window waited.
        const TRect title = Form_a_propos->Image1->BoundsRect();
        int inked = 0;
        for (int y = title.Top; y < title.Bottom; ++y) {
            for (int x = title.Left; x < title.Right; ++x) {
                inked += seen.At(x, y) != face ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 0);
        EXPECT_TRUE(mainFrame.blocked);
    }
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Grab(Form1), before);
    EXPECT_FALSE(FrameOf(Form1).blocked);
    // And the main window takes clicks again.
    ClickOn(Selectors()[0]);
    EXPECT_EQ(ShownColour(0), PegColour(kRed));
}

// A window shown for the first time, its controls placed and set while it was hidden: each of
// them is there with what it was given, the one that takes the focus and the others alike.
TEST(HiddenAtFirst, ShowsEveryControlItWasGivenWhileHidden) {
    TForm window(nullptr);
    window.ClientWidth = 240;
    window.ClientHeight = 120;
    window.Color = clWhite;
    auto* first = new TButton(&window);
    first->SetParent(&window);
    first->SetBounds(10, 10, 100, 30);
    first->Caption = "Premier";
    auto* second = new TButton(&window);
    second->SetParent(&window);
    second->SetBounds(130, 10, 100, 30);
    second->Caption = "Second";
    auto* list = new TListBox(&window);
    list->SetParent(&window);
    list->SetBounds(10, 50, 220, 60);
    list->Color = clYellow;
    window.Show();
    ASSERT_TRUE(Exposed(&window));
    const Image image = Grab(&window);
    EXPECT_EQ(image.At(first->Left / 2, first->Top / 2), ColourOf(clWhite));
    // Each button shows its caption: the system drew it there (its face may take the window's
    // colour in the system's visual style).
    for (const TButton* button : {first, second}) {
        EXPECT_GT(InkedColumns(image, button->BoundsRect()), 10) << button->Caption();
    }
    EXPECT_EQ(image.At(CentreOf(list).x, CentreOf(list).y), ColourOf(clYellow));
    window.Hide();
}

} // namespace
