// The main window's commands and the painting of the history rows.
#include "Unit1.h"

#include "Hasard.h"
#include "Parole.h"
#include "RegleDuJeu.h"
#include "Unit2.h"

#include <ctime>
#include <filesystem>
#include <system_error>

using namespace vcl;

TForm1* Form1 = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    Publish("MainMenu1", MainMenu1);
    Publish("Fichier1", Fichier1);
    Publish("Quitter1", Quitter1);
    Publish("Label1", Label1);
    Publish("ListBox1", ListBox1);
    Publish("Label2", Label2);
    Publish("Label3", Label3);
    Publish("Label4", Label4);
    Publish("Label5", Label5);
    Publish("Label6", Label6);
    Publish("Image1", Image1);
    Publish("Shape1", Shape1);
    Publish("Shape2", Shape2);
    Publish("Shape3", Shape3);
    Publish("Shape4", Shape4);
    Publish("Nouvellepartie1", Nouvellepartie1);
    Publish("N1", N1);
    Publish("Image2", Image2);
    Publish("Rgledujeu1", Rgledujeu1);
    Publish("Apropos1", Apropos1);
    Publish("Label7", Label7);
    Publish("Image3", Image3);
    Publish("Image4", Image4);
    PublishHandler("Quitter1Click", &TForm1::Quitter1Click);
    PublishHandler("ListBox1DrawItem", &TForm1::ListBox1DrawItem);
    PublishHandler("Shape1MouseDown", &TForm1::Shape1MouseDown);
    PublishHandler("BtValiderClick", &TForm1::BtValiderClick);
    PublishHandler("FormCreate", &TForm1::FormCreate);
    PublishHandler("Nouvellepartie1Click", &TForm1::Nouvellepartie1Click);
    PublishHandler("Image1Click", &TForm1::Image1Click);
    PublishHandler("Apropos1Click", &TForm1::Apropos1Click);
    PublishHandler("Label7Click", &TForm1::Label7Click);
    PublishHandler("Rgledujeu1Click", &TForm1::Rgledujeu1Click);
    PublishHandler("FormKeyDown", &TForm1::FormKeyDown);
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    // A screen reader hears each row as the rules say it, from its text alone.
    ListBox1->OnItemSpeech = [](int index, const String& texte) {
        return folvane::TexteParle(index + 1, texte);
    };
    folvane::srand(static_cast<std::uint32_t>(std::time(nullptr)));
    InitialiserPartie();
}

// ---- the calls back from the rules ----

TShape* TForm1::Selecteur(int tag) const {
    TShape* const selecteurs[] = {Shape1, Shape2, Shape3, Shape4};
    for (TShape* s : selecteurs) {
        if (s != nullptr && s->Tag == tag) {
            return s;
        }
    }
    return nullptr;
}

void TForm1::ViderHistorique() {
    ListBox1->Items->Clear();
}

void TForm1::ColorierPion(int tag, folvane::CouleurRGB couleur) {
    TShape* s = Selecteur(tag);
    if (s == nullptr) {
        return;
    }
    s->Brush->Color = static_cast<TColor>(couleur);
    s->Pen->Color = static_cast<TColor>(couleur);
    s->AccessibleName = folvane::NomPion(tag, CouleurPion[static_cast<std::size_t>(tag)]);
    s->Refresh();
}

void TForm1::AfficherMessage(std::string_view texte) {
    ShowMessage(String(texte));
}

// ---- commands ----

void TForm1::AvancerCouleur(TObject* Sender) {
    if (auto* selecteur = dynamic_cast<TShape*>(Sender); selecteur != nullptr) {
        JeuFolvane::AvancerCouleur(selecteur->Tag);
    }
}

void TForm1::Shape1MouseDown(TObject* Sender, TMouseButton /*Button*/, TShiftState /*Shift*/,
                             int /*X*/, int /*Y*/) {
    AvancerCouleur(Sender);
}

void TForm1::Attendre(int t) {
    const DWORD debut = GetTickCount();
    while (GetTickCount() - debut < static_cast<DWORD>(t / 2)) {
        // spin: the press must be seen, and no other input handled meanwhile
    }
}

void TForm1::AjouterLigne(const std::string& ligne) {
    ListBox1->Items->Add(ligne);
    if (ListBox1->Items->Count * ListBox1->ItemHeight > ListBox1->Height) {
        ListBox1->TopIndex = ListBox1->TopIndex + 1;
    }
    Application->ProcessMessages();
}

void TForm1::BtValiderClick(TObject* /*Sender*/) {
    // The button goes down and comes back up before the guess is scored.
    Image3->Top = Image3->Top + 2;
    Image3->Refresh();
    Attendre(100);
    Image3->Top = Image3->Top - 2;
    Image3->Refresh();
    Application->ProcessMessages();
    if (const auto ligne = EvaluerEssai()) {
        AjouterLigne(*ligne);
    }
}

void TForm1::Image1Click(TObject* /*Sender*/) {
    AjouterLigne(Solution());
}

