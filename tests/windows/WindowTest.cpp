// The window tests' start-up and their helpers.
#include "WindowTest.h"

#include <algorithm>

#include "Hasard.h"

#include <gtest/gtest.h>

#include <map>

namespace seam {

vcl::TRect Union(const vcl::TRect& a, const vcl::TRect& b) {
    // An empty rectangle is left out of the sum, since its corners would still stretch the result:
    // {0,0,0,0} joined with {10,10,20,20} would otherwise reach back to the window's corner.
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

std::string RulesName() {
    // The name is held as UTF-8 in char8_t units; copying them one by one into a std::string keeps
    // the bytes as they are.
    const std::u8string name = folvane::NomRegle;
    return {name.begin(), name.end()};
}

namespace {

// Keyed by the control's address, so an entry serves only as long as that same control lives. The
// map is made at the first call, filled by NoteDescribedPlaces and read by AsDescribed.
std::map<const vcl::TControl*, vcl::TRect>& DescribedPlaces() {
    static std::map<const vcl::TControl*, vcl::TRect> places;
    return places;
}

} // namespace

Colour PegColour(int index) {
    // An index outside the rules' colours throws from at(); a negative one does too, as the cast
    // turns it into a huge number.
    return ColourOf(
        static_cast<vcl::TColor>(folvane::Couleurs.at(static_cast<std::size_t>(index))));
}

Point CentreOf(const vcl::TControl* control) {
    // The halves are rounded down: a control at Left 10 with Width 25 gives x = 22.
    return {control->Left + control->Width / 2, control->Top + control->Height / 2};
}

void ClickOn(vcl::TControl* control, MouseButton button) {
    const Point c = CentreOf(control);
    Click(control->ParentForm(), c.x, c.y, button);
}

void PostClickOn(vcl::TControl* control) {
    const Point c = CentreOf(control);
    PostClick(control->ParentForm(), c.x, c.y);
}

// A second call overwrites the places with the current ones, so a call made while the validate
// button is down would record its pressed place as its rest.
void NoteDescribedPlaces() {
    for (vcl::TForm* form :
         {static_cast<vcl::TForm*>(Form1), static_cast<vcl::TForm*>(Form_a_propos)}) {
        for (int i = 0; i < form->ControlCount(); ++i) {
            DescribedPlaces()[form->Controls(i)] = form->Controls(i)->BoundsRect();
        }
    }
}

vcl::TRect AsDescribed(const vcl::TControl* control) {
    // A control that was not noted, or any control before NoteDescribedPlaces has run, makes at()
    // throw.
    return DescribedPlaces().at(control);
}

std::array<vcl::TShape*, 4> Selectors() {
    return {Form1->Shape1, Form1->Shape2, Form1->Shape3, Form1->Shape4};
}

Colour ShownColour(int selector) {
    const Point c = CentreOf(Selectors().at(static_cast<std::size_t>(selector)));
    return PixelAt(Form1, c.x, c.y);
}

bool ValidateAtRest() {
    return Form1->Image3->BoundsRect() == AsDescribed(Form1->Image3);
}

bool ValidatePressed() {
    return Form1->Image3->BoundsRect() == AsDescribed(Form1->Image3).Offset(0, kPressDepth);
}

vcl::TRect ValidateArea() {
    const vcl::TRect rest = AsDescribed(Form1->Image3);
    // The result is kPressDepth taller than the button: a rest from 100 to 130 gives an area from
    // 100 to 132.
    return Union(rest, rest.Offset(0, kPressDepth));
}

vcl::TRect RowArea() {
    // Inside the list's frame, where its native object puts the rows.
    const vcl::TListBox* list = Form1->ListBox1;
    return list->RowArea().Offset(list->Left, list->Top);
}

vcl::TRect RowBox(int row) {
    const vcl::TRect area = RowArea();
    // The visible position is turned into an item index first: with TopIndex 5, row 0 is item 5.
    // The item's box is then moved from the row area's coordinates to the window's.
    const vcl::TRect box = Form1->ListBox1->ItemRect(Form1->ListBox1->TopIndex + row);
    return box.Offset(area.Left, area.Top);
}

namespace {

// A paint device that notes where the texts and the figures are drawn.
class Recorder : public vcl::backend::PaintDevice {
public:
    struct Text {
        vcl::TRect box;
        std::string text;
    };
    std::vector<Text> texts;
    std::vector<vcl::TRect> figures;

    // At a ratio of 1 the recorded boxes stay in the design's pixels, which the callers add to a
    // row's corner.
    [[nodiscard]] double PixelRatio() const override { return 1.0; }
    void BeginPart(const vcl::TRect& /*bounds*/) override {}
    void EndPart() override {}
    void FillRect(const vcl::TRect& /*r*/, vcl::Rgb /*color*/) override {}
    void SetTextBackground(bool /*opaque*/, vcl::Rgb /*color*/) override {}
    void TextAt(int x, int y, const vcl::String& text, const vcl::FontFace& font,
                vcl::Rgb /*color*/) override {
        // The call brings only a starting point, so the box's size is measured with the same font
        // the text is drawn in.
        const vcl::TSize size = vcl::backend::Current().TextExtent(font, text);
        texts.push_back({{x, y, x + size.cx, y + size.cy}, text});
    }
    void TextRect(const vcl::TRect& /*r*/, const vcl::String& /*text*/,
                  const vcl::FontFace& /*font*/, vcl::Rgb /*color*/, unsigned /*flags*/) override {}
    void Ellipse(const vcl::TRect& box, std::optional<vcl::Rgb> /*fill*/,
                 std::optional<vcl::Rgb> /*pen*/, int /*penWidth*/) override {
        figures.push_back(box);
    }
    void Rectangle(const vcl::TRect& /*box*/, std::optional<vcl::Rgb> /*fill*/,
                   std::optional<vcl::Rgb> /*pen*/, int /*penWidth*/) override {}
    void DrawFocusRect(const vcl::TRect& /*r*/) override {}
    void DrawBitmap(int /*x*/, int /*y*/, const vcl::Bitmap& /*bitmap*/) override {}
};

// Where the row painter (TForm1::ListBox1DrawItem) puts a row's number, its discs and its value,
// in the design's pixels of the row: a row of four pegs and the longest value the game writes
// painted once on a list of its own, and where it drew them noted.
struct PainterPlaces {
    vcl::TRect number;
    vcl::TRect value;
    std::array<vcl::TRect, 4> discs;
};

const PainterPlaces& Places() {
    // Worked out once, at the first call, and kept for the rest of the program. It reads Form1, so
    // the windows must have been made before then.
    static const PainterPlaces places = [] {
        vcl::TListBox list(nullptr);
        list.Items->Add("0120,solution");
        Recorder recorder;
        vcl::TRect row{0, 0, RowArea().Width(), Form1->ListBox1->ItemHeight};
        list.Canvas->BeginPaint(&recorder);
        Form1->ListBox1DrawItem(&list, 0, row, 0);
        list.Canvas->EndPaint();
        // These expectations report a wrong count but do not stop the function; the test below
        // keeps the indexing in bounds, and on a mismatch the boxes stay as default-made.
        EXPECT_EQ(recorder.texts.size(), 2U) << "the number and the value";
        EXPECT_EQ(recorder.figures.size(), 4U) << "the discs";
        PainterPlaces found{};
        if (recorder.texts.size() == 2 && recorder.figures.size() == 4) {
            // The number's box reaches the first disc, so that a longer number stays in it.
            found.number = recorder.texts[0].box;
            found.number.Right = recorder.figures[0].Left;
            // The value's stays inside the dotted frame a focused row has on its edges.
            found.value = recorder.texts[1].box;
            found.value.Right = std::min(found.value.Right, row.Right - 1);
            std::copy(recorder.figures.begin(), recorder.figures.end(), found.discs.begin());
        }
        return found;
    }();
    return places;
}

} // namespace

vcl::TRect NumberBox(int row) {
    const vcl::TRect r = RowBox(row);
    return Places().number.Offset(r.Left, r.Top);
}

vcl::TRect ValueBox(int row) {
    const vcl::TRect r = RowBox(row);
    return Places().value.Offset(r.Left, r.Top);
}

Point DiscCentre(int row, int i) {
    const vcl::TRect r = RowBox(row);
    const vcl::TRect disc = Places().discs.at(static_cast<std::size_t>(i));
    // Midpoints are taken within the row, then moved by its corner: a disc from 20 to 32 in a row
    // whose Left is 5 gives x = 31.
    return {r.Left + (disc.Left + disc.Right) / 2, r.Top + (disc.Top + disc.Bottom) / 2};
}

Point RowGap(int row) {
    // Halfway between the second disc and the third.
    const vcl::TRect r = RowBox(row);
    const auto& discs = Places().discs;
    return {r.Left + (discs[1].Right + discs[2].Left) / 2, r.Top + r.Height() / 2};
}

int InkedColumns(const Image& image, const vcl::TRect& box) {
    int columns = 0;
    for (int x = box.Left; x < box.Right; ++x) {
        for (int y = box.Top; y < box.Bottom; ++y) {
            const Colour c = image.At(x, y);
            // A weighted mean of the channels (11 + 16 + 5 = 32), dark below 100: white gives 255,
            // full red 87 and full green 127, so red counts as ink and green does not. A pixel
            // with a negative red is not counted.
            if (c.r >= 0 && (c.r * 11 + c.g * 16 + c.b * 5) / 32 < 100) {
                ++columns;
                // One dark pixel is enough for a column, so it counts once however tall the stroke
                // is.
                break;
            }
        }
    }
    return columns;
}

std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int i = 0; i < Form1->ListBox1->Items->Count; ++i) {
        rows.push_back(Form1->ListBox1->Items->Strings[i]);
    }
    return rows;
}

