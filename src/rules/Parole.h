// What the screen reader says for a peg selector and for a history row.
//
// A blind player hears the game through these texts, so they come from the rules, from the same
// colour table and row text that the screen shows, and never from pixels.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace folvane {

// Said for a peg place that shows no disc: a character of the row that is not a colour digit,
// a row too short to reach that place, or a selector holding no colour index.
inline constexpr std::string_view NomSansCouleur = "vide";

// The name of the peg selector whose Tag is tag (0 to 3, the columns A to D) showing the colour
// index couleur: "Pion A : jaune". A tag outside the four is said "?".
std::string NomPion(int tag, int couleur);

// The spoken text of the history row numbered numero (from 1, written "%03d" as on the screen)
// whose text is ligne: "001 : jaune, rouge, bleu, jaune, valeur 3", with "gagné" or "solution"
// in place of the value. It says what the row shows, whatever the row holds: the four places
// from its first four characters, then what follows the first comma, if anything does.
std::string TexteParle(int numero, std::string_view ligne);

// What a new game says once it has begun: the history empty, then each selector as NomPion
// names it, from A to D: "Historique vide. Pion A : jaune, Pion B : rouge, ...". `couleurs` holds
// the selectors' colour indexes (CouleurPion).
std::string AnnonceNouvellePartie(std::span<const int> couleurs);

} // namespace folvane
