// FOLVANE picture maker: draws every picture the game shows (the wooden title, the heading strip
// of the history list and the two buttons, each for the screen scales 100 %, 150 % and 200 %, and
// the dog icon at four sizes) into the folder given as argument; the build then puts the icon
// sizes together into the Windows icon file with icotool.
//
// Run it through `cmake --build build --target pictures`. Everything is drawn from vectors, the
// Liberation fonts and a random generator of our own with fixed seeds, so every run writes the
// same bytes and the committed pictures can always be redrawn. Each picture has its own source
// file; Commun.h holds what they share.

#include "Commun.h"

#include <QDir>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir dossier(QString::fromLocal8Bit(argv[1]));
    if (!dossier.mkpath(QStringLiteral("icons"))) {
        images::Signaler("cannot create", dossier.filePath(QStringLiteral("icons")));
        return 1;
    }

    // Each picture for the screen scales 100 %, 150 % and 200 %: titre.png, titre@1.5x.png,
    // titre@2x.png, and so for the others.
    const struct {
        double facteur;
        const char* suffixe;
    } echelles[] = {{1.0, ""}, {1.5, "@1.5x"}, {2.0, "@2x"}};
    for (const auto& echelle : echelles) {
        const auto chemin = [&dossier, &echelle](const char* nom) {
            return dossier.filePath(
                QStringLiteral("%1%2.png").arg(QLatin1String(nom), QLatin1String(echelle.suffixe)));
        };
        images::Enregistrer(images::Titre(echelle.facteur), chemin("titre"));
        images::Enregistrer(images::Entete(echelle.facteur), chemin("entete"));
        images::Enregistrer(images::Valider(echelle.facteur), chemin("valider"));
        images::Enregistrer(images::Nouvelle(echelle.facteur), chemin("nouvelle"));
    }
    for (int taille : {32, 48, 128, 256}) {
        images::Enregistrer(images::Chien(taille),
                            dossier.filePath(QStringLiteral("icons/folvane-%1.png").arg(taille)));
    }
    return images::EnErreur() ? 1 : 0;
}