void TForm1::Nouvellepartie1Click(TObject* /*Sender*/) {
    InitialiserPartie();
    // A blind player hears that a game began, and how it begins, whatever had the focus.
    Image4->Announce(folvane::AnnonceNouvellePartie(CouleurPion));
}

void TForm1::Rgledujeu1Click(TObject* /*Sender*/) {
    // The document is looked for in the current folder, then where the game is installed, then
    // beside the program; found nowhere, nothing is opened and nothing said.
    std::error_code erreur;
    std::filesystem::path ici = std::filesystem::current_path(erreur);
    if (erreur) {
        ici.clear();
    }
    if (const auto regle = folvane::TrouverRegle(ici, Utf8Path(Application->ExeName()))) {
        ShellExecuteA(nullptr, "open", PathUtf8(*regle).c_str(), nullptr, nullptr,
                      SW_SHOWMAXIMIZED);
    }
}

void TForm1::Label7Click(TObject* /*Sender*/) {
    OuvrirLienContact(Label7);
}

void TForm1::Apropos1Click(TObject* /*Sender*/) {
    Form_a_propos->ShowModal();
}

void TForm1::Quitter1Click(TObject* /*Sender*/) {
    Close();
}

void TForm1::FormKeyDown(TObject* /*Sender*/, WORD& Key, TShiftState Shift) {
    // Keys held with Ctrl or Alt are the menu's (Alt+F, then Q...).
    if ((Shift & (ssCtrl | ssAlt)) != 0) {
        return;
    }
    // 1 to 4, on the main row or the keypad: the selectors A to D, as a mouse press does.
    int selecteur = -1;
    if (Key >= '1' && Key <= '4') {
        selecteur = Key - '1';
    } else if (Key >= VK_NUMPAD0 + 1 && Key <= VK_NUMPAD0 + 4) {
        selecteur = Key - (VK_NUMPAD0 + 1);
    }
    if (selecteur >= 0) {
        if (TShape* s = Selecteur(selecteur); s != nullptr) {
            Shape1MouseDown(s, mbLeft, Shift, s->Width / 2, s->Height / 2);
        }
        Key = 0;
        return;
    }
    switch (Key) {
    case VK_RETURN: // VALIDER, with its press; a link that has the focus follows itself
        if (FocusedControl() == Label7) {
            return;
        }
        Image3->Click();
        break;
    case 'S': // the solution
        Image1->Click();
        break;
    case 'N': // a new game
    case VK_F2:
        Image4->Click();
        break;
    case 'M': // a mail to Vorn Games
        Label7->Click();
        break;
    case VK_F1: // the rules
        Rgledujeu1->Click();
        break;
    case 'P': // "A propos"
        Apropos1->Click();
        break;
    default:
        return; // the list keeps its arrows, the window its Tab
    }
    Key = 0;
}

// ---- history rows ----

void TForm1::ListBox1DrawItem(TWinControl* Control, int Index, TRect& Rect, TOwnerDrawState State) {
    auto* Lb = dynamic_cast<TListBox*>(Control);
    VCL_ASSERT(Lb != nullptr);
    VCL_ASSERT(Index >= 0 && Index < Lb->Items->Count);
    TCanvas* canvas = Lb->Canvas;
    canvas->Brush->Style = bsSolid;
    canvas->Brush->Color = clBtnFace;
    canvas->Pen->Color = clBtnFace;
    canvas->Font->Color = clBlack;
    canvas->FillRect(Rect);
    SetBkMode(canvas->Handle(), TRANSPARENT);

    // The try number, three digits at least: 001 ... 999, then 1000.
    String numero = std::to_string(Index + 1);
    if (numero.size() < 3) {
        numero.insert(0, 3 - numero.size(), '0');
    }
    canvas->TextOut(Rect.Left + 5, Rect.Top + 4, numero);

    // The four pegs. A character that is not a colour digit gets no disc: play never writes
    // one, and it must not pick a colour from outside the table.
    const String& ligne = Lb->Items->Strings[Index];
    for (std::size_t i = 0; i < folvane::NombrePions && i < ligne.size(); ++i) {
        const int couleur = folvane::IndexCouleur(ligne[i]);
        if (couleur < 0) {
            continue;
        }
        const auto valeur =
            static_cast<TColor>(folvane::Couleurs[static_cast<std::size_t>(couleur)]);
        canvas->Brush->Color = valeur;
        canvas->Pen->Color = valeur;
        const int x = Rect.Left + 35 + 40 * static_cast<int>(i);
        canvas->Ellipse(x, Rect.Top + 1, x + 21, Rect.Top + 21);
    }

    // The value, "gagné" or "solution": whatever follows the first comma.
    if (const std::size_t virgule = ligne.find(','); virgule != String::npos) {
        canvas->Brush->Style = bsSolid;
        canvas->Brush->Color = clBtnFace;
        canvas->Pen->Color = clBtnFace;
        canvas->Font->Color = clBlack;
        canvas->TextOut(Rect.Left + 200, Rect.Top + 4, ligne.substr(virgule + 1));
    }

    if ((State & odFocused) != 0) {
        canvas->DrawFocusRect(Rect);
    }
}
