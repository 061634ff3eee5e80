// The main window: the title, the new-game picture, the history list under its headings, the four
// peg selectors, the validate button and the credit line, under the menu bar.
#pragma once

#include "Jeu.h"
#include "Vcl.h"

#include <string>
#include <string_view>

class TForm1 : public vcl::TForm, private folvane::JeuFolvane {
public:
    // Published: bound by name to the window's stored description "Unit1.dfm".
    vcl::TMainMenu* MainMenu1 = nullptr;
    vcl::TMenuItem* Fichier1 = nullptr;
    vcl::TMenuItem* Quitter1 = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TListBox* ListBox1 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TLabel* Label3 = nullptr;
    vcl::TLabel* Label4 = nullptr;
    vcl::TLabel* Label5 = nullptr;
    vcl::TLabel* Label6 = nullptr;
    vcl::TImage* Image1 = nullptr;
    vcl::TShape* Shape1 = nullptr;
    vcl::TShape* Shape2 = nullptr;
    vcl::TShape* Shape3 = nullptr;
    vcl::TShape* Shape4 = nullptr;
    vcl::TMenuItem* Nouvellepartie1 = nullptr;
    vcl::TMenuItem* N1 = nullptr;
    vcl::TImage* Image2 = nullptr;
    vcl::TMenuItem* Rgledujeu1 = nullptr;
    vcl::TMenuItem* Apropos1 = nullptr;
    vcl::TLabel* Label7 = nullptr;
    vcl::TImage* Image3 = nullptr;
    vcl::TImage* Image4 = nullptr;

    void Quitter1Click(vcl::TObject* Sender);
    void ListBox1DrawItem(vcl::TWinControl* Control, int Index, vcl::TRect& Rect,
                          vcl::TOwnerDrawState State);
    void Shape1MouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift,
                         int X, int Y);
    void BtValiderClick(vcl::TObject* Sender);
    void FormCreate(vcl::TObject* Sender);
    void Nouvellepartie1Click(vcl::TObject* Sender);
    void Image1Click(vcl::TObject* Sender);
    void Apropos1Click(vcl::TObject* Sender);
    void Label7Click(vcl::TObject* Sender);
    void Rgledujeu1Click(vcl::TObject* Sender);
    // The keys of the game: every command a click gives has one (listed in the README and in
    // the rules document).
    void FormKeyDown(vcl::TObject* Sender, vcl::WORD& Key, vcl::TShiftState Shift);

    explicit TForm1(vcl::TComponent* Owner);

    static constexpr const char* ClassName = "TForm1";
    static constexpr const char* Description = "Unit1.dfm";

    // The game in progress, for whoever checks the window against it.
    [[nodiscard]] const folvane::JeuFolvane& Partie() const { return *this; }

private:
    void AvancerCouleur(vcl::TObject* Sender);
    using folvane::JeuFolvane::GenererCode;
    using folvane::JeuFolvane::InitialiserPartie;
    // Spins on the tick counter until t / 2 milliseconds have passed.
    static void Attendre(int t);
    // Appends a row to the history and keeps the newest row in view.
    void AjouterLigne(const std::string& ligne);
    [[nodiscard]] vcl::TShape* Selecteur(int tag) const;

    void ViderHistorique() override;
    void ColorierPion(int tag, folvane::CouleurRGB couleur) override;
    void AfficherMessage(std::string_view texte) override;
};

extern TForm1* Form1; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