RecordedOpenings::RecordedOpenings(bool taken) {
    // The opener keeps a pointer to this object, which is why it can be neither copied nor moved,
    // and why the destructor resets the opener before the list goes.
    vcl::SetOpener([this, taken](const std::string& target, int show) {
        list_.push_back({target, show});
        return taken;
    });
}

RecordedOpenings::~RecordedOpenings() {
    vcl::ResetOpener();
}

std::vector<std::string> RecordedOpenings::Targets() const {
    std::vector<std::string> targets;
    for (const Opening& o : list_) {
        targets.push_back(o.target);
    }
    return targets;
}

QuickClock::QuickClock() : now_(vcl::GetTickCount()) {
    // From 1000, a reading gives 1001, a sleep of 50 moves the clock to 1051 and the next reading
    // gives 1052. Both functions hold this object's address, so the destructor must put the clock
    // back.
    vcl::SetClock({[this] { return ++now_; }, [this](vcl::DWORD ms) { now_ += ms; }});
}

QuickClock::~QuickClock() {
    vcl::ResetClock();
}

std::string SelectorNameCaseName(const SelectorNameCase& c) {
    // Selector 2 after 3 presses gives "CAfter3": letters and digits only, as GoogleTest wants in
    // a test's name.
    return std::string(1, static_cast<char>('A' + c.selector)) + "After" +
           std::to_string(c.presses);
}

