// What a screen reader finds in the game's windows on Qt: names, roles, states and actions of
// the accessibility tree, read the way the desktop's accessibility reads them, and the toolkit's
// own texts in French.
#include "../WindowTest.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace fenetres;
using namespace vcl;

namespace {

std::string Nom(QAccessibleInterface* iface) {
    return iface->text(QAccessible::Name).toStdString();
}

QAccessibleInterface* Racine(TForm* form) {
    return QAccessible::queryAccessibleInterface(static_cast<QWidget*>(form->Handle()));
}

// Every object under the window, depth first.
void Parcourir(QAccessibleInterface* iface, std::vector<QAccessibleInterface*>& tous) {
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* enfant = iface->child(i);
        if (enfant != nullptr) {
            // Each child knows its parent and its place under it, as screen readers ask.
            EXPECT_EQ(enfant->parent(), iface) << Nom(enfant);
            EXPECT_EQ(iface->indexOfChild(enfant), i) << Nom(enfant);
            tous.push_back(enfant);
            Parcourir(enfant, tous);
        }
    }
}

std::vector<QAccessibleInterface*> Tous(TForm* form) {
    std::vector<QAccessibleInterface*> tous;
    Parcourir(Racine(form), tous);
    return tous;
}

// The one object of that role whose name starts with `debut`, or null.
QAccessibleInterface* Trouver(TForm* form, QAccessible::Role role, const std::string& debut) {
    QAccessibleInterface* trouve = nullptr;
    for (QAccessibleInterface* iface : Tous(form)) {
        if (iface->role() == role && Nom(iface).rfind(debut, 0) == 0) {
            EXPECT_EQ(trouve, nullptr) << "two objects named " << debut;
            trouve = iface;
        }
    }
    return trouve;
}

