// A long random game: clicks with any button anywhere on both windows, menu commands, the about
// window opened and closed, message boxes answered, the list scrolled and clicked. After every
// event what the player sees must still agree with the game. The run is seeded and repeatable:
// MONKEY_SEED and MONKEY_EVENTS change the seed and the length.
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <regex>

using namespace fenetres;
using namespace vcl;

namespace {

std::uint64_t Nombre(const char* variable, std::uint64_t defaut) {
    const char* texte = std::getenv(variable);
    return texte != nullptr && *texte != '\0' ? std::strtoull(texte, nullptr, 10) : defaut;
}

class Singe {
public:
    explicit Singe(std::uint64_t graine) : hasard_(graine) {}

    // Checks everything a player could see going wrong; returns the first fault, or "".
    std::string Verifier() const {
        const auto& partie = Form1->Partie();
        TShape* const pions[] = {Form1->Shape1, Form1->Shape2, Form1->Shape3, Form1->Shape4};
        // The strip of the four selectors, as the screen shows it.
        const Image bande = CapturePartie(Form1, TRect{35, 415, 226, 453});
        for (std::size_t i = 0; i < 4; ++i) {
            const int c = partie.CouleurPion[i];
            if (c < 0 || c > 2) {
                return "selector " + std::to_string(i) + " holds colour " + std::to_string(c);
            }
            const Couleur vue = bande.Pixel(pions[i]->Left - 35 + 19, 19);
            if (vue !=
                Affichee(static_cast<TColor>(folvane::Couleurs[static_cast<std::size_t>(c)]))) {
                return "selector " + std::to_string(i) + " shows " + Nom(vue);
            }
        }
        const std::string code(partie.CodeSecret.data());
        static const std::regex codeLegal("^[012]{4}$");
        if (!std::regex_match(code, codeLegal) || code == "0000" || code == "1111" ||
            code == "2222" || partie.CodeSecret[4] != '\0') {
            return "hidden code " + code;
        }
        static const std::regex ligneLegale("^[012]{4},([1-6]|gagn\xC3\xA9|solution)$");
        const int n = Form1->ListBox1->Items->Count;
        for (int i = 0; i < n; ++i) {
            const std::string& l = Form1->ListBox1->Items->Strings[i];
            if (!std::regex_match(l, ligneLegale)) {
                return "row " + std::to_string(i + 1) + " reads " + l;
            }
        }
        // Rows are numbered by their place: the list only ever grows by one, or is emptied.
        if (n != lignes_ && n != lignes_ + 1 && n != 0) {
            return "the list went from " + std::to_string(lignes_) + " to " + std::to_string(n) +
                   " rows";
        }
        if (!defile_ && Form1->ListBox1->TopIndex() != std::max(0, n - 12)) {
            return "first visible row " + std::to_string(Form1->ListBox1->TopIndex()) + " with " +
                   std::to_string(n) + " rows";
        }
        if (Form1->Image3->Top() != 416) {
            return "the validate button stayed at " + std::to_string(Form1->Image3->Top());
        }
        return {};
    }

    // The list moved without a row being added: the player scrolled it (the scroll bar, the
    // wheel, the keys), and the newest row need not be in view any more.
    bool Defile() const {
        return Form1->ListBox1->Items->Count == lignes_ && Form1->ListBox1->TopIndex() != premiere_;
    }

    void NoterDefilement() { defile_ = defile_ || Defile(); }

    void Apres() {
        const int n = Form1->ListBox1->Items->Count;
        if (n == 0) {
            defile_ = false; // a new game: the list starts again at its top
        }
        lignes_ = n;
        premiere_ = Form1->ListBox1->TopIndex;
    }

