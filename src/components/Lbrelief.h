// TLabelRelief: one line of text, embossed ("relief") or engraved ("creux"), drawn several times
// with small offsets in a light and a dark colour under the face colour of its font. It paints
// no background: whatever lies under it shows through.
#pragma once

#include "Classes.h"
#include "Controls.h"
#include "Graphics.h"

#include <cstdint>

enum EnumRelief : std::uint8_t { relief = 0, creux = 1 };

class TLabelRelief : public vcl::TGraphicControl {
public:
    explicit TLabelRelief(vcl::TComponent* AOwner);

    // The text shown.
    vcl::Property<vcl::String> lrtexte{[this] { return texte_; },
                                       [this](const vcl::String& v) { set_texte(v); }};
    // The font the text is drawn in: the canvas's own font, whose colour is the face colour.
    vcl::Property<vcl::TFont*> lrfonte{[this] { return get_fonte(); },
                                       [this](vcl::TFont* f) { set_fonte(f); }};
    // Raised (relief) or sunk (creux).
    vcl::Property<EnumRelief> lrrelief{[this] { return enfonce_; },
                                       [this](EnumRelief v) { set_enfonce(v); }};
    // The light colour: upper left rim when raised.
    vcl::Property<vcl::TColor> lrcolor_haut{[this] { return colorHaut_; },
                                            [this](vcl::TColor c) { set_lrcolor_haut(c); }};
    // The dark colour: lower right rim when raised.
    vcl::Property<vcl::TColor> lrcolor_bas{[this] { return colorBas_; },
                                           [this](vcl::TColor c) { set_lrcolor_bas(c); }};

    void set_texte(const vcl::String& texte);
    [[nodiscard]] vcl::String get_texte() const { return texte_; }
    // Repaints only when the style changes.
    void set_enfonce(EnumRelief enfonce);
    [[nodiscard]] EnumRelief get_enfonce() const { return enfonce_; }
    // Copies every attribute of the given font into the canvas's font.
    void set_fonte(vcl::TFont* fonte);
    [[nodiscard]] vcl::TFont* get_fonte() const { return Canvas->Font; }
    void set_lrcolor_haut(vcl::TColor couleur);
    void set_lrcolor_bas(vcl::TColor couleur);

    // What a screen reader calls it: its name, else its text.
    [[nodiscard]] vcl::String AccessibleText() const override;

protected:
    void Paint() override;

private:
    vcl::String texte_ = "LabelRelief";
    EnumRelief enfonce_ = relief;
    vcl::TColor colorHaut_ = vcl::clWhite;
    vcl::TColor colorBas_ = vcl::clGray;
};

namespace Lbrelief {
// Makes TLabelRelief known to form descriptions and puts it on the palette page "LR". Calling it
// again changes nothing.
void Register();
} // namespace Lbrelief