void PrintTo(const SelectorNameCase& c, std::ostream* os) {
    *os << c.name;
}

void MakeTheGamesWindows() {
    vcl::Application->CreateForm(Form1);
    vcl::Application->CreateForm(Form_a_propos);
    // Both forms must exist by now, as their controls are walked; noting comes before the window
    // is shown and any event is handled.
    NoteDescribedPlaces();
    Form1->Show();
    Exposed(Form1);
    ProcessEvents();
}

void NewGame(std::uint32_t seed) {
    // Seeded before the menu item is chosen, so that what the new game draws from this generator
    // follows from the seed.
    folvane::srand(seed);
    ChooseMenuItem(Form1->Nouvellepartie1);
    ProcessEvents();
}

void SetSelectors(const std::array<int, 4>& colours) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const int selector = static_cast<int>(i);
        const Colour wanted = PegColour(colours[i]);
        // The colours go round yellow, red, blue, so two clicks reach any of them: blue to red
        // passes through yellow. The shown colour is read again before each click, and the limit
        // of three ends the loop if it never matches.
        for (int click = 0; click < 3 && ShownColour(selector) != wanted; ++click) {
            ClickOn(Selectors()[i]);
        }
        // A failure leaves this function only; the calling test goes on unless it checks for it.
        ASSERT_EQ(ShownColour(selector), wanted) << "selector " << i;
    }
}

} // namespace seam
