// The spoken texts of the selectors and the history rows.
#include "Parole.h"

#include "Couleurs.h"
#include "Jeu.h"

#include <array>
#include <cstdio>

namespace folvane {

namespace {

std::string_view NomCouleur(int index) {
    return index >= 0 && index < NombreCouleurs ? NomsCouleurs[static_cast<std::size_t>(index)]
                                                : NomSansCouleur;
}

// The suffix as heard: the value is announced as one, the words "gagné" and "solution" stand
// alone. Anything else the list holds is read as the value the screen shows under "Valeur".
std::string SuffixeParle(std::string_view suffixe) {
    if (suffixe == SuffixeGagne || suffixe == SuffixeSolution) {
        return std::string(suffixe);
    }
    return "valeur " + std::string(suffixe);
}

} // namespace

std::string NomPion(int tag, int couleur) {
    const char colonne = tag >= 0 && tag < NombrePions ? static_cast<char>('A' + tag) : '?';
    std::string nom = "Pion ";
    nom += colonne;
    nom += " : ";
    nom += NomCouleur(couleur);
    return nom;
}

std::string TexteParle(int numero, std::string_view ligne) {
    // Room for any int: a sign and ten digits.
    std::array<char, 16> chiffres{};
    std::snprintf(chiffres.data(), chiffres.size(), "%03d", numero);
    std::string texte = chiffres.data();
    texte += " :";
    // The row drawing takes the places from the first four characters, whatever they are, and
    // paints no disc where there is no colour digit: the same places are said here.
    for (std::size_t i = 0; i < NombrePions; ++i) {
        texte += i == 0 ? " " : ", ";
        texte += NomCouleur(i < ligne.size() ? IndexCouleur(ligne[i]) : -1);
    }
    if (const std::size_t virgule = ligne.find(','); virgule != std::string_view::npos) {
        // An empty suffix shows nothing on the screen; it says nothing either.
        if (const std::string_view suffixe = ligne.substr(virgule + 1); !suffixe.empty()) {
            texte += ", ";
            texte += SuffixeParle(suffixe);
        }
    }
    return texte;
}

std::string AnnonceNouvellePartie(std::span<const int> couleurs) {
    std::string texte = "Historique vide.";
    for (std::size_t tag = 0; tag < couleurs.size(); ++tag) {
        texte += tag == 0 ? " " : ", ";
        texte += NomPion(static_cast<int>(tag), couleurs[tag]);
    }
    texte += '.';
    return texte;
}

} // namespace folvane
