// The relief label as a person sees it on a window of the offscreen platform: which rim of a
// letter is light and which is dark, the face colour, what lies under the text, when it repaints,
// its settings at creation, and its creation by a form description once registered.
#include "Lbrelief.h"
#include "Registry.h"

#include "Forms.h"
#include "Seam.h"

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

using fenetres::Affichee;
using fenetres::Couleur;
using fenetres::Image;
using fenetres::Proche;
using fenetres::Traiter;

// What the window shows where the control lies: the control over its parent.
Image Vu(const TLabelRelief& label) {
    return fenetres::Capture(label.ParentForm())
        .Partie(label.Left, label.Top, label.Width, label.Height);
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
struct Boite {
    int gauche = INT_MAX;
    int haut = INT_MAX;
    int droite = -1;
    int bas = -1;
    [[nodiscard]] P Centre() const { return {(gauche + droite) / 2, (haut + bas) / 2}; }
    [[nodiscard]] int Largeur() const { return droite - gauche + 1; }
    [[nodiscard]] int Hauteur() const { return bas - haut + 1; }
};

// The colours of the checks, one primary each, on a black window: any pixel of a letter is
// told apart by its strongest channel, smoothed edges included.
enum class Teinte { fond, rouge, vert, bleu, melange };
constexpr vcl::TColor Fond = vcl::clBlack;
constexpr vcl::TColor Haut = vcl::clLime;
constexpr vcl::TColor Bas = vcl::clBlue;
constexpr vcl::TColor Face = vcl::clRed;

Teinte TeinteDe(const Couleur& c) {
    const int r = c.r;
    const int g = c.g;
    const int b = c.b;
    if (std::max({r, g, b}) < 16) {
        return Teinte::fond;
    }
    // One channel well above the two others.
    if (2 * r > 3 * std::max(g, b)) {
        return Teinte::rouge;
    }
    if (2 * g > 3 * std::max(r, b)) {
        return Teinte::vert;
    }
    if (2 * b > 3 * std::max(r, g)) {
        return Teinte::bleu;
    }
    return Teinte::melange;
}

const char* Nom(Teinte t) {
    switch (t) {
    case Teinte::fond:
        return "background";
    case Teinte::rouge:
        return "red";
    case Teinte::vert:
        return "green";
    case Teinte::bleu:
        return "blue";
    case Teinte::melange:
        break;
    }
    return "mixed";
}

// Whether a pixel holds any ink at all: the window is black, exactly.
bool Encre(const Couleur& c) {
    return c.r > 0 || c.g > 0 || c.b > 0;
}

// The box of every inked pixel.
Boite Encre(const Image& img) {
    Boite boite;
    for (int y = 0; y < img.hauteur; ++y) {
        for (int x = 0; x < img.largeur; ++x) {
            if (Encre(img.Pixel(x, y))) {
                boite.gauche = std::min(boite.gauche, x);
                boite.droite = std::max(boite.droite, x);
                boite.haut = std::min(boite.haut, y);
                boite.bas = std::max(boite.bas, y);
            }
        }
    }
    return boite;
}

// The first and last inked pixels of the line through `depart` along `pas`, measured from the
// line's start: every pixel that any copy touches, however lightly.
struct Intervalle {
    int premier = -1;
    int dernier = -1;
    bool operator==(const Intervalle&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Intervalle& i) {
    return os << "[" << i.premier << ", " << i.dernier << "]";
}

Intervalle Etendue(const Image& img, P depart, P pas) {
    Intervalle i;
    int n = 0;
    for (P p = depart; img.Contient(p.x, p.y); p += pas, ++n) {
        if (Encre(img.Pixel(p.x, p.y))) {
            i.premier = i.premier < 0 ? n : i.premier;
            i.dernier = n;
        }
    }
    return i;
}

// Walking from `depart` by `pas`, the first pixel inked at least to a third: the outer rim, by
// its strongest channel (where two copies meet on a smoothed edge, the one drawn last leads).
Teinte Bord(const Image& img, P depart, P pas) {
    for (P p = depart; img.Contient(p.x, p.y); p += pas) {
        const Couleur c = img.Pixel(p.x, p.y);
        const int fort = std::max({c.r, c.g, c.b});
        if (fort >= 96) {
            return fort == c.r ? Teinte::rouge : fort == c.g ? Teinte::vert : Teinte::bleu;
        }
    }
    return Teinte::fond;
}

// The four outer rims of a letter whose strokes are straight, and its middle.
struct Aspect {
    Teinte gauche, haut, droite, bas, milieu;
    bool operator==(const Aspect&) const = default;
};

Aspect AspectDe(const Image& img) {
    const P c = Encre(img).Centre();
    return {Bord(img, {0, c.y}, {1, 0}), Bord(img, {c.x, 0}, {0, 1}),
            Bord(img, {img.largeur - 1, c.y}, {-1, 0}), Bord(img, {c.x, img.hauteur - 1}, {0, -1}),
            TeinteDe(img.Pixel(c.x, c.y))};
}

std::string Decrire(const Aspect& a) {
    return std::string("left ") + Nom(a.gauche) + ", top " + Nom(a.haut) + ", right " +
           Nom(a.droite) + ", bottom " + Nom(a.bas) + ", middle " + Nom(a.milieu);
}

// A shown window with one relief label drawing a large bold "I": a plain upright bar whose rims
// show each copy of the text.
class Relief : public ::testing::Test {
protected:
    Relief() {
        form_->ClientWidth = 160;
        form_->ClientHeight = 80;
        form_->Color = Fond;
        label = new TLabelRelief(form_.get());
        label->SetParent(form_.get());
        label->SetBounds(20, 10, 100, 60);
        label->lrtexte = "I";
        vcl::TFont fonte;
        fonte.Name = "Arial";
        fonte.Height = -40;
        fonte.Style = vcl::fsBold;
        fonte.Color = Face;
        label->lrfonte = &fonte;
        label->lrcolor_haut = Haut;
        label->lrcolor_bas = Bas;
        form_->Show();
        Traiter();
    }

    std::unique_ptr<vcl::TForm> form_ = std::make_unique<vcl::TForm>(nullptr);
    TLabelRelief* label;
};

TEST_F(Relief, RaisedIsLightAboveLeftAndDarkBelowRight) {
    label->lrrelief = relief;
    const Aspect vu = AspectDe(Vu(*label));
    const Aspect attendu{Teinte::vert, Teinte::vert, Teinte::bleu, Teinte::bleu, Teinte::rouge};
    EXPECT_EQ(vu, attendu) << Decrire(vu);
}

TEST_F(Relief, SunkIsDarkAllRoundButTheLowestCopyWhichIsLight) {
    // Sunk: the copies at (0,0), (0,1) and (2,1) are dark; only the one at (2,2) is light, and
    // it shows under the bottom edge alone.
    label->lrrelief = creux;
    const Aspect vu = AspectDe(Vu(*label));
    const Aspect attendu{Teinte::bleu, Teinte::bleu, Teinte::bleu, Teinte::vert, Teinte::rouge};
    EXPECT_EQ(vu, attendu) << Decrire(vu);
}

TEST_F(Relief, EachOuterLineOfTheLetterShowsTheCopiesOfOneOffset) {
    // Copies at (0,0) and (0,1) light, (2,2) and (2,1) dark, the face at (1,1). The letter is a
    // plain bar, so its top row is reached by (0,0) alone, its bottom row by (2,2) alone, its
    // left column by (0,0) and (0,1), its right column by (2,1) and (2,2).
    label->lrrelief = relief;
    const Image img = Vu(*label);
    const P c = Encre(img).Centre();
    const auto [gauche, droite] = Etendue(img, {0, c.y}, {1, 0});
    const auto [haut, bas] = Etendue(img, {c.x, 0}, {0, 1});
    EXPECT_EQ(Etendue(img, {0, haut}, {1, 0}), (Intervalle{gauche, droite - 2}));
    EXPECT_EQ(Etendue(img, {0, bas}, {1, 0}), (Intervalle{gauche + 2, droite}));
    EXPECT_EQ(Etendue(img, {gauche, 0}, {0, 1}), (Intervalle{haut, bas - 1}));
    EXPECT_EQ(Etendue(img, {droite, 0}, {0, 1}), (Intervalle{haut + 1, bas}));
    // Down the middle: one light row, the face, one dark row.
    EXPECT_TRUE(Proche(img.Pixel(c.x, haut), Affichee(Haut)));
    for (int y = haut + 1; y < bas; ++y) {
        EXPECT_TRUE(Proche(img.Pixel(c.x, y), Affichee(Face))) << "row " << y;
    }
    EXPECT_TRUE(Proche(img.Pixel(c.x, bas), Affichee(Bas)));
}

TEST_F(Relief, NothingButTheTextIsPainted) {
    // Above the letter, inside the cell of every copy of the text, the window shows through.
    const Image img = Vu(*label);
    const Boite e = Encre(img);
    ASSERT_GT(e.haut, 2);
    for (const P p :
         {P{0, 0}, P{e.Centre().x, 1}, P{e.droite + 3, 4}, P{img.largeur - 1, img.hauteur - 1}}) {
        EXPECT_TRUE(Proche(img.Pixel(p.x, p.y), Affichee(Fond), 0)) << p.x << "," << p.y;
    }
}

TEST_F(Relief, ANewFontChangesTheFaceAndTheSizeAndIsCopied) {
    const std::vector<std::pair<const char*, std::function<void(vcl::TFont*)>>> moyens = {
        {"set_fonte", [this](vcl::TFont* f) { label->set_fonte(f); }},
        {"lrfonte", [this](vcl::TFont* f) { label->lrfonte = f; }},
    };
    for (const auto& [nom, donner] : moyens) {
        SCOPED_TRACE(nom);
        const int hauteurAvant = Encre(Vu(*label)).Hauteur();
        vcl::TFont fonte;
        fonte.Name = "Arial";
        fonte.Height = -30;
        fonte.Style = vcl::fsBold;
        fonte.Color = vcl::clFuchsia;
        donner(&fonte);
        // The label keeps its own font: changing the one given afterwards changes nothing.
        fonte.Color = vcl::clYellow;
        fonte.Height = -40;
        const Image img = Vu(*label);
        const Boite e = Encre(img);
        EXPECT_TRUE(Proche(img.Pixel(e.Centre().x, e.Centre().y), Affichee(vcl::clFuchsia)));
        EXPECT_LT(e.Hauteur(), hauteurAvant);
        EXPECT_NE(label->get_fonte(), &fonte);
        EXPECT_EQ(label->get_fonte()->Color(), vcl::clFuchsia);
        vcl::TFont retour;
        retour.Assign(fonte);
        retour.Color = Face;
        label->set_fonte(&retour);
    }
    EXPECT_THROW(label->set_fonte(nullptr), vcl::Exception);
}

TEST_F(Relief, ANewTextIsShown) {
    const int largeurUne = Encre(Vu(*label)).Largeur();
    label->set_texte("II");
    EXPECT_EQ(label->get_texte(), "II");
    EXPECT_GT(Encre(Vu(*label)).Largeur(), largeurUne + 5);
}

struct Reglage {
    const char* nom;
    std::function<void(TLabelRelief&)> faire;
    bool repeint;
};

TEST_F(Relief, SettersRepaintAtOnceExceptTheSameStyle) {
    label->lrrelief = relief;
    const std::vector<Reglage> reglages = {
        {"set_enfonce(relief), the same", [](TLabelRelief& l) { l.set_enfonce(relief); }, false},
        {"lrrelief = relief, the same", [](TLabelRelief& l) { l.lrrelief = relief; }, false},
        {"set_enfonce(creux)", [](TLabelRelief& l) { l.set_enfonce(creux); }, true},
        {"lrrelief = relief", [](TLabelRelief& l) { l.lrrelief = relief; }, true},
        {"set_lrcolor_haut, the same", [](TLabelRelief& l) { l.set_lrcolor_haut(Haut); }, true},
        {"set_lrcolor_bas, the same", [](TLabelRelief& l) { l.set_lrcolor_bas(Bas); }, true},
        {"lrcolor_haut = another", [](TLabelRelief& l) { l.lrcolor_haut = vcl::clAqua; }, true},
        {"lrcolor_bas = another", [](TLabelRelief& l) { l.lrcolor_bas = vcl::clNavy; }, true},
        {"set_texte, the same", [](TLabelRelief& l) { l.set_texte("I"); }, true},
        {"lrtexte = another", [](TLabelRelief& l) { l.lrtexte = "J"; }, true},
        {"set_fonte, its own", [](TLabelRelief& l) { l.set_fonte(l.get_fonte()); }, true},
    };
    for (const Reglage& r : reglages) {
        SCOPED_TRACE(r.nom);
        Traiter();
        fenetres::Peintures compteur(form_.get(), label->BoundsRect());
        r.faire(*label);
        EXPECT_EQ(compteur.Nombre(), r.repeint ? 1 : 0) << "right after the call";
        Traiter();
        EXPECT_EQ(compteur.Nombre(), r.repeint ? 1 : 0) << "once the loop is idle";
    }
}

// A relief label whose painting fails the first time.
class TLabelFragile : public TLabelRelief {
public:
    using TLabelRelief::TLabelRelief;
    bool lance = false;

protected:
    void Paint() override {
        if (!lance) {
            lance = true;
            Canvas->TextOut(0, 0, "I");
            throw vcl::Exception("Le relief est introuvable");
        }
        TLabelRelief::Paint();
    }
};

TEST_F(Relief, AnErrorInItsPaintingIsShownOnceAndItPaintsAgain) {
    auto* fragile = new TLabelFragile(form_.get());
    fragile->SetParent(form_.get());
    fragile->SetBounds(120, 10, 40, 60);
    fragile->lrtexte = "I";
    fragile->lrfonte = label->get_fonte();
    const auto messages = fenetres::MessagesPendant([&] { fragile->Refresh(); });
    EXPECT_EQ(messages, (std::vector<fenetres::Message>{
                            {vcl::Application->Title, "Le relief est introuvable."}}));
    fragile->Refresh();
    // Painted whole the second time, and the label beside it as ever.
    EXPECT_EQ(AspectDe(Vu(*fragile)).milieu, Teinte::rouge);
    const Aspect vu = AspectDe(Vu(*label));
    const Aspect attendu{Teinte::vert, Teinte::vert, Teinte::bleu, Teinte::bleu, Teinte::rouge};
    EXPECT_EQ(vu, attendu) << Decrire(vu);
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
    vcl::TFont* fonte = label.lrfonte;
    EXPECT_EQ(fonte, label.Canvas->Font);
    EXPECT_NE(fonte, label.Font);
    EXPECT_EQ(fonte->Name(), "Arial");
    EXPECT_EQ(fonte->Size(), 12);
    EXPECT_EQ(fonte->Height(), -16);
    EXPECT_EQ(fonte->Style(), vcl::fsBold | vcl::fsItalic);
    EXPECT_EQ(fonte->Color(), 0x00C0C0C0);
}

// ---- creation by a form description ----

class TFormRelief : public vcl::TForm {
public:
    TLabelRelief* LabelRelief1 = nullptr;
    int clics = 0;
    void LabelRelief1Click(vcl::TObject* /*Sender*/) { ++clics; }

    explicit TFormRelief(vcl::TComponent* owner) : vcl::TForm(owner) {
        Publish("LabelRelief1", LabelRelief1);
        PublishHandler("LabelRelief1Click", &TFormRelief::LabelRelief1Click);
    }
};

std::string Description(const std::string& reglages) {
    return "object FormRelief: TFormRelief\n"
           "  ClientWidth = 160\n"
           "  ClientHeight = 80\n"
           "  Color = clBlack\n"
           "  object LabelRelief1: TLabelRelief\n"
           "    Left = 20\n"
           "    Top = 10\n"
           "    Width = 100\n"
           "    Height = 60\n" +
           reglages +
           "  end\n"
           "end\n";
}

TEST(LabelReliefDescription, RegisteredOnPageLRAndCreatedLikeABuiltInControl) {
    Lbrelief::Register();
    Lbrelief::Register();
    const vcl::ClassInfo* classe = vcl::FindClass("TLabelRelief");
    ASSERT_NE(classe, nullptr);
    EXPECT_TRUE(classe->InheritsFrom("TGraphicControl"));
    EXPECT_EQ(vcl::PaletteClasses("LR"), std::vector<const vcl::ClassInfo*>{classe});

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
    EXPECT_EQ(label->Class(), classe);
    EXPECT_EQ(label->lrtexte(), "I");
    EXPECT_EQ(label->lrrelief(), creux);
    EXPECT_EQ(label->lrcolor_haut(), Haut);
    EXPECT_EQ(label->lrcolor_bas(), Bas);
    EXPECT_EQ(label->get_fonte()->Height(), -40);
    EXPECT_EQ(label->get_fonte()->Style(), vcl::fsBold);
    EXPECT_EQ(label->Binding("OnClick"), "LabelRelief1Click");

    form.Show();
    const Aspect vu = AspectDe(Vu(*label));
    const Aspect attendu{Teinte::bleu, Teinte::bleu, Teinte::bleu, Teinte::vert, Teinte::rouge};
    EXPECT_EQ(vu, attendu) << Decrire(vu);

    fenetres::Cliquer(&form, 20 + 10, 10 + 20);
    EXPECT_EQ(form.clics, 1);
}

TEST(LabelReliefDescription, DoubleClickHandlerBinds) {
    Lbrelief::Register();
    TFormRelief form(nullptr);
    form.LoadDescriptionText(Description("    OnDblClick = LabelRelief1Click\n"), "Relief.dfm",
                             "TFormRelief");
    form.Show();
    fenetres::Expose(&form);
    fenetres::DoubleCliquer(&form, 20 + 5, 10 + 5);
    EXPECT_EQ(form.clics, 1);
}

TEST(LabelReliefDescription, AValueItCannotTakeFailsNamingTheProperty) {
    Lbrelief::Register();
    for (const char* reglage :
         {"lrrelief = enfonce", "lrrelief = 1", "lrcolor_haut = clBrun", "lrcolor_bas = 'gris'",
          "lrfonte.Style = [fsGras]", "lrtexte = Texte", "lrfonte.Height = 'grand'"}) {
        SCOPED_TRACE(reglage);
        TFormRelief form(nullptr);
        try {
            form.LoadDescriptionText(Description(std::string("    ") + reglage + "\n"),
                                     "Relief.dfm", "TFormRelief");
            ADD_FAILURE() << "read without an error";
        } catch (const vcl::EReadError& e) {
            const std::string propriete(reglage, std::string(reglage).find(' '));
            EXPECT_NE(e.Message().find("Relief.dfm"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("'" + propriete + "'"), std::string::npos) << e.Message();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS(); // listing the tests needs no window
    }
    return fenetres::Lancer(argc, argv, [] { return RUN_ALL_TESTS(); });
}
