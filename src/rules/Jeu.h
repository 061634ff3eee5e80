// One game of FOLVANE: the hidden code, the four peg selectors, scoring and the history row texts.
//
// The rules know nothing of the screen. The main window derives from JeuFolvane, so the game
// state and the operations are members of the window, and it answers the three calls back that
// the rules make: empty the history, recolour one selector, show a message.
#pragma once

#include "Couleurs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace folvane {

inline constexpr int NombrePions = 4;

// Four colour digits followed by a NUL: the hidden code and every guess.
using CodeCouleurs = std::array<char, NombrePions + 1>;

// Shown when the player validates four pegs of one colour.
inline constexpr std::string_view MessageSaisieInvalide =
    "Saisie non valide, pas plus de 3 pions d'une même couleur";

// The suffixes of a history row besides the value.
inline constexpr std::string_view SuffixeGagne = "gagné";
inline constexpr std::string_view SuffixeSolution = "solution";

namespace detail {

// The value of a guess against a code (each four characters): 2 points for every peg of the
// right colour in the right place, then 1 point for every further guess peg whose colour a code
// peg not yet counted holds elsewhere.
constexpr int ValeurDeuxPasses(std::string_view essai, std::string_view code) {
    // One bit a position: set while that guess peg or code peg is still to be counted.
    unsigned essaiLibre = 0;
    unsigned codeLibre = 0;
    int valeur = 0;
    // Exact pass first, so that a peg in place is never spent on a colour elsewhere.
    for (std::size_t i = 0; i < NombrePions; ++i) {
        const unsigned place = essai[i] == code[i] ? 1U : 0U;
        valeur += 2 * static_cast<int>(place);
        essaiLibre |= (place ^ 1U) << i;
        codeLibre |= (place ^ 1U) << i;
    }
    // Colour pass: guess pegs in order, each taking the first free code peg of its colour.
    for (std::size_t j = 0; j < NombrePions; ++j) {
        unsigned memeCouleur = 0;
        for (std::size_t i = 0; i < NombrePions; ++i) {
            memeCouleur |= (essai[j] == code[i] ? 1U : 0U) << i;
        }
        const unsigned candidats = codeLibre & memeCouleur & (0U - ((essaiLibre >> j) & 1U));
        valeur += candidats != 0 ? 1 : 0;
        codeLibre &= ~(candidats & (0U - candidats)); // the first of them is spent
    }
    return valeur;
}

// The place of four colour digits among the 81 combinations, or -1 if one is no colour digit.
constexpr int RangPions(std::string_view pions) {
    const auto chiffre = [&pions](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(pions[i])) - '0';
    };
    const unsigned a = chiffre(0);
    const unsigned b = chiffre(1);
    const unsigned c = chiffre(2);
    const unsigned d = chiffre(3);
    const bool chiffres = (a < 3U) & (b < 3U) & (c < 3U) & (d < 3U);
    return chiffres ? static_cast<int>(a * 27U + b * 9U + c * 3U + d) : -1;
}

inline constexpr std::size_t NombreCombinaisons = 81;

// Every value of every guess against every code, worked out by the two passes when the game
// starts: a search over codes scores guesses by the thousand.
extern const std::array<std::uint8_t, NombreCombinaisons * NombreCombinaisons> TableValeurs;

} // namespace detail

// The value of a guess against a code, each four colour digits (see ValeurDeuxPasses).
inline int ValeurEssai(std::string_view essai, std::string_view code) {
    const int g = detail::RangPions(essai);
    const int c = detail::RangPions(code);
    if (g < 0 || c < 0) {
        return detail::ValeurDeuxPasses(essai, code);
    }
    return detail::TableValeurs[static_cast<std::size_t>(g) * detail::NombreCombinaisons +
                                static_cast<std::size_t>(c)];
}

// The text of a history row: "0120,3" for a try, "0120,gagné" for a value of 8, "2201,solution"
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
