// Playing in the main window: selectors, validating, the refused guess, revealing, new games,
// the history rows as they are painted, the rules document and the contact links.
#include "WindowTest.h"

#include "Hasard.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace fenetres;
using namespace vcl;

namespace {

const QColor kJaune(255, 255, 128);
const QColor kRouge(255, 0, 0);
const QColor kBleu(0, 128, 255);
const QColor kCouleurs[] = {kJaune, kRouge, kBleu};

QPoint CentreSelecteur(int i) {
    const int gauches[] = {35, 86, 136, 188};
    return {gauches[i] + 19, 415 + 19};
}

QColor Selecteur(int i) {
    const QPoint c = CentreSelecteur(i);
    return Pixel(Form1, c.x(), c.y());
}

void Valider() {
    Cliquer(Form1, 239 + 31, 416 + 18);
}
void Reveler() {
    Cliquer(Form1, 58 + 100, 4 + 24);
}

class Partie : public ::testing::Test {
protected:
    void SetUp() override { NouvellePartie(1); } // the code after srand(1) is 2110
    void TearDown() override { ResetOpener(); }
};

TEST_F(Partie, EachButtonAdvancesOneSelectorOnlyAndThreeClicksComeBack) {
    const Qt::MouseButton boutons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    for (int clic = 0; clic < 3; ++clic) {
        const QPoint c = CentreSelecteur(2);
        Cliquer(Form1, c.x(), c.y(), boutons[clic]);
        EXPECT_EQ(Selecteur(2), kCouleurs[(2 + clic + 1) % 3]) << "click " << clic;
        EXPECT_EQ(Selecteur(0), kJaune);
        EXPECT_EQ(Selecteur(1), kRouge);
        EXPECT_EQ(Selecteur(3), kJaune);
    }
    EXPECT_EQ(Selecteur(2), kBleu);
    EXPECT_TRUE(Lignes().empty());
}

TEST_F(Partie, ValidatingScoresTheGuessAndShowsTheRow) {
    Valider(); // yellow red blue yellow against 2110
    ASSERT_EQ(Lignes(), (std::vector<std::string>{"0120,5"}));
    const QImage image = Capture(Form1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image.pixelColor(CentreDisque(0, i)), kCouleurs["0120"[i] - '0']) << "disc " << i;
    }
    EXPECT_GT(ColonnesEncrees(image, QRect(34 + 5, 113 + 4, 25, 13)), 8);   // "001"
    EXPECT_GT(ColonnesEncrees(image, QRect(34 + 200, 113 + 4, 30, 13)), 3); // "5"
    // The button is back where it stands.
    EXPECT_EQ(Form1->Image3->Top(), 416);
}

TEST_F(Partie, TheButtonShownPressedLeavesNothingBehind) {
    // What the screen holds right after the button is moved down and repainted at once, before
    // anything else is handled: the two rows it left show the window, not the button's top.
    QWidget* fenetre = Form1->Window();
    const QPoint client = Form1->ClientWidget()->mapTo(fenetre, QPoint(0, 0));
    const QColor fond = Rgb(clBtnFace);
    Form1->Image3->Top = Form1->Image3->Top + 2;
    Form1->Image3->Refresh();
    const QImage ecran = fenetre->screen()
                             ->grabWindow(fenetre->winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    Form1->Image3->Top = Form1->Image3->Top - 2;
    Form1->Image3->Refresh();
    for (int x = 239 + 8; x < 239 + 54; x += 4) {
        EXPECT_EQ(ecran.pixelColor(client + QPoint(x, 416)), fond) << "x " << x;
    }
    EXPECT_NE(ecran.pixelColor(client + QPoint(239 + 31, 418 + 5)), fond);
}

TEST_F(Partie, FourOfAColourIsRefusedAfterThePressWithTheMessage) {
    Composer({1, 1, 1, 1});
    const auto messages = MessagesPendant(Valider);
    EXPECT_EQ(messages, (std::vector<Message>{
                            {Application->Title,
                             "Saisie non valide, pas plus de 3 pions d'une même couleur"}}));
    EXPECT_TRUE(Lignes().empty());
    EXPECT_EQ(Form1->Image3->Top(), 416);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Selecteur(i), kRouge);
    }
}