    // One random event on the main window.
    void Evenement() {
        const int tirage = Tirer(1000);
        if (tirage < 450) {
            CliquerAuHasard(Form1, 331, 501);
        } else if (tirage < 650) {
            TShape* const pions[] = {Form1->Shape1, Form1->Shape2, Form1->Shape3, Form1->Shape4};
            TShape* p = pions[Tirer(4)];
            Cliquer(Form1, p->Left + Tirer(38), p->Top + Tirer(38), UnBouton());
        } else if (tirage < 700) {
            DoubleCliquer(Form1, Tirer(331), Tirer(501), UnBouton());
        } else if (tirage < 715) {
            Cliquer(Form1, 239 + Tirer(62), 416 + Tirer(36)); // validate
        } else if (tirage < 760) {
            Cliquer(Form1, 58 + Tirer(217), 4 + Tirer(48)); // reveal
        } else if (tirage < 775) {
            if (Tirer(2) == 0) {
                ChoisirMenu(Form1->Nouvellepartie1);
            } else {
                Cliquer(Form1, 127 + Tirer(73), 56 + Tirer(26));
            }
        } else if (tirage < 780) {
            ChoisirMenu(Form1->Rgledujeu1);
        } else if (tirage < 782) {
            AProposAuHasard();
        } else if (tirage < 880) {
            ListeAuHasard();
        } else {
            // Between and around the controls: the window's own background and edges.
            Cliquer(Form1, Tirer(331), 380 + Tirer(121), UnBouton());
        }
        Traiter();
    }

private:
    int Tirer(int n) { return std::uniform_int_distribution<int>(0, n - 1)(hasard_); }
    Bouton UnBouton() {
        const Bouton boutons[] = {Bouton::Gauche, Bouton::Droit, Bouton::Milieu};
        return boutons[Tirer(3)];
    }
    void CliquerAuHasard(TForm* form, int w, int h) {
        Cliquer(form, Tirer(w), Tirer(h), UnBouton());
    }

    void ListeAuHasard() {
        switch (Tirer(3)) {
        case 0:
            Cliquer(Form1, 34 + Tirer(261), 113 + Tirer(294), UnBouton());
            break;
        case 1: {
            const WORD keys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
            Form1->ListBox1->SetFocus();
            Touche(Form1, keys[Tirer(6)]);
            break;
        }
        default:
            Molette(Form1, 34 + 50, 113 + 50, Tirer(2) == 0 ? 1 : -1);
            break;
        }
    }

    // The about window, shown modally: a few random clicks on it, then "Fermer".
    void AProposAuHasard() {
        const int clics = Tirer(8);
        fenetres::Apres(0, [this, clics] {
            // A player clicks once the window has appeared.
            if (!Expose(Form_a_propos)) {
                ADD_FAILURE() << "the about window did not appear";
            }
            for (int i = 0; i < clics && Form_a_propos->Visible(); ++i) {
                CliquerAuHasard(Form_a_propos, 378, 178);
            }
            if (Form_a_propos->Visible()) {
                Cliquer(Form_a_propos, 149 + 37, 142 + 12);
            }
            if (Form_a_propos->ModalResult() == mrNone) {
                ADD_FAILURE() << "\"Fermer\" did not close the about window";
                Form_a_propos->ModalResult = mrCancel;
            }
        });
        ChoisirMenu(Form1->Apropos1);
    }

    std::mt19937_64 hasard_;
    int lignes_ = 0;
    int premiere_ = 0;
    bool defile_ = false;
};

TEST(Singe, ALongRandomGameKeepsWhatThePlayerSeesRight) {
    const std::uint64_t graine = Nombre("MONKEY_SEED", 20261222);
    const std::uint64_t evenements = Nombre("MONKEY_EVENTS", 100000);
    std::printf("monkey: seed %llu, %llu events\n", static_cast<unsigned long long>(graine),
                static_cast<unsigned long long>(evenements));
    // Documents and links are recorded, not opened; message boxes are answered, menus that
    // pop up closed.
    int ouvertures = 0;
    SetOpener([&ouvertures](const std::string& /*cible*/, int /*show*/) {
        ++ouvertures;
        return true;
    });
    Repondeur repondeur;

    NouvellePartie(static_cast<std::uint32_t>(graine));
    Singe singe(graine);
    singe.Apres();
    for (std::uint64_t i = 0; i < evenements; ++i) {
        singe.Evenement();
        singe.NoterDefilement();
        const std::string faute = singe.Verifier();
        ASSERT_EQ(faute, "") << "after event " << i << " (seed " << graine << ")";
        singe.Apres();
    }
    ResetOpener();
    std::printf("monkey: %d rows at the end, %d message boxes, %d links opened\n",
                Form1->ListBox1->Items->Count(), repondeur.Messages(), ouvertures);
}

} // namespace