void Appuyer(QAccessibleInterface* iface) {
    ASSERT_NE(iface->actionInterface(), nullptr) << Nom(iface);
    EXPECT_EQ(iface->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Traiter();
}

class Lecteur : public ::testing::Test {
protected:
    void SetUp() override { NouvellePartie(1); } // the code after srand(1) is 2110
    void TearDown() override { ResetOpener(); }
};

// ---- the selectors ----

struct CasPion {
    int selecteur;
    int clics;
    const char* nom;
};
void PrintTo(const CasPion& c, std::ostream* os) {
    *os << c.nom;
}

class NomDuPion : public Lecteur, public ::testing::WithParamInterface<CasPion> {};

TEST_P(NomDuPion, AfterClicksItIsNamedByItsColumnAndColour) {
    const CasPion& c = GetParam();
    const int gauches[] = {35, 86, 136, 188};
    for (int i = 0; i < c.clics; ++i) {
        Cliquer(Form1, gauches[c.selecteur] + 19, 415 + 19);
    }
    const std::string colonne = std::string("Pion ") + static_cast<char>('A' + c.selecteur);
    QAccessibleInterface* pion = Trouver(Form1, QAccessible::Button, colonne);
    ASSERT_NE(pion, nullptr);
    EXPECT_EQ(Nom(pion), c.nom);
    // It stands where the selector is painted.
    const QRect place = pion->rect();
    EXPECT_EQ(place.size(), QSize(38, 38));
    EXPECT_TRUE(Racine(Form1)->child(0)->childAt(place.center().x(), place.center().y()) == pion);
}

INSTANTIATE_TEST_SUITE_P(
    Selectors, NomDuPion,
    ::testing::Values(CasPion{0, 0, "Pion A : jaune"}, CasPion{0, 1, "Pion A : rouge"},
                      CasPion{0, 2, "Pion A : bleu"}, CasPion{0, 3, "Pion A : jaune"},
                      CasPion{1, 0, "Pion B : rouge"}, CasPion{1, 1, "Pion B : bleu"},
                      CasPion{1, 2, "Pion B : jaune"}, CasPion{1, 3, "Pion B : rouge"},
                      CasPion{2, 0, "Pion C : bleu"}, CasPion{2, 1, "Pion C : jaune"},
                      CasPion{2, 2, "Pion C : rouge"}, CasPion{2, 3, "Pion C : bleu"},
                      CasPion{3, 0, "Pion D : jaune"}, CasPion{3, 1, "Pion D : rouge"},
                      CasPion{3, 2, "Pion D : bleu"}, CasPion{3, 3, "Pion D : jaune"}),
    [](const auto& info) {
        return std::string(1, static_cast<char>('A' + info.param.selecteur)) + "After" +
               std::to_string(info.param.clics);
    });

// ---- what the main window holds, and what pressing its buttons does ----

TEST_F(Lecteur, TheMainWindowIsAFrameOfNamedControlsAndNoDecoration) {
    QAccessibleInterface* fenetre = Racine(Form1);
    EXPECT_EQ(fenetre->role(), QAccessible::Window);
    EXPECT_EQ(Nom(fenetre), "FOLVANE 1.3");
    EXPECT_FALSE(fenetre->state().modal);
    struct Attendu {
        QAccessible::Role role;
        const char* nom;
    };
    const Attendu attendus[] = {
        {QAccessible::StaticText, "Programme réalisé par Théo Marchal avec l'accord de "},
        {QAccessible::Button, "Voir la solution"},
        {QAccessible::Button, "Pion A : jaune"},
        {QAccessible::Button, "Pion B : rouge"},
        {QAccessible::Button, "Pion C : bleu"},
        {QAccessible::Button, "Pion D : jaune"},
        {QAccessible::StaticText, "A"},
        {QAccessible::StaticText, "B"},
        {QAccessible::StaticText, "C"},
        {QAccessible::StaticText, "D"},
        {QAccessible::StaticText, "Valeur"},
        {QAccessible::Link, "Vorn Games"},
        {QAccessible::Button, "Valider"},
        {QAccessible::Button, "Nouvelle partie"},
        {QAccessible::List, "Historique"},
    };
    // The controls under the window's client area, in the order they are made: the heading strip
    // is not among them.
    QAccessibleInterface* client = nullptr;
    for (int i = 0; i < fenetre->childCount(); ++i) {
        if (fenetre->child(i)->role() != QAccessible::MenuBar) {
            client = fenetre->child(i);
        }
    }
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(client->childCount(), static_cast<int>(std::size(attendus)));
    for (int i = 0; i < client->childCount(); ++i) {
        SCOPED_TRACE(attendus[i].nom);
        EXPECT_EQ(client->child(i)->role(), attendus[i].role);
        EXPECT_EQ(Nom(client->child(i)), attendus[i].nom);
        EXPECT_FALSE(client->child(i)->state().invisible);
    }
}

struct CasBouton {
    QAccessible::Role role;
    const char* nom;
    std::function<void()> verifier; // what the press did, as a click does it
};

TEST_F(Lecteur, PressingAButtonThroughItsActionDoesWhatAClickDoes) {
    std::vector<std::string> ouvertures;
    SetOpener([&ouvertures](const std::string& cible, int /*show*/) {
        ouvertures.push_back(cible);
        return true;
    });
    const CasBouton cas[] = {
        {QAccessible::Button, "Valider",
         [] { EXPECT_EQ(Lignes(), (std::vector<std::string>{"0120,5"})); }},
        {QAccessible::Button, "Voir la solution",
         [] { EXPECT_EQ(Lignes().back(), "2110,solution"); }},
        {QAccessible::Button, "Pion C : bleu",
         [] {
             EXPECT_EQ(Pixel(Form1, 136 + 19, 415 + 19), (Couleur{255, 255, 128}));
             EXPECT_NE(Trouver(Form1, QAccessible::Button, "Pion C : jaune"), nullptr);
         }},
        {QAccessible::Link, "Vorn Games",
         [&ouvertures] {
             EXPECT_EQ(ouvertures,
                       (std::vector<std::string>{"mailto:vorn.games@example.org?subject=FOLVANE"}));
         }},
        {QAccessible::Button, "Nouvelle partie",
         [] {
             EXPECT_TRUE(Lignes().empty());
             EXPECT_NE(Trouver(Form1, QAccessible::Button, "Pion C : bleu"), nullptr);
         }},
    };
    for (const CasBouton& c : cas) {
        SCOPED_TRACE(c.nom);
        QAccessibleInterface* bouton = Trouver(Form1, c.role, c.nom);
        ASSERT_NE(bouton, nullptr);
        EXPECT_TRUE(bouton->state().focusable);
        Appuyer(bouton);
        c.verifier();
    }
}

TEST_F(Lecteur, ThePressActionIsNamedInFrench) {
    QAccessibleInterface* valider = Trouver(Form1, QAccessible::Button, "Valider");
    ASSERT_NE(valider, nullptr);
    ASSERT_NE(valider->actionInterface(), nullptr);
    const QString press = QAccessibleActionInterface::pressAction();
    EXPECT_EQ(valider->actionInterface()->localizedActionName(press).toStdString(), "Appuyer");
    EXPECT_EQ(valider->actionInterface()->localizedActionDescription(press).toStdString(),
              "Déclenche l'action");
}

// ---- the history list ----

TEST_F(Lecteur, TheListsItemsAreItsRowsAsSpoken) {
    Composer({0, 1, 2, 0});
    Cliquer(Form1, 239 + 31, 416 + 18); // 0120 against 2110: 5
    Composer({2, 1, 1, 0});
    Cliquer(Form1, 239 + 31, 416 + 18); // the code: won
    Cliquer(Form1, 58 + 100, 4 + 24);   // revealed
    QAccessibleInterface* liste = Trouver(Form1, QAccessible::List, "Historique");
    ASSERT_NE(liste, nullptr);
    const char* const attendus[] = {"001 : jaune, rouge, bleu, jaune, valeur 5",
                                    "002 : bleu, rouge, rouge, jaune, gagné",
                                    "003 : bleu, rouge, rouge, jaune, solution"};
    ASSERT_EQ(liste->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* ligne = liste->child(i);
        EXPECT_EQ(ligne->role(), QAccessible::ListItem);
        EXPECT_EQ(Nom(ligne), attendus[i]);
        EXPECT_FALSE(ligne->state().selected);
    }
    // A row chosen with the mouse is the selected one; its place is the row's.
    Cliquer(Form1, 34 + 120, 113 + 24 + 12);
    EXPECT_TRUE(liste->child(1)->state().selected);
    EXPECT_FALSE(liste->child(0)->state().selected);
    EXPECT_EQ(liste->child(1)->rect().height(), 24);
    EXPECT_EQ(
        liste->childAt(liste->child(2)->rect().center().x(), liste->child(2)->rect().center().y()),
        liste->child(2));
    // A new game empties it.
    ChoisirMenu(Form1->Nouvellepartie1);
    EXPECT_EQ(liste->childCount(), 0);
}

// ---- the about window ----

TEST_F(Lecteur, TheAboutWindowIsAModalDialogOfItsTextsLinkAndButton) {
    QAccessible::Role role = QAccessible::NoRole;
    bool modale = false;
    std::string nom;
    std::vector<std::pair<QAccessible::Role, std::string>> contenu;
    Apres(50, [&] {
        QAccessibleInterface* fenetre = Racine(Form_a_propos);
        role = fenetre->role();
        modale = fenetre->state().modal;
        nom = Nom(fenetre);
        for (QAccessibleInterface* iface : Tous(Form_a_propos)) {
            contenu.emplace_back(iface->role(), Nom(iface));
        }
        Cliquer(Form_a_propos, 149 + 37, 142 + 12);
    });
    Form_a_propos->ShowModal();
    EXPECT_EQ(role, QAccessible::Dialog);
    EXPECT_TRUE(modale);
    EXPECT_EQ(nom, "à propos de");
    // The frame and the title picture only decorate.
    EXPECT_EQ(
        contenu,
        (std::vector<std::pair<QAccessible::Role, std::string>>{
            {QAccessible::Client, ""},
            {QAccessible::StaticText, "Version 1.3"},
            {QAccessible::StaticText, "Programme & graphismes de Théo Marchal (www.example.net)"},
            {QAccessible::Link, "Idée originale de Vorn Games pour l'association REPA"},
            {QAccessible::StaticText, "(Réfléchir Encore, Puis Agir ;-)) )"},
            {QAccessible::Button, "Fermer"},
        }));
    // Shown no longer, it is a window again.
    EXPECT_EQ(Racine(Form_a_propos)->role(), QAccessible::Window);
    EXPECT_FALSE(Racine(Form_a_propos)->state().modal);
}

// ---- the toolkit's own texts ----

TEST_F(Lecteur, TheListsScrollBarHasItsMenuInFrench) {
    for (int n = 0; n < 14; ++n) {
        Form1->Image1->Click(); // enough rows for the scroll bar
    }
    auto* liste = static_cast<QAbstractScrollArea*>(Form1->ListBox1->Handle());
    QScrollBar* barre = liste->verticalScrollBar();
    ASSERT_TRUE(barre->isVisible());
    QStringList textes;
    QTimer::singleShot(50, [&textes] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions()) {
                if (!a->isSeparator()) {
                    textes << a->text();
                }
            }
            menu->close();
        }
    });
    QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(5, 40),
                           barre->mapToGlobal(QPoint(5, 40)));
    QApplication::sendEvent(barre, &clic);
    Traiter();
    ASSERT_FALSE(textes.isEmpty()) << "the scroll bar showed no menu";
    EXPECT_TRUE(textes.contains(QStringLiteral("Défiler jusqu'ici")))
        << textes.join(", ").toStdString();
    EXPECT_TRUE(textes.contains(QStringLiteral("Haut"))) << textes.join(", ").toStdString();
}

} // namespace
