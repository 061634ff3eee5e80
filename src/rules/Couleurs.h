// The peg colours of the game, their spoken names, and how a colour index is written as a digit.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace folvane {

// A colour value in the form 0x00BBGGRR, the same as the window layer's TColor.
using CouleurRGB = std::uint32_t;

// Peg colours by colour index: the single source for the selectors and the history rows.
inline constexpr std::array<CouleurRGB, 3> Couleurs{
    0x0080FFFF, // 0: light yellow (255, 255, 128)
    0x000000FF, // 1: red (255, 0, 0)
    0x00FF8000, // 2: azure blue (0, 128, 255)
};

inline constexpr int NombreCouleurs = static_cast<int>(Couleurs.size());

// The spoken name of each colour, by colour index, as the screen reader says it.
inline constexpr std::array<std::string_view, Couleurs.size()> NomsCouleurs{
    "jaune", // 0
    "rouge", // 1
    "bleu",  // 2
};
// A colour added to Couleurs without its name would be spoken as nothing.
static_assert(std::none_of(NomsCouleurs.begin(), NomsCouleurs.end(),
                           [](std::string_view nom) { return nom.empty(); }));

// The digit "0", "1" or "2" that stands for a colour index in codes, guesses and rows.
constexpr char ChiffreCouleur(int index) {
    return static_cast<char>('0' + index);
}

// The colour index of a digit, or -1 when the character is not a colour digit. Row texts come
// from the list's items, so whoever reads them must not trust them to index Couleurs.
constexpr int IndexCouleur(char chiffre) {
    const int index = chiffre - '0';
    return index >= 0 && index < NombreCouleurs ? index : -1;
}

} // namespace folvane
