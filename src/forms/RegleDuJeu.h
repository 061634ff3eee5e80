// Where the rules document of the game lies. Plain C++: no toolkit, so it is tested on its own.
#pragma once

#include <filesystem>
#include <optional>

namespace folvane {

// The file name of the rules document, as the menu "Règle du jeu" has always looked for it.
inline constexpr const char8_t* NomRegle = u8"FOLVANE - Règle du jeu.pdf";

// The folder of the game's data, from the folder of its executable: `<prefix>/games/folvane` (or
// `<prefix>/bin/folvane`) reads `<prefix>/share/folvane/`, wherever the prefix has been moved to.
inline constexpr const char8_t* DonneesDepuisExecutable = u8"../share/folvane";

// The rules document, looked for in this order: in `dossierCourant` (the player's current
// folder), in the data folder of an installed game found from `executable`, then beside
// `executable` (a build folder). Only a regular file counts, links followed: a folder, a pipe or
// a device with that name is passed over. An empty folder or executable is no place to look.
// Gives the absolute path of the first one found, or nothing.
std::optional<std::filesystem::path> TrouverRegle(const std::filesystem::path& dossierCourant,
                                                  const std::filesystem::path& executable);

} // namespace folvane
