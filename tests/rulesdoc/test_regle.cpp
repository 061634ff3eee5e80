// Where "Règle du jeu" finds its document: the current folder, the installed game's data folder
// (found from the executable), beside the executable; only a regular file counts.
#include "RegleDuJeu.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace fs = std::filesystem;
using folvane::TrouverRegle;

namespace {

// What lies under the document's name in one place.
enum class Sorte {
    Fichier,         // the PDF itself
    LienVersFichier, // a link to a PDF elsewhere
    Dossier,         // a folder named like the document
    Tube,            // a named pipe (mkfifo)
    LienVersDevice,  // a link to /dev/null: a character device once followed
    LienCasse,       // a link to nothing
};

const char* NomDeSorte(Sorte sorte) {
    switch (sorte) {
    case Sorte::Fichier:
        return "Fichier";
    case Sorte::LienVersFichier:
        return "LienVersFichier";
    case Sorte::Dossier:
        return "Dossier";
    case Sorte::Tube:
        return "Tube";
    case Sorte::LienVersDevice:
        return "LienVersDevice";
    case Sorte::LienCasse:
        return "LienCasse";
    }
    return "?";
}

void PrintTo(Sorte sorte, std::ostream* sortie) {
    *sortie << NomDeSorte(sorte);
}

enum class Lieu { Courant, Donnees, Executable };

const char* NomDeLieu(Lieu lieu) {
    switch (lieu) {
    case Lieu::Courant:
        return "Courant";
    case Lieu::Donnees:
        return "Donnees";
    case Lieu::Executable:
        return "Executable";
    }
    return "?";
}

void PrintTo(Lieu lieu, std::ostream* sortie) {
    *sortie << NomDeLieu(lieu);
}

// A throw-away tree: the player's folder, and an installed game under `prefixe` with its
// executable in bin/ and its data in share/folvane/. Removed after each test.
class Regle : public ::testing::Test {
protected:
    void SetUp() override {
        std::string modele = (fs::temp_directory_path() / "folvane-regle.XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        racine_ = fs::canonical(modele);
        ici_ = racine_ / "joueur";
        prefixe_ = racine_ / "opt" / "folvane";
        fs::create_directories(ici_);
        fs::create_directories(prefixe_ / "bin");
        fs::create_directories(prefixe_ / "share" / "folvane");
        executable_ = prefixe_ / "bin" / "folvane";
        std::ofstream(executable_) << "#!/bin/true\n";
    }

    void TearDown() override {
        std::error_code erreur;
        fs::remove_all(racine_, erreur);
    }

    fs::path Dossier(Lieu lieu) const {
        switch (lieu) {
        case Lieu::Courant:
            return ici_;
        case Lieu::Donnees:
            return prefixe_ / "share" / "folvane";
        case Lieu::Executable:
            return prefixe_ / "bin";
        }
        return {};
    }

    fs::path Document(Lieu lieu) const { return Dossier(lieu) / fs::path(folvane::NomRegle); }

    void Poser(Lieu lieu, Sorte sorte) {
        const fs::path chemin = Document(lieu);
        switch (sorte) {
        case Sorte::Fichier:
            std::ofstream(chemin) << "%PDF-1.4\n";
            break;
        case Sorte::LienVersFichier: {
            const fs::path cible = racine_ / "ailleurs.pdf";
            std::ofstream(cible) << "%PDF-1.4\n";
            fs::create_symlink(cible, chemin);
            break;
        }
        case Sorte::Dossier:
            fs::create_directory(chemin);
            break;
        case Sorte::Tube:
            ASSERT_EQ(mkfifo(chemin.c_str(), 0600), 0);
            break;
        case Sorte::LienVersDevice:
            fs::create_symlink("/dev/null", chemin);
            break;
        case Sorte::LienCasse:
            fs::create_symlink(racine_ / "nulle-part.pdf", chemin);
            break;
        }
    }

    std::optional<fs::path> Trouver() const { return TrouverRegle(ici_, executable_); }

    fs::path racine_;
    fs::path ici_;
    fs::path prefixe_;
    fs::path executable_;
};

// One place holding a regular file (or a link to one) and the others empty: it is found there,
// under its absolute path.
class RegleEnUnLieu : public Regle,
                      public ::testing::WithParamInterface<std::tuple<Lieu, Sorte>> {};

TEST_P(RegleEnUnLieu, IsFoundThere) {
    const auto [lieu, sorte] = GetParam();
    Poser(lieu, sorte);
    const auto trouve = Trouver();
    ASSERT_TRUE(trouve.has_value());
    EXPECT_EQ(*trouve, Document(lieu));
    EXPECT_TRUE(trouve->is_absolute());
}

INSTANTIATE_TEST_SUITE_P(
    Lieux, RegleEnUnLieu,
    ::testing::Combine(::testing::Values(Lieu::Courant, Lieu::Donnees, Lieu::Executable),
                       ::testing::Values(Sorte::Fichier, Sorte::LienVersFichier)),
    [](const auto& info) {
        return std::string(NomDeLieu(std::get<0>(info.param))) +
               NomDeSorte(std::get<1>(info.param));
    });

// Something that is not a regular file under the document's name: passed over, so that the next
// place is looked at, and with none left nothing is found.
class PasUnFichier : public Regle, public ::testing::WithParamInterface<std::tuple<Lieu, Sorte>> {};

TEST_P(PasUnFichier, IsPassedOver) {
    const auto [lieu, sorte] = GetParam();
    Poser(lieu, sorte);
    EXPECT_EQ(Trouver(), std::nullopt);
    if (lieu != Lieu::Executable) {
        const Lieu suivant = lieu == Lieu::Courant ? Lieu::Donnees : Lieu::Executable;
        Poser(suivant, Sorte::Fichier);
        EXPECT_EQ(Trouver(), Document(suivant));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lieux, PasUnFichier,
    ::testing::Combine(::testing::Values(Lieu::Courant, Lieu::Donnees, Lieu::Executable),
                       ::testing::Values(Sorte::Dossier, Sorte::Tube, Sorte::LienVersDevice,
                                         Sorte::LienCasse)),
    [](const auto& info) {
        return std::string(NomDeLieu(std::get<0>(info.param))) +
               NomDeSorte(std::get<1>(info.param));
    });

TEST_F(Regle, TheCurrentFolderComesFirstThenTheDataFolderThenTheExecutablesFolder) {
    Poser(Lieu::Executable, Sorte::Fichier);
    EXPECT_EQ(Trouver(), Document(Lieu::Executable));
    Poser(Lieu::Donnees, Sorte::Fichier);
    EXPECT_EQ(Trouver(), Document(Lieu::Donnees));
    Poser(Lieu::Courant, Sorte::Fichier);
    EXPECT_EQ(Trouver(), Document(Lieu::Courant));
}

TEST_F(Regle, AMovedInstallFindsItsDataFromWhereTheExecutableNowIs) {
    Poser(Lieu::Donnees, Sorte::Fichier);
    const fs::path ailleurs = racine_ / "usr" / "local";
    fs::create_directories(ailleurs.parent_path());
    fs::rename(prefixe_, ailleurs);
    EXPECT_EQ(TrouverRegle(ici_, prefixe_ / "bin" / "folvane"), std::nullopt);
    EXPECT_EQ(TrouverRegle(ici_, ailleurs / "bin" / "folvane"),
              ailleurs / "share" / "folvane" / fs::path(folvane::NomRegle));
}

TEST_F(Regle, NothingFoundAnywhereAndNoPlaceToLook) {
    EXPECT_EQ(Trouver(), std::nullopt);
    EXPECT_EQ(TrouverRegle({}, {}), std::nullopt);
    // Without an executable the current folder is still looked at.
    Poser(Lieu::Courant, Sorte::Fichier);
    EXPECT_EQ(TrouverRegle(ici_, {}), Document(Lieu::Courant));
}

TEST_F(Regle, TheViewerGetsAnAbsolutePathInUtf8FromRelativePlaces) {
    Poser(Lieu::Donnees, Sorte::Fichier);
    const fs::path avant = fs::current_path();
    fs::current_path(racine_);
    const auto trouve = TrouverRegle("joueur", fs::path("opt/folvane/bin/../bin/folvane"));
    fs::current_path(avant);
    ASSERT_TRUE(trouve.has_value());
    // The name with its "è" (0xC3 0xA8), in a folder written without "." or "..".
    const std::u8string texte = trouve->u8string();
    EXPECT_EQ(std::string(texte.begin(), texte.end()),
              racine_.string() + "/opt/folvane/share/folvane/FOLVANE - R\xC3\xA8gle du jeu.pdf");
}

} // namespace
