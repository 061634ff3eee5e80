// A window showing the relief label raised and sunk side by side, in its own colours, on the
// face colour of dialogs. Closing the window ends the program.
#include "Lbrelief.h"
#include "Vcl.h"

using namespace vcl;

namespace {

TLabelRelief* Etiquette(TForm* form, const String& texte, EnumRelief style, int left) {
    auto* label = new TLabelRelief(form);
    label->SetParent(form);
    label->lrtexte = texte;
    label->lrrelief = style;
    label->get_fonte()->Height = -48;
    // Wide and high enough for the text, its two pixels of rim and the lean of the italics.
    const int hauteur = label->Canvas->TextHeight(texte);
    label->SetBounds(left, 30, label->Canvas->TextWidth(texte) + hauteur / 4, hauteur + 4);
    return label;
}

} // namespace

int WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/) {
    try {
        Application->Initialize();
        auto* form = new TForm(Application);
        form->Caption = "TLabelRelief";
        form->ClientWidth = 420;
        form->ClientHeight = 120;
        form->Color = clBtnFace;
        form->Position = poScreenCenter;
        Etiquette(form, "Relief", relief, 30);
        Etiquette(form, "Creux", creux, 240);
        form->ShowModal();
    } catch (const std::exception& exception) {
        Application->ShowException(exception);
    }
    return 0;
}
