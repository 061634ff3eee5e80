// The about window: the title, the version, the origin of the game, the credits, "Fermer".
#pragma once

#include "Vcl.h"

// Where the game's designer takes mail; the main window's contact label writes here too.
inline constexpr const char* AdresseContact = "vorn.games@example.org";

// The flashing contact link: the label flashes red, then the mail program opens on a new
// message to the designer with the subject FOLVANE.
void OuvrirLienContact(vcl::TLabel* Label);

class TForm_a_propos : public vcl::TForm {
public:
    // Published: bound by name to the window's stored description "Unit2.dfm".
    vcl::TBevel* Bevel1 = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TButton* BtFermer = nullptr;
    vcl::TLabel* Label3 = nullptr;
    vcl::TLabel* Label5 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TImage* Image1 = nullptr;

    void Label2Click(vcl::TObject* Sender);
    // Escape and Enter close the window, as "Fermer" does; M is the mail link.
    void FormKeyDown(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift);

    explicit TForm_a_propos(vcl::TComponent* Owner);

    static constexpr const char* ClassName = "TForm_a_propos";
    static constexpr const char* Description = "Unit2.dfm";
};

extern TForm_a_propos* Form_a_propos; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
