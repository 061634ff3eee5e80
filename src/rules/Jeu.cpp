// Drawing the hidden code, moving the selectors and scoring a guess.
#include "Jeu.h"

#include "Hasard.h"

namespace folvane {

namespace detail {

const std::array<std::uint8_t, NombreCombinaisons* NombreCombinaisons> TableValeurs = [] {
    std::array<std::uint8_t, NombreCombinaisons * NombreCombinaisons> table{};
    std::array<char, NombrePions> essai{};
    std::array<char, NombrePions> code{};
    for (std::size_t g = 0; g < NombreCombinaisons; ++g) {
        for (std::size_t c = 0; c < NombreCombinaisons; ++c) {
            std::size_t vg = g;
            std::size_t vc = c;
            for (std::size_t i = NombrePions; i-- > 0; vg /= 3, vc /= 3) {
                essai[i] = ChiffreCouleur(static_cast<int>(vg % 3));
                code[i] = ChiffreCouleur(static_cast<int>(vc % 3));
            }
            table[g * NombreCombinaisons + c] = static_cast<std::uint8_t>(
                ValeurDeuxPasses(std::string_view(essai.data(), NombrePions),
                                 std::string_view(code.data(), NombrePions)));
        }
    }
    return table;
}();

} // namespace detail

namespace {
std::string Ligne(std::string_view pions, std::string_view suffixe) {
    std::string ligne(pions.substr(0, NombrePions));
    ligne += ',';
    ligne += suffixe;
    return ligne;
}
} // namespace

std::string LigneHistorique(std::string_view essai, int valeur) {
    return valeur >= 2 * NombrePions ? Ligne(essai, SuffixeGagne)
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
    couleur = couleur + 1 > 2 ? 0 : couleur + 1;
    ColorierPion(tag, Couleurs[static_cast<std::size_t>(couleur)]);
}

void JeuFolvane::GenererCode() {
    std::array<int, NombreCouleurs> quota{3, 3, 3};
    // Warm-up: a varying number of values is thrown away before the colours are drawn.
    for (int n = 0; n < folvane::rand() % 100; ++n) {
        folvane::rand();
    }
    for (std::size_t p = 0; p < NombrePions; ++p) {
        int c = folvane::rand() % 3;
        while (quota[static_cast<std::size_t>(c)] == 0) {
            c = folvane::rand() % 3;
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
    if (texte == "0000" || texte == "1111" || texte == "2222") {
        AfficherMessage(MessageSaisieInvalide);
        return std::nullopt;
    }
    return LigneHistorique(texte, ValeurEssai(texte, std::string_view(CodeSecret.data(), 4)));
}

std::string JeuFolvane::Solution() const {
    return LigneSolution(std::string_view(CodeSecret.data(), NombrePions));
}

} // namespace folvane
