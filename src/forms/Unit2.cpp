// The about window and the flashing contact link.
#include "Unit2.h"

#include <string>

using namespace vcl;

TForm_a_propos* Form_a_propos =
    nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

TForm_a_propos::TForm_a_propos(TComponent* Owner) : TForm(Owner) {
    Publish("Bevel1", Bevel1);
    Publish("Label1", Label1);
    Publish("BtFermer", BtFermer);
    Publish("Label3", Label3);
    Publish("Label5", Label5);
    Publish("Label2", Label2);
    Publish("Image1", Image1);
    PublishHandler("Label2Click", &TForm_a_propos::Label2Click);
    PublishHandler("FormKeyDown", &TForm_a_propos::FormKeyDown);
}

void OuvrirLienContact(TLabel* Label) {
    if (Label == nullptr) {
        return;
    }
    // Red long enough to be seen, then back to its own colour before the mail program opens.
    const TColor couleur = Label->Font->Color;
    Label->Font->Color = clRed;
    Application->ProcessMessages();
    Sleep(150);
    Label->Font->Color = couleur;
    Application->ProcessMessages();
    Sleep(20);
    const std::string lien = std::string("mailto:") + AdresseContact + "?subject=FOLVANE";
    ShellExecuteA(nullptr, "open", lien.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TForm_a_propos::Label2Click(TObject* Sender) {
    OuvrirLienContact(dynamic_cast<TLabel*>(Sender));
}

void TForm_a_propos::FormKeyDown(TObject* /*Sender*/, WORD& Key, TShiftState Shift) {
    if ((Shift & (ssCtrl | ssAlt)) != 0) {
        return;
    }
    // Enter on the link that has the focus follows it; anywhere else, it closes the window.
    if (Key == VK_ESCAPE || (Key == VK_RETURN && FocusedControl() != Label5)) {
        ModalResult = mrCancel;
        Key = 0;
    } else if (Key == 'M') { // the mail link, as in the main window
        Label5->Click();
        Key = 0;
    }
}
