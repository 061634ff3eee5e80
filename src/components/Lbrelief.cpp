// The relief label: its settings, its painting and its registration for form descriptions.
#include "Lbrelief.h"

#include "Registry.h"
#include "WinApi.h"

#include <string_view>

using namespace vcl;

TLabelRelief::TLabelRelief(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 100, 14);
    TFont* fonte = Canvas->Font;
    fonte->Name = "Arial";
    fonte->Size = 12;
    fonte->Style = fsBold | fsItalic;
    fonte->Color = clSilver;
}

void TLabelRelief::set_texte(const String& texte) {
    texte_ = texte;
    Refresh();
    AccessibleChanged();
}

String TLabelRelief::AccessibleText() const {
    const String name = AccessibleName;
    return name.empty() ? texte_ : name;
}

void TLabelRelief::set_enfonce(EnumRelief enfonce) {
    if (enfonce == enfonce_) {
        return;
    }
    enfonce_ = enfonce;
    Refresh();
}

void TLabelRelief::set_fonte(TFont* fonte) {
    if (fonte == nullptr) {
        throw Exception("lrfonte: no font to copy");
    }
    Canvas->Font->Assign(*fonte);
    Refresh();
}

void TLabelRelief::set_lrcolor_haut(TColor couleur) {
    colorHaut_ = couleur;
    Refresh();
}

void TLabelRelief::set_lrcolor_bas(TColor couleur) {
    colorBas_ = couleur;
    Refresh();
}

void TLabelRelief::Paint() {
    // Raised: light above and to the left, dark below and to the right. Sunk: the other way,
    // except the lowest copy, which stays light, as light falling into a groove.
    const TColor premiere = enfonce_ == relief ? colorHaut_ : colorBas_;
    const TColor seconde = enfonce_ == relief ? colorBas_ : colorHaut_;
    TFont* fonte = Canvas->Font;
    const TColor face = fonte->Color;
    SetBkMode(Canvas->Handle(), TRANSPARENT);

    fonte->Color = premiere;
    Canvas->TextOut(0, 0, texte_);
    Canvas->TextOut(0, 1, texte_);
    fonte->Color = seconde;
    Canvas->TextOut(2, 2, texte_);
    if (enfonce_ == creux) {
        fonte->Color = premiere;
    }
    Canvas->TextOut(2, 1, texte_);
    fonte->Color = face;
    Canvas->TextOut(1, 1, texte_);
}

namespace Lbrelief {

void Register() {
    // The layer's own classes first, the parent among them.
    (void)FindClass("TGraphicControl");
    using L = TLabelRelief;
    ClassBuilder<L> b("TLabelRelief", "TGraphicControl");
    b.Prop("lrtexte", [](L& c, const DfmValue& v) { c.set_texte(v.Str()); })
        .Prop("lrrelief",
              [](L& c, const DfmValue& v) {
                  c.set_enfonce(
                      static_cast<EnumRelief>(v.Enum({{"relief", relief}, {"creux", creux}})));
              })
        .Prop("lrcolor_haut", [](L& c, const DfmValue& v) { c.set_lrcolor_haut(ColorValue(v)); })
        .Prop("lrcolor_bas", [](L& c, const DfmValue& v) { c.set_lrcolor_bas(ColorValue(v)); });
    FontProperties<L>(b, "lrfonte", [](L& c) { return c.get_fonte(); });
    RegisterComponents("LR", {&b.Info()});
}

} // namespace Lbrelief