TEST_F(Partie, TheWinningGuessCanBeValidatedTwice) {
    Composer({2, 1, 1, 0});
    Valider();
    Valider();
    EXPECT_EQ(Lignes(), (std::vector<std::string>{"2110,gagné", "2110,gagné"}));
    EXPECT_GT(ColonnesEncrees(Capture(Form1), QRect(34 + 200, 113 + 24 + 4, 40, 13)), 20);
}

TEST_F(Partie, RevealingBeforeAnyTryGivesRowOneAndKeepsTheCode) {
    Reveler();
    ASSERT_EQ(Lignes(), (std::vector<std::string>{"2110,solution"}));
    const QImage image = Capture(Form1);
    const QColor attendues[] = {kBleu, kRouge, kRouge, kJaune};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image.pixelColor(CentreDisque(0, i)), attendues[i]);
    }
    // The code is the same: playing it wins.
    Composer({2, 1, 1, 0});
    Valider();
    EXPECT_EQ(Lignes().back(), "2110,gagné");
}

TEST_F(Partie, TheListScrollsByOneRowForEachRowPastTwelve) {
    for (int n = 1; n <= 14; ++n) {
        Reveler();
        EXPECT_EQ(Form1->ListBox1->TopIndex(), std::max(0, n - 12)) << "after row " << n;
    }
    // The newest row is in view at the bottom, numbered 014; the first visible row is 003.
    const QImage image = Capture(Form1);
    EXPECT_EQ(image.pixelColor(CentreDisque(11, 0)), kBleu);
    EXPECT_GT(ColonnesEncrees(image, QRect(34 + 5, 113 + 11 * 24 + 4, 25, 13)), 8);
}

TEST_F(Partie, NewGameFromTheMenuAndFromThePictureAreTheSame) {
    auto apres = [](const std::function<void()>& commande) {
        Composer({2, 2, 0, 1});
        Reveler();
        Valider();
        folvane::srand(77);
        commande();
        Traiter();
        const auto vide = Lignes();
        Reveler();
        return std::make_pair(vide, Capture(Form1));
    };
    const auto parMenu = apres([] { Form1->Nouvellepartie1->Action()->trigger(); });
    const auto parImage = apres([] { Cliquer(Form1, 127 + 36, 56 + 13); });
    EXPECT_TRUE(parMenu.first.empty());
    EXPECT_TRUE(parImage.first.empty());
    EXPECT_EQ(parMenu.second, parImage.second);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Selecteur(i), kCouleurs[i == 3 ? 0 : i]);
    }
}

// ---- the rows as painted from their texts ----

struct CasLigne {
    const char* nom;
    const char* texte;
    std::array<int, 4> disques; // colour index, or -1 for no disc
    bool suffixe;
};
void PrintTo(const CasLigne& c, std::ostream* os) {
    *os << '"' << c.texte << '"';
}

class Ligne : public Partie, public ::testing::WithParamInterface<CasLigne> {};

TEST_P(Ligne, PaintedFromItsTextAlone) {
    const CasLigne& c = GetParam();
    Form1->ListBox1->Items->Add(c.texte);
    const QImage image = Capture(Form1);
    const QColor fond = Rgb(clBtnFace);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image.pixelColor(CentreDisque(0, i)),
                  c.disques[i] < 0 ? fond : kCouleurs[c.disques[i]])
            << "disc " << i;
    }
    EXPECT_GT(ColonnesEncrees(image, QRect(34 + 5, 113 + 4, 25, 13)), 8);
    EXPECT_EQ(ColonnesEncrees(image, QRect(34 + 200, 113 + 4, 40, 13)) > 0, c.suffixe);
    // Nothing of the row spills outside it, nor a selection colour anywhere.
    EXPECT_EQ(image.pixelColor(34 + 120, 113 + 24 + 12), fond);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Ligne,
    ::testing::Values(
        CasLigne{"Try", "0120,3", {0, 1, 2, 0}, true},
        CasLigne{"Win", "0120,gagné", {0, 1, 2, 0}, true},
        CasLigne{"Reveal", "2201,solution", {2, 2, 0, 1}, true},
        // What play never writes is painted as far as it can be, and no further.
        CasLigne{"NotDigits", "9x/3,2", {-1, -1, -1, -1}, true},
        CasLigne{"Short", "21", {2, 1, -1, -1}, false},
        CasLigne{"NoComma", "0120", {0, 1, 2, 0}, false},
        CasLigne{"Empty", "", {-1, -1, -1, -1}, false},
        CasLigne{"LongSuffix", "1,une suite bien plus longue que solution", {1, -1, -1, -1}, true}),
    [](const auto& info) { return std::string(info.param.nom); });

