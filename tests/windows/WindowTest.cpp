// The window tests' start-up and their helpers.
#include "WindowTest.h"

#include <algorithm>

#include "Hasard.h"

#include <gtest/gtest.h>

#include <map>

namespace seam {

vcl::TRect Union(const vcl::TRect& a, const vcl::TRect& b) {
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
    const std::u8string name = folvane::NomRegle;
    return {name.begin(), name.end()};
}

namespace {

// The list's rows start inside its sunken frame, 2 pixels on each side on both back ends.
constexpr int kListFrame = 2;

std::map<const vcl::TControl*, vcl::TRect>& DescribedPlaces() {
    static std::map<const vcl::TControl*, vcl::TRect> places;
    return places;
}

} // namespace

Colour PegColour(int index) {
    return ColourOf(
        static_cast<vcl::TColor>(folvane::Couleurs.at(static_cast<std::size_t>(index))));
}

Point CentreOf(const vcl::TControl* control) {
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

void NoteDescribedPlaces() {
    for (vcl::TForm* form :
         {static_cast<vcl::TForm*>(Form1), static_cast<vcl::TForm*>(Form_a_propos)}) {
        for (int i = 0; i < form->ControlCount(); ++i) {
            DescribedPlaces()[form->Controls(i)] = form->Controls(i)->BoundsRect();
        }
    }
}

vcl::TRect AsDescribed(const vcl::TControl* control) {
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
    return Union(rest, rest.Offset(0, kPressDepth));
}

vcl::TRect RowArea() {
    const vcl::TListBox* list = Form1->ListBox1;
    return {list->Left + kListFrame, list->Top + kListFrame, list->Left + list->Width - kListFrame,
            list->Top + list->Height - kListFrame};
}

vcl::TRect RowBox(int row) {
    const vcl::TRect area = RowArea();
    const int top = area.Top + row * Form1->ListBox1->ItemHeight;
    return {area.Left, top, area.Right, top + Form1->ListBox1->ItemHeight};
}

// The row painter's places (TForm1::ListBox1DrawItem): the number from 5 pixels in, the value
// from 200, the text 13 pixels high from 4 down; a disc's box is 21 x 20 from (35 + 40 i, 1).
vcl::TRect NumberBox(int row) {
    const vcl::TRect r = RowBox(row);
    return {r.Left + 5, r.Top + 4, r.Left + 35, r.Top + 17};
}

vcl::TRect ValueBox(int row) {
    const vcl::TRect r = RowBox(row);
    return {r.Left + 200, r.Top + 4, r.Left + 240, r.Top + 17};
}

Point DiscCentre(int row, int i) {
    const vcl::TRect r = RowBox(row);
    return {r.Left + 35 + 40 * i + 10, r.Top + 1 + 10};
}

Point RowGap(int row) {
    const vcl::TRect r = RowBox(row);
    return {r.Left + 145, r.Top + r.Height() / 2};
}

int InkedColumns(const Image& image, const vcl::TRect& box) {
    int columns = 0;
    for (int x = box.Left; x < box.Right; ++x) {
        for (int y = box.Top; y < box.Bottom; ++y) {
            const Colour c = image.At(x, y);
            if (c.r >= 0 && (c.r * 11 + c.g * 16 + c.b * 5) / 32 < 100) {
                ++columns;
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

std::string SelectorNameCaseName(const SelectorNameCase& c) {
    return std::string(1, static_cast<char>('A' + c.selector)) + "After" +
           std::to_string(c.presses);
}

void PrintTo(const SelectorNameCase& c, std::ostream* os) {
    *os << c.name;
}

void MakeTheGamesWindows() {
    vcl::Application->CreateForm(Form1);
    vcl::Application->CreateForm(Form_a_propos);
    NoteDescribedPlaces();
    Form1->Show();
    Exposed(Form1);
    ProcessEvents();
}

void NewGame(std::uint32_t seed) {
    folvane::srand(seed);
    ChooseMenuItem(Form1->Nouvellepartie1);
    ProcessEvents();
}

void SetSelectors(const std::array<int, 4>& colours) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const int selector = static_cast<int>(i);
        const Colour wanted = PegColour(colours[i]);
        for (int click = 0; click < 3 && ShownColour(selector) != wanted; ++click) {
            ClickOn(Selectors()[i]);
        }
        ASSERT_EQ(ShownColour(selector), wanted) << "selector " << i;
    }
}

} // namespace seam
