// Where the rules document of the game lies.
#include "RegleDuJeu.h"

#include <system_error>
#include <vector>

namespace folvane {

namespace fs = std::filesystem;

namespace {

// A regular file, links followed; anything the system cannot read counts as absent.
bool EstUnFichier(const fs::path& chemin) {
    std::error_code erreur;
    return fs::is_regular_file(chemin, erreur);
}

// The absolute path handed to the viewer: the folder without ".", ".." or links, then the name.
fs::path Absolu(const fs::path& chemin) {
    std::error_code erreur;
    fs::path dossier = fs::canonical(chemin.parent_path(), erreur);
    if (erreur) {
        dossier = fs::absolute(chemin.parent_path(), erreur).lexically_normal();
    }
    return dossier / chemin.filename();
}

} // namespace

std::optional<fs::path> TrouverRegle(const fs::path& dossierCourant, const fs::path& executable) {
    const fs::path nom(NomRegle);
    std::vector<fs::path> lieux;
    if (!dossierCourant.empty()) {
        lieux.push_back(dossierCourant / nom);
    }
    if (!executable.empty()) {
        const fs::path dossier = executable.parent_path();
        lieux.push_back(dossier / fs::path(DonneesDepuisExecutable) / nom);
        lieux.push_back(dossier / nom);
    }
    for (const fs::path& lieu : lieux) {
        if (EstUnFichier(lieu)) {
            return Absolu(lieu);
        }
    }
    return std::nullopt;
}

} // namespace folvane
