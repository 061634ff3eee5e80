// The relief label as a person sees it on a window of the offscreen platform: which rim of a
// letter is light and which is dark, the face colour, what lies under the text, when it repaints,
// its settings at creation, and its creation by a form description once registered.
#include "Lbrelief.h"
#include "Registry.h"

#include "Forms.h"
#include "Seam.h"
#include "TestMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using seam::Colour;
using seam::ColourOf;
using seam::Image;
using seam::Near;
using seam::ProcessEvents;

// What the window shows where the control lies: the control over its parent.
Image Shown(const TLabelRelief& label) {
    return seam::Grab(label.ParentForm()).Part(label.Left, label.Top, label.Width, label.Height);
}

struct P {
    int x = 0;
    int y = 0;
    P& operator+=(const P& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
};

// A box of pixels, edges included.
struct Box {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;
    [[nodiscard]] P Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
    [[nodiscard]] int Width() const { return right - left + 1; }
    [[nodiscard]] int Height() const { return bottom - top + 1; }
};

// The colours of the checks, one primary each, on a black window: any pixel of a letter is
// told apart by its strongest channel, smoothed edges included.
enum class Tint { background, red, green, blue, mixed };
constexpr vcl::TColor Background = vcl::clBlack;
constexpr vcl::TColor Light = vcl::clLime;
constexpr vcl::TColor Dark = vcl::clBlue;
constexpr vcl::TColor Face = vcl::clRed;

Tint TintOf(const Colour& c) {
    const int r = c.r;
    const int g = c.g;
    const int b = c.b;
    if (std::max({r, g, b}) < 16) {
        return Tint::background;
    }
    // One channel well above the two others.
    if (2 * r > 3 * std::max(g, b)) {
        return Tint::red;
    }
    if (2 * g > 3 * std::max(r, b)) {
        return Tint::green;
    }
    if (2 * b > 3 * std::max(r, g)) {
        return Tint::blue;
    }
    return Tint::mixed;
}

const char* NameOf(Tint t) {
    switch (t) {
    case Tint::background:
        return "background";
    case Tint::red:
        return "red";
    case Tint::green:
        return "green";
    case Tint::blue:
        return "blue";
    case Tint::mixed:
        break;
    }
    return "mixed";
}

// Whether a pixel holds any ink at all: the window is black, exactly.
bool Ink(const Colour& c) {
    return c.r > 0 || c.g > 0 || c.b > 0;
}

// The box of every inked pixel.
Box Ink(const Image& img) {
    Box box;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (Ink(img.At(x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

// The first and last inked pixels of the line through `from` along `step`, measured from the
// line's start: every pixel that any copy touches, however lightly.
struct Span {
    int first = -1;
    int last = -1;
    bool operator==(const Span&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Span& i) {
    return os << "[" << i.first << ", " << i.last << "]";
}

Span SpanAlong(const Image& img, P from, P step) {
    Span i;
    int n = 0;
    for (P p = from; img.Contains(p.x, p.y); p += step, ++n) {
        if (Ink(img.At(p.x, p.y))) {
            i.first = i.first < 0 ? n : i.first;
            i.last = n;
        }
    }
    return i;
}

// Walking from `from` by `step`, the first pixel inked at least to a third: the outer rim, by
// its strongest channel (where two copies meet on a smoothed edge, the one drawn last leads).
Tint Rim(const Image& img, P from, P step) {
    for (P p = from; img.Contains(p.x, p.y); p += step) {
        const Colour c = img.At(p.x, p.y);
        const int strongest = std::max({c.r, c.g, c.b});
        if (strongest >= 96) {
            return strongest == c.r ? Tint::red : strongest == c.g ? Tint::green : Tint::blue;
        }
    }
    return Tint::background;
}

// The four outer rims of a letter whose strokes are straight, and its middle.
struct Aspect {
    Tint left, top, right, bottom, middle;
    bool operator==(const Aspect&) const = default;
};

Aspect AspectOf(const Image& img) {
    const P c = Ink(img).Centre();
    return {Rim(img, {0, c.y}, {1, 0}), Rim(img, {c.x, 0}, {0, 1}),
            Rim(img, {img.width - 1, c.y}, {-1, 0}), Rim(img, {c.x, img.height - 1}, {0, -1}),
            TintOf(img.At(c.x, c.y))};
}

std::string Describe(const Aspect& a) {
    return std::string("left ") + NameOf(a.left) + ", top " + NameOf(a.top) + ", right " +
           NameOf(a.right) + ", bottom " + NameOf(a.bottom) + ", middle " + NameOf(a.middle);
}

// A shown window with one relief label drawing a large bold "I": a plain upright bar whose rims
// show each copy of the text.
class Relief : public ::testing::Test {
protected:
    Relief() {
        form_->ClientWidth = 160;
        form_->ClientHeight = 80;
        form_->Color = Background;
        label = new TLabelRelief(form_.get());
        label->SetParent(form_.get());
        label->SetBounds(20, 10, 100, 60);
        label->lrtexte = "I";
        vcl::TFont font;
        font.Name = "Arial";
        font.Height = -40;
        font.Style = vcl::fsBold;
        font.Color = Face;
        label->lrfonte = &font;
        label->lrcolor_haut = Light;
        label->lrcolor_bas = Dark;
        form_->Show();
        ProcessEvents();
    }

    std::unique_ptr<vcl::TForm> form_ = std::make_unique<vcl::TForm>(nullptr);
    TLabelRelief* label;
};

TEST_F(Relief, RaisedIsLightAboveLeftAndDarkBelowRight) {
    label->lrrelief = relief;
    const Aspect seen = AspectOf(Shown(*label));
    const Aspect expected{Tint::green, Tint::green, Tint::blue, Tint::blue, Tint::red};
    EXPECT_EQ(seen, expected) << Describe(seen);
}

TEST_F(Relief, SunkIsDarkAllRoundButTheLowestCopyWhichIsLight) {
    // Sunk: the copies at (0,0), (0,1) and (2,1) are dark; only the one at (2,2) is light, and
    // it shows under the bottom edge alone.
    label->lrrelief = creux;
    const Aspect seen = AspectOf(Shown(*label));
    const Aspect expected{Tint::blue, Tint::blue, Tint::blue, Tint::green, Tint::red};
    EXPECT_EQ(seen, expected) << Describe(seen);
}

TEST_F(Relief, EachOuterLineOfTheLetterShowsTheCopiesOfOneOffset) {
    // Copies at (0,0) and (0,1) light, (2,2) and (2,1) dark, the face at (1,1). The letter is a
    // plain bar, so its top row is reached by (0,0) alone, its bottom row by (2,2) alone, its
    // left column by (0,0) and (0,1), its right column by (2,1) and (2,2).
    label->lrrelief = relief;
    const Image img = Shown(*label);
    const P c = Ink(img).Centre();
    const auto [left, right] = SpanAlong(img, {0, c.y}, {1, 0});
    const auto [top, bottom] = SpanAlong(img, {c.x, 0}, {0, 1});
    EXPECT_EQ(SpanAlong(img, {0, top}, {1, 0}), (Span{left, right - 2}));
    EXPECT_EQ(SpanAlong(img, {0, bottom}, {1, 0}), (Span{left + 2, right}));
    EXPECT_EQ(SpanAlong(img, {left, 0}, {0, 1}), (Span{top, bottom - 1}));
    EXPECT_EQ(SpanAlong(img, {right, 0}, {0, 1}), (Span{top + 1, bottom}));
    // Down the middle: one light row, the face, one dark row.
    EXPECT_TRUE(Near(img.At(c.x, top), ColourOf(Light)));
    for (int y = top + 1; y < bottom; ++y) {
        EXPECT_TRUE(Near(img.At(c.x, y), ColourOf(Face))) << "row " << y;
    }
    EXPECT_TRUE(Near(img.At(c.x, bottom), ColourOf(Dark)));
}

TEST_F(Relief, NothingButTheTextIsPainted) {
    // Above the letter, inside the cell of every copy of the text, the window shows through.
    const Image img = Shown(*label);
    const Box e = Ink(img);
    ASSERT_GT(e.top, 2);
    for (const P p :
         {P{0, 0}, P{e.Centre().x, 1}, P{e.right + 3, 4}, P{img.width - 1, img.height - 1}}) {
        EXPECT_TRUE(Near(img.At(p.x, p.y), ColourOf(Background), 0)) << p.x << "," << p.y;
    }
}

TEST_F(Relief, ANewFontChangesTheFaceAndTheSizeAndIsCopied) {
    const std::vector<std::pair<const char*, std::function<void(vcl::TFont*)>>> ways = {
        {"set_fonte", [this](vcl::TFont* f) { label->set_fonte(f); }},
        {"lrfonte", [this](vcl::TFont* f) { label->lrfonte = f; }},
    };
    for (const auto& [name, give] : ways) {
        SCOPED_TRACE(name);
        const int heightBefore = Ink(Shown(*label)).Height();
        vcl::TFont font;
        font.Name = "Arial";
        font.Height = -30;
        font.Style = vcl::fsBold;
        font.Color = vcl::clFuchsia;
        give(&font);
        // The label keeps its own font: changing the one given afterwards changes nothing.
        font.Color = vcl::clYellow;
        font.Height = -40;
        const Image img = Shown(*label);
        const Box e = Ink(img);
        EXPECT_TRUE(Near(img.At(e.Centre().x, e.Centre().y), ColourOf(vcl::clFuchsia)));
        EXPECT_LT(e.Height(), heightBefore);
        EXPECT_NE(label->get_fonte(), &font);
        EXPECT_EQ(label->get_fonte()->Color(), vcl::clFuchsia);
        vcl::TFont back;
        back.Assign(font);
        back.Color = Face;
        label->set_fonte(&back);
    }
    EXPECT_THROW(label->set_fonte(nullptr), vcl::Exception);
}

TEST_F(Relief, ANewTextIsShown) {
    const int oneWidth = Ink(Shown(*label)).Width();
    label->set_texte("II");
    EXPECT_EQ(label->get_texte(), "II");
    EXPECT_GT(Ink(Shown(*label)).Width(), oneWidth + 5);
}

struct Setting {
    const char* name;
    std::function<void(TLabelRelief&)> apply;
    bool repaints;
};

TEST_F(Relief, SettersRepaintAtOnceExceptTheSameStyle) {
    label->lrrelief = relief;
    const std::vector<Setting> settings = {
        {"set_enfonce(relief), the same", [](TLabelRelief& l) { l.set_enfonce(relief); }, false},
        {"lrrelief = relief, the same", [](TLabelRelief& l) { l.lrrelief = relief; }, false},
        {"set_enfonce(creux)", [](TLabelRelief& l) { l.set_enfonce(creux); }, true},
        {"lrrelief = relief", [](TLabelRelief& l) { l.lrrelief = relief; }, true},
        {"set_lrcolor_haut, the same", [](TLabelRelief& l) { l.set_lrcolor_haut(Light); }, true},
        {"set_lrcolor_bas, the same", [](TLabelRelief& l) { l.set_lrcolor_bas(Dark); }, true},
        {"lrcolor_haut = another", [](TLabelRelief& l) { l.lrcolor_haut = vcl::clAqua; }, true},
        {"lrcolor_bas = another", [](TLabelRelief& l) { l.lrcolor_bas = vcl::clNavy; }, true},
        {"set_texte, the same", [](TLabelRelief& l) { l.set_texte("I"); }, true},
        {"lrtexte = another", [](TLabelRelief& l) { l.lrtexte = "J"; }, true},
        {"set_fonte, its own", [](TLabelRelief& l) { l.set_fonte(l.get_fonte()); }, true},
    };
    for (const Setting& r : settings) {
        SCOPED_TRACE(r.name);
        ProcessEvents();
        seam::PaintCounter counter(form_.get(), label->BoundsRect());
        r.apply(*label);
        EXPECT_EQ(counter.Count(), r.repaints ? 1 : 0) << "right after the call";
        ProcessEvents();
        EXPECT_EQ(counter.Count(), r.repaints ? 1 : 0) << "once the loop is idle";
    }
}

// A relief label whose painting fails the first time.
class TLabelFlaky : public TLabelRelief {
public:
    using TLabelRelief::TLabelRelief;
    bool thrown = false;

protected:
    void Paint() override {
        if (!thrown) {
            thrown = true;
            Canvas->TextOut(0, 0, "I");
            throw vcl::Exception("Le relief est introuvable");
        }
        TLabelRelief::Paint();
    }
};

TEST_F(Relief, AnErrorInItsPaintingIsShownOnceAndItPaintsAgain) {
    auto* flaky = new TLabelFlaky(form_.get());
    flaky->SetParent(form_.get());
    flaky->SetBounds(120, 10, 40, 60);
    flaky->lrtexte = "I";
    flaky->lrfonte = label->get_fonte();
    const auto messages = seam::MessagesDuring([&] { flaky->Refresh(); });
    EXPECT_EQ(messages, (std::vector<seam::Message>{
                            {vcl::Application->Title, "Le relief est introuvable."}}));
    flaky->Refresh();
    // Painted whole the second time, and the label beside it as ever.
    EXPECT_EQ(AspectOf(Shown(*flaky)).middle, Tint::red);
    const Aspect seen = AspectOf(Shown(*label));
    const Aspect expected{Tint::green, Tint::green, Tint::blue, Tint::blue, Tint::red};
    EXPECT_EQ(seen, expected) << Describe(seen);
}

TEST(LabelRelief, SettingsOfANewLabel) {
    TLabelRelief label(nullptr);
    EXPECT_EQ(label.lrtexte(), "LabelRelief");
    EXPECT_EQ(label.lrrelief(), relief);
    EXPECT_EQ(label.lrcolor_haut(), 0x00FFFFFF);
    EXPECT_EQ(label.lrcolor_bas(), 0x00808080);
    EXPECT_EQ(label.Width(), 100);
    EXPECT_EQ(label.Height(), 14);
    // The font drawn is the canvas's, not the one the control takes from its parent.
    vcl::TFont* font = label.lrfonte;
    EXPECT_EQ(font, label.Canvas->Font);
    EXPECT_NE(font, label.Font);
    EXPECT_EQ(font->Name(), "Arial");
    EXPECT_EQ(font->Size(), 12);
    EXPECT_EQ(font->Height(), -16);
    EXPECT_EQ(font->Style(), vcl::fsBold | vcl::fsItalic);
    EXPECT_EQ(font->Color(), 0x00C0C0C0);
}

// ---- creation by a form description ----

class TFormRelief : public vcl::TForm {
public:
    TLabelRelief* LabelRelief1 = nullptr;
    int clicks = 0;
    void LabelRelief1Click(vcl::TObject* /*Sender*/) { ++clicks; }

    explicit TFormRelief(vcl::TComponent* owner) : vcl::TForm(owner) {
        Publish("LabelRelief1", LabelRelief1);
        PublishHandler("LabelRelief1Click", &TFormRelief::LabelRelief1Click);
    }
};

std::string Description(const std::string& settings) {
    return "object FormRelief: TFormRelief\n"
           "  ClientWidth = 160\n"
           "  ClientHeight = 80\n"
           "  Color = clBlack\n"
           "  object LabelRelief1: TLabelRelief\n"
           "    Left = 20\n"
           "    Top = 10\n"
           "    Width = 100\n"
           "    Height = 60\n" +
           settings +
           "  end\n"
           "end\n";
}

TEST(LabelReliefDescription, RegisteredOnPageLRAndCreatedLikeABuiltInControl) {
    Lbrelief::Register();
    Lbrelief::Register();
    const vcl::ClassInfo* classInfo = vcl::FindClass("TLabelRelief");
    ASSERT_NE(classInfo, nullptr);
    EXPECT_TRUE(classInfo->InheritsFrom("TGraphicControl"));
    EXPECT_EQ(vcl::PaletteClasses("LR"), std::vector<const vcl::ClassInfo*>{classInfo});

    TFormRelief form(nullptr);
    form.LoadDescriptionText(Description("    lrtexte = 'I'\n"
                                         "    lrrelief = creux\n"
                                         "    lrcolor_haut = clLime\n"
                                         "    lrcolor_bas = 16711680\n"
                                         "    lrfonte.Name = 'Arial'\n"
                                         "    lrfonte.Size = 30\n"
                                         "    lrfonte.Style = [fsBold]\n"
                                         "    lrfonte.Color = clRed\n"
                                         "    OnClick = LabelRelief1Click\n"),
                             "Relief.dfm", "TFormRelief");
    TLabelRelief* label = form.LabelRelief1;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Class(), classInfo);
    EXPECT_EQ(label->lrtexte(), "I");
    EXPECT_EQ(label->lrrelief(), creux);
    EXPECT_EQ(label->lrcolor_haut(), Light);
    EXPECT_EQ(label->lrcolor_bas(), Dark);
    EXPECT_EQ(label->get_fonte()->Height(), -40);
    EXPECT_EQ(label->get_fonte()->Style(), vcl::fsBold);
    EXPECT_EQ(label->Binding("OnClick"), "LabelRelief1Click");

    form.Show();
    const Aspect seen = AspectOf(Shown(*label));
    const Aspect expected{Tint::blue, Tint::blue, Tint::blue, Tint::green, Tint::red};
    EXPECT_EQ(seen, expected) << Describe(seen);

    seam::Click(&form, label->Left + 10, label->Top + 20);
    EXPECT_EQ(form.clicks, 1);
}

TEST(LabelReliefDescription, DoubleClickHandlerBinds) {
    Lbrelief::Register();
    TFormRelief form(nullptr);
    form.LoadDescriptionText(Description("    OnDblClick = LabelRelief1Click\n"), "Relief.dfm",
                             "TFormRelief");
    form.Show();
    seam::Exposed(&form);
    seam::DoubleClick(&form, form.LabelRelief1->Left + 5, form.LabelRelief1->Top + 5);
    EXPECT_EQ(form.clicks, 1);
}

TEST(LabelReliefDescription, AValueItCannotTakeFailsNamingTheProperty) {
    Lbrelief::Register();
    for (const char* setting :
         {"lrrelief = enfonce", "lrrelief = 1", "lrcolor_haut = clBrun", "lrcolor_bas = 'gris'",
          "lrfonte.Style = [fsGras]", "lrtexte = Texte", "lrfonte.Height = 'grand'"}) {
        SCOPED_TRACE(setting);
        TFormRelief form(nullptr);
        try {
            form.LoadDescriptionText(Description(std::string("    ") + setting + "\n"),
                                     "Relief.dfm", "TFormRelief");
            ADD_FAILURE() << "read without an error";
        } catch (const vcl::EReadError& e) {
            const std::string property(setting, std::string(setting).find(' '));
            EXPECT_NE(e.Message().find("Relief.dfm"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("'" + property + "'"), std::string::npos) << e.Message();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    return seam::RunTests(argc, argv);
}