using PartieDeathTest = Partie;

TEST_F(PartieDeathTest, ARowThatDoesNotExistStopsTheProgramNamingTheUnitAndLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Reveler();
    TRect rect{0, 0, 261, 24};
    EXPECT_DEATH(
        Form1->ListBox1DrawItem(Form1->ListBox1, 1, rect, 0),
        "Assertion failed: Index >= 0 && Index < Lb->Items->Count, file Unit1\\.cpp, line [0-9]+");
    EXPECT_DEATH(Form1->ListBox1DrawItem(Form1->ListBox1, -1, rect, 0), "Unit1\\.cpp");
}

TEST_F(Partie, NumbersKeepAllTheirDigitsPastNineHundredAndNinetyNine) {
    for (int n = 0; n < 1000; ++n) {
        Form1->ListBox1->Items->Add("0120,3");
    }
    Form1->ListBox1->TopIndex = 1000;
    const QImage image = Capture(Form1);
    // The last two visible rows are 999 and 1000: the second number is wider.
    const int rang999 = 998 - Form1->ListBox1->TopIndex;
    const int large999 = ColonnesEncrees(image, QRect(34 + 5, 113 + rang999 * 24 + 4, 30, 13));
    const int large1000 =
        ColonnesEncrees(image, QRect(34 + 5, 113 + (rang999 + 1) * 24 + 4, 30, 13));
    EXPECT_GT(large1000, large999);
}

TEST_F(Partie, ASelectedRowLooksLikeAnyOther) {
    Reveler();
    Reveler();
    const QImage avant = Capture(Form1);
    Cliquer(Form1, 34 + 120, 113 + 24 + 12); // selects row 2
    EXPECT_EQ(Form1->ListBox1->ItemIndex(), 1);
    const QImage apres = Capture(Form1);
    // Only the dotted focus frame may move; the row's face and discs are unchanged.
    EXPECT_EQ(apres.pixelColor(34 + 120, 113 + 24 + 12), avant.pixelColor(34 + 120, 113 + 24 + 12));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(apres.pixelColor(CentreDisque(1, i)), avant.pixelColor(CentreDisque(1, i)));
    }
}

// ---- documents and links ----

struct Ouverture {
    std::string url;
    int show;
};

std::vector<Ouverture>& Ouvertures() {
    static std::vector<Ouverture> ouvertures;
    return ouvertures;
}

void Enregistrer() {
    Ouvertures().clear();
    SetOpener([](const std::string& url, int show) {
        Ouvertures().push_back({url, show});
        return true;
    });
}

TEST_F(Partie, TheRulesDocumentIsOpenedFromTheCurrentFolder) {
    Enregistrer();
    Form1->Rgledujeu1->Action()->trigger();
    ASSERT_EQ(Ouvertures().size(), 1U);
    const std::string attendu =
        "file://" + QDir::current().absoluteFilePath("FOLVANE - Règle du jeu.pdf").toStdString();
    EXPECT_EQ(Ouvertures()[0].url, attendu);
    EXPECT_EQ(Ouvertures()[0].show, SW_SHOWMAXIMIZED);
}

TEST_F(Partie, AMissingRulesDocumentOpensNothingAndSaysNothing) {
    Enregistrer();
    const QString ici = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    const auto messages = MessagesPendant([] { Form1->Rgledujeu1->Action()->trigger(); });
    QDir::setCurrent(ici);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(Ouvertures().empty());
}

