// One game of FOLVANE: the hidden code, the four peg selectors, scoring and the history row texts.
//
// The rules know nothing of the screen. The main window derives from JeuFolvane, so the game
// state and the operations are members of the window, and it answers the three calls back that
// the rules make: empty the history, recolour one selector, show a message.
#pragma once

#include "Couleurs.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace folvane {

inline constexpr int NombrePions = 4;

// Four colour digits followed by a NUL: the hidden code and every guess.
using CodeCouleurs = std::array<char, NombrePions + 1>;

// Points of a guess: for each peg in its place, then for each further peg whose colour the code
// holds elsewhere. All four in place is a win.
inline constexpr int PointsBienPlace = 2;
inline constexpr int PointsMalPlace = 1;
inline constexpr int ValeurGagnante = PointsBienPlace * NombrePions;

// A colour may fill every place of the code but one: the drawing's allowance for each colour.
inline constexpr int MaximumParCouleur = NombrePions - 1;

// The guesses refused before scoring, four pegs of one colour: "0000", "1111", "2222", in the
// order of the colours.
inline constexpr std::array<CodeCouleurs, NombreCouleurs> EssaisRefuses = [] {
    std::array<CodeCouleurs, NombreCouleurs> refuses{};
    for (int c = 0; c < NombreCouleurs; ++c) {
        CodeCouleurs& essai = refuses[static_cast<std::size_t>(c)];
        essai.fill(ChiffreCouleur(c));
        essai[NombrePions] = '\0';
    }
    return refuses;
}();

// Shown when the player validates four pegs of one colour.
inline constexpr std::string_view MessageSaisieInvalide =
    "Saisie non valide, pas plus de 3 pions d'une même couleur";

// The suffixes of a history row besides the value.
inline constexpr std::string_view SuffixeGagne = "gagné";
inline constexpr std::string_view SuffixeSolution = "solution";

// The value of a guess against a code, each four colour digits: PointsBienPlace for every peg
// of the right colour in the right place, then PointsMalPlace for every further guess peg whose
// colour a code peg not yet counted holds elsewhere.
int ValeurEssai(std::string_view essai, std::string_view code);

// The text of a history row: "0120,3" for a try, "0120,gagné" for a winning value, "2201,solution"
// for a revealed code.
std::string LigneHistorique(std::string_view essai, int valeur);
std::string LigneSolution(std::string_view code);

class JeuFolvane {
public:
    JeuFolvane() = default;
    JeuFolvane(const JeuFolvane&) = delete;
    JeuFolvane& operator=(const JeuFolvane&) = delete;
    JeuFolvane(JeuFolvane&&) = delete;
    JeuFolvane& operator=(JeuFolvane&&) = delete;
    virtual ~JeuFolvane() = default;

    // Colour index shown by each selector; element i belongs to the selector whose Tag is i.
    std::array<int, NombrePions> CouleurPion{};
    // The hidden code: four colour digits and a NUL.
    CodeCouleurs CodeSecret{};

    // Moves the selector with this Tag to its next colour and has the window recolour it.
    void AvancerCouleur(int tag);
    // Draws a new hidden code with the game's random generator.
    void GenererCode();
    // Starts a new game: history emptied, selectors yellow, red, blue, yellow, then a new code.
    void InitialiserPartie();
    // Scores the selectors against the hidden code. Four pegs of one colour are refused: the
    // message is shown and there is no row. Otherwise the row text to append to the history.
    std::optional<std::string> EvaluerEssai();
    // The row that reveals the hidden code; the game goes on with the same code.
    [[nodiscard]] std::string Solution() const;

    // The guess that the selectors form: four colour digits.
    [[nodiscard]] CodeCouleurs Essai() const;

protected:
    virtual void ViderHistorique() = 0;
    virtual void ColorierPion(int tag, CouleurRGB couleur) = 0;
    virtual void AfficherMessage(std::string_view texte) = 0;
};

} // namespace folvane
