// Where the rules document of the game lies.
#include "RegleDuJeu.h"

#include <system_error>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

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

std::optional<fs::path> TrouverRegle() {
    std::error_code erreur;
    fs::path ici = fs::current_path(erreur);
    if (erreur) {
        ici.clear();
    }
    return TrouverRegle(ici, CheminExecutable());
}

fs::path CheminExecutable() {
#ifdef _WIN32
    // The buffer grows until the whole path fits (long paths go beyond MAX_PATH).
    std::vector<wchar_t> tampon(MAX_PATH);
    for (;;) {
        const DWORD longueur =
            GetModuleFileNameW(nullptr, tampon.data(), static_cast<DWORD>(tampon.size()));
        if (longueur == 0) {
            return {};
        }
        if (longueur < tampon.size()) {
            return fs::path(std::wstring(tampon.data(), longueur));
        }
        tampon.resize(tampon.size() * 2);
    }
#elif defined(__linux__)
    std::error_code erreur;
    fs::path chemin = fs::read_symlink("/proc/self/exe", erreur);
    if (erreur) {
        return {};
    }
    return chemin;
#else
    return {};
#endif
}

std::string EnUtf8(const fs::path& chemin) {
    const std::u8string texte = chemin.u8string();
    return {texte.begin(), texte.end()};
}

} // namespace folvane