TEST_F(Partie, WithNoProgramForDocumentsOrMailNothingIsReportedAndPlayGoesOn) {
    int demandes = 0;
    SetOpener([&demandes](const std::string& /*url*/, int /*show*/) {
        ++demandes;
        return false; // the desktop has nothing for PDF files nor for mail
    });
    const auto messages = MessagesPendant([] {
        Form1->Rgledujeu1->Action()->trigger();
        Cliquer(Form1, 54 + 20, 477 + 6);
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(demandes, 2);
    Valider();
    EXPECT_EQ(Lignes().size(), 1U);
}

// Records the colour a label is painted in, each time it is painted.
class Peintures : public QObject {
public:
    explicit Peintures(TLabel* label) : label_(label) { label->Widget()->installEventFilter(this); }
    ~Peintures() override { label_->Widget()->removeEventFilter(this); }
    std::vector<TColor> couleurs;

protected:
    bool eventFilter(QObject* /*o*/, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            couleurs.push_back(label_->Font->Color);
        }
        return false;
    }

private:
    TLabel* label_;
};

TEST_F(Partie, VornGamesFlashesRedThenOpensTheMailLink) {
    Enregistrer();
    Peintures peintures(Form1->Label7);
    Cliquer(Form1, 54 + 20, 477 + 6);
    ASSERT_EQ(Ouvertures().size(), 1U);
    EXPECT_EQ(Ouvertures()[0].url, "mailto:vorn.games@example.org?subject=FOLVANE");
    EXPECT_EQ(Ouvertures()[0].show, SW_SHOWNORMAL);
    ASSERT_GE(peintures.couleurs.size(), 2U);
    EXPECT_EQ(peintures.couleurs.front(), clRed);
    EXPECT_EQ(peintures.couleurs.back(), clBlue);
    EXPECT_EQ(Form1->Label7->Font->Color(), clBlue);
}

TEST_F(Partie, TheAboutWindowsLinkWorksWhileItIsModal) {
    Enregistrer();
    QTimer::singleShot(50, [] {
        Peintures peintures(Form_a_propos->Label5);
        Cliquer(Form_a_propos, 71 + 40, 68 + 6);
        EXPECT_EQ(peintures.couleurs.empty() ? clBlack : peintures.couleurs.front(), clRed);
        Cliquer(Form_a_propos, 149 + 37, 142 + 12);
    });
    Form1->Apropos1->Action()->trigger();
    EXPECT_FALSE(Form_a_propos->Showing());
    ASSERT_EQ(Ouvertures().size(), 1U);
    EXPECT_EQ(Ouvertures()[0].url, "mailto:vorn.games@example.org?subject=FOLVANE");
    EXPECT_EQ(Form_a_propos->Label5->Font->Color(), clBlue);
}

// ---- input that arrives while a command lets the window repaint ----

void Poster(TControl* control, QPoint p, Qt::MouseButton bouton = Qt::LeftButton) {
    QWidget* w = control->Widget();
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(p),
                                                   w->mapToGlobal(QPointF(p)), bouton, bouton,
                                                   Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(p),
                                                   w->mapToGlobal(QPointF(p)), bouton, Qt::NoButton,
                                                   Qt::NoModifier));
}

TEST_F(Partie, ClicksDuringThePressAnimationAreHandledSoundly) {
    // A second validate and a selector click arrive while the first validate runs.
    Poster(Form1->Image3, QPoint(31, 18));
    Poster(Form1->Shape4, QPoint(19, 19));
    Valider();
    Traiter();
    const auto lignes = Lignes();
    ASSERT_EQ(lignes.size(), 2U);
    for (const auto& l : lignes) {
        EXPECT_TRUE(l == "0120,5" || l == "0121,5") << l;
    }
    EXPECT_EQ(Form1->Image3->Top(), 416);
    EXPECT_EQ(Selecteur(3), kRouge);
}

TEST_F(Partie, ANewGameDuringARevealLeavesAConsistentList) {
    Reveler();
    Poster(Form1->Image4, QPoint(36, 13));
    Reveler();
    Traiter();
    // The new game emptied the list after the second reveal added its row.
    EXPECT_TRUE(Lignes().empty());
    EXPECT_EQ(Form1->ListBox1->TopIndex(), 0);
}

} // namespace
