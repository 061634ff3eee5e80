// Drawing the hidden code, moving the selectors and scoring a guess.
#include "Jeu.h"

#include "Hasard.h"

#include <algorithm>

namespace folvane {

// The two passes as the rules give them. The exact pass comes first, so that a peg in place is
// never spent on a colour elsewhere; then each guess peg still free, in order, takes the first
// free code peg of its colour.
int ValeurEssai(std::string_view essai, std::string_view code) {
    std::array<bool, NombrePions> essaiCompte{};
    std::array<bool, NombrePions> codeCompte{};
    int valeur = 0;
    for (std::size_t i = 0; i < NombrePions; ++i) {
        if (essai[i] == code[i]) {
            valeur += PointsBienPlace;
            codeCompte[i] = true;
            essaiCompte[i] = true;
        }
    }
    for (std::size_t j = 0; j < NombrePions; ++j) {
        if (essaiCompte[j]) {
            continue;
        }
        for (std::size_t i = 0; i < NombrePions; ++i) {
            if (!codeCompte[i] && essai[j] == code[i]) {
                valeur += PointsMalPlace;
                codeCompte[i] = true;
                essaiCompte[j] = true;
                break;
            }
        }
    }
    return valeur;
}

namespace {
std::string Ligne(std::string_view pions, std::string_view suffixe) {
    std::string ligne(pions.substr(0, NombrePions));
    ligne += ',';
    ligne += suffixe;
    return ligne;
}
} // namespace

std::string LigneHistorique(std::string_view essai, int valeur) {
    return valeur >= ValeurGagnante ? Ligne(essai, SuffixeGagne)
                                    : Ligne(essai, std::to_string(valeur));
}

std::string LigneSolution(std::string_view code) {
    return Ligne(code, SuffixeSolution);
}

void JeuFolvane::AvancerCouleur(int tag) {
    if (tag < 0 || tag >= NombrePions) {
        return; // not one of the four selectors
    }
    int& couleur = CouleurPion[static_cast<std::size_t>(tag)];
    couleur = couleur + 1 >= NombreCouleurs ? 0 : couleur + 1;
    ColorierPion(tag, Couleurs[static_cast<std::size_t>(couleur)]);
}

void JeuFolvane::GenererCode() {
    std::array<int, NombreCouleurs> quota{};
    quota.fill(MaximumParCouleur);
    // Warm-up: a varying number of values is thrown away before the colours are drawn.
    for (int n = 0; n < folvane::rand() % 100; ++n) {
        folvane::rand();
    }
    for (std::size_t p = 0; p < NombrePions; ++p) {
        int c = folvane::rand() % NombreCouleurs;
        while (quota[static_cast<std::size_t>(c)] == 0) {
            c = folvane::rand() % NombreCouleurs;
        }
        CodeSecret[p] = ChiffreCouleur(c);
        --quota[static_cast<std::size_t>(c)];
    }
    CodeSecret[NombrePions] = '\0';
}

void JeuFolvane::InitialiserPartie() {
    CouleurPion = {2, 0, 1, 2};
    ViderHistorique();
    for (int tag = 0; tag < NombrePions; ++tag) {
        AvancerCouleur(tag);
    }
    GenererCode();
}

CodeCouleurs JeuFolvane::Essai() const {
    CodeCouleurs essai{};
    for (std::size_t i = 0; i < NombrePions; ++i) {
        essai[i] = static_cast<char>('0' + static_cast<unsigned char>(CouleurPion[i]));
    }
    return essai;
}

std::optional<std::string> JeuFolvane::EvaluerEssai() {
    const CodeCouleurs essai = Essai();
    const std::string_view texte(essai.data(), NombrePions);
    const auto refuse = [&texte](const CodeCouleurs& r) {
        return texte == std::string_view(r.data(), NombrePions);
    };
    if (std::any_of(EssaisRefuses.begin(), EssaisRefuses.end(), refuse)) {
        AfficherMessage(MessageSaisieInvalide);
        return std::nullopt;
    }
    return LigneHistorique(texte,
                           ValeurEssai(texte, std::string_view(CodeSecret.data(), NombrePions)));
}

std::string JeuFolvane::Solution() const {
    return LigneSolution(std::string_view(CodeSecret.data(), NombrePions));
}

} // namespace folvane
