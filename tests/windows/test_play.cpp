// Playing in the main window: selectors, validating, the refused guess, revealing, new games,
// the history rows as they are painted, the rules document and the contact links, input that
// arrives while a command runs, and errors raised while painting.
#include "WindowTest.h"

#include "Hasard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>

using namespace seam;
using namespace vcl;

namespace {

const Rgb kColours[] = {kYellow, kRed, kBlue};

Point SelectorCentre(int i) {
    const int lefts[] = {35, 86, 136, 188};
    return {lefts[i] + 19, 415 + 19};
}

Rgb ShownSelector(int i) {
    const Point c = SelectorCentre(i);
    return PixelAt(Form1, c.x, c.y);
}

Rgb At(const Image& image, Point p) {
    return image.At(p.x, p.y);
}

// The list's rows, in the window: from (34, 113), 261 wide and 24 high each.
constexpr int kRowsX = 34;
constexpr int kRowsY = 113;

void Validate() {
    Click(Form1, 239 + 31, 416 + 18);
}
void Reveal() {
    Click(Form1, 58 + 100, 4 + 24);
}

class Play : public ::testing::Test {
protected:
    void SetUp() override { NewGame(1); } // the code after srand(1) is 2110
    void TearDown() override { ResetOpener(); }
};

TEST_F(Play, EachButtonAdvancesOneSelectorOnlyAndThreeClicksComeBack) {
    const MouseButton buttons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};
    for (int click = 0; click < 3; ++click) {
        const Point c = SelectorCentre(2);
        Click(Form1, c.x, c.y, buttons[click]);
        EXPECT_EQ(ShownSelector(2), kColours[(2 + click + 1) % 3]) << "click " << click;
        EXPECT_EQ(ShownSelector(0), kYellow);
        EXPECT_EQ(ShownSelector(1), kRed);
        EXPECT_EQ(ShownSelector(3), kYellow);
    }
    EXPECT_EQ(ShownSelector(2), kBlue);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(Play, ValidatingScoresTheGuessAndShowsTheRow) {
    Validate(); // yellow red blue yellow against 2110
    ASSERT_EQ(Rows(), (std::vector<std::string>{"0120,5"}));
    const Image image = Grab(Form1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(At(image, DiscCentre(0, i)), kColours["0120"[i] - '0']) << "disc " << i;
    }
    EXPECT_GT(InkedColumns(image, kRowsX + 5, kRowsY + 4, 25, 13), 8);   // "001"
    EXPECT_GT(InkedColumns(image, kRowsX + 200, kRowsY + 4, 30, 13), 3); // "5"
    // The button is back where it stands.
    EXPECT_EQ(Form1->Image3->Top(), 416);
}

// What the window shows of the validate button at each of its paints during a command, and
// when: the button goes down 2 pixels, stays down at least 50 ms, comes back up.
struct Press {
    int top;
    DWORD when;
};

TEST_F(Play, TheButtonGoesDownForFiftyMillisecondsThenComesBackBeforeTheRow) {
    std::vector<Press> seen;
    std::size_t rowsWhenBack = 99;
    {
        PaintCounter paints(Form1, TRect{239, 414, 301, 454}, [&] {
            seen.push_back({Form1->Image3->Top(), GetTickCount()});
            if (Form1->Image3->Top() == 416 && seen.size() > 1) {
                rowsWhenBack = std::min(rowsWhenBack, Rows().size());
            }
        });
        Validate();
    }
    ASSERT_GE(seen.size(), 2U);
    EXPECT_EQ(seen.front().top, 418) << "the first paint shows the button pressed";
    const auto back =
        std::find_if(seen.begin(), seen.end(), [](const Press& a) { return a.top == 416; });
    ASSERT_NE(back, seen.end()) << "the button never came back up";
    EXPECT_GE(back->when - seen.front().when, 50U);
    EXPECT_EQ(rowsWhenBack, 0U) << "the row came before the button was back up";
    EXPECT_EQ(Rows().size(), 1U);
}

TEST_F(Play, TheButtonShownPressedLeavesNothingBehind) {
    // What the screen holds right after the button is moved down and repainted at once, before
    // anything else is handled: the two rows it left show the window, not the button's top.
    const Rgb background = RgbOf(clBtnFace);
    Form1->Image3->Top = Form1->Image3->Top + 2;
    Form1->Image3->Refresh();
    const Image screen = ScreenAsIs(Form1);
    Form1->Image3->Top = Form1->Image3->Top - 2;
    Form1->Image3->Refresh();
    for (int x = 239 + 8; x < 239 + 54; x += 4) {
        EXPECT_EQ(screen.At(x, 416), background) << "x " << x;
    }
    EXPECT_NE(screen.At(239 + 31, 418 + 5), background);
}

TEST_F(Play, FourOfAColourIsRefusedAfterThePressWithTheMessage) {
    SetSelectors({1, 1, 1, 1});
    std::vector<std::string> order;
    std::vector<Message> messages;
    {
        PaintCounter paints(Form1, TRect{239, 414, 301, 454}, [&] {
            order.push_back(Form1->Image3->Top() == 418 ? "pressed" : "up");
        });
        messages =
            MessagesDuring(Validate, [&](const Message& /*m*/) { order.push_back("message"); });
    }
    EXPECT_EQ(messages, (std::vector<Message>{
                            {Application->Title,
                             "Saisie non valide, pas plus de 3 pions d'une même couleur"}}));
    // The message comes once the button is back up.
    const auto message = std::find(order.begin(), order.end(), "message");
    ASSERT_NE(message, order.end());
    EXPECT_NE(std::find(order.begin(), message, "pressed"), message);
    EXPECT_EQ(std::find(message, order.end(), "pressed"), order.end());
    EXPECT_NE(std::find(std::find(order.begin(), message, "pressed"), message, "up"), message);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Form1->Image3->Top(), 416);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ShownSelector(i), kRed);
    }
}

TEST_F(Play, TheWinningGuessCanBeValidatedTwice) {
    SetSelectors({2, 1, 1, 0});
    Validate();
    Validate();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2110,gagné", "2110,gagné"}));
    EXPECT_GT(InkedColumns(Grab(Form1), kRowsX + 200, kRowsY + 24 + 4, 40, 13), 20);
}

TEST_F(Play, RevealingBeforeAnyTryGivesRowOneAndKeepsTheCode) {
    Reveal();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"2110,solution"}));
    const Image image = Grab(Form1);
    const Rgb expected[] = {kBlue, kRed, kRed, kYellow};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(At(image, DiscCentre(0, i)), expected[i]);
    }
    // The code is the same: playing it wins.
    SetSelectors({2, 1, 1, 0});
    Validate();
    EXPECT_EQ(Rows().back(), "2110,gagné");
}

TEST_F(Play, TheListScrollsByOneRowForEachRowPastTwelve) {
    for (int n = 1; n <= 14; ++n) {
        Reveal();
        EXPECT_EQ(Form1->ListBox1->TopIndex(), std::max(0, n - 12)) << "after row " << n;
    }
    // The newest row is in view at the bottom, numbered 014; the first visible row is 003.
    const Image image = Grab(Form1);
    EXPECT_EQ(At(image, DiscCentre(11, 0)), kBlue);
    EXPECT_GT(InkedColumns(image, kRowsX + 5, kRowsY + 11 * 24 + 4, 25, 13), 8);
}

TEST_F(Play, NewGameFromTheMenuAndFromThePictureAreTheSame) {
    auto after = [](const std::function<void()>& command) {
        SetSelectors({2, 2, 0, 1});
        Reveal();
        Validate();
        folvane::srand(77);
        command();
        ProcessEvents();
        const auto empty = Rows();
        Reveal();
        return std::make_pair(empty, Grab(Form1));
    };
    const auto byMenu = after([] { ChooseMenuItem(Form1->Nouvellepartie1); });
    const auto byPicture = after([] { Click(Form1, 127 + 36, 56 + 13); });
    EXPECT_TRUE(byMenu.first.empty());
    EXPECT_TRUE(byPicture.first.empty());
    EXPECT_EQ(byMenu.second, byPicture.second);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ShownSelector(i), kColours[i == 3 ? 0 : i]);
    }
}

// ---- the rows as painted from their texts ----

struct RowCase {
    const char* name;
    const char* text;
    std::array<int, 4> discs; // colour index, or -1 for no disc
    bool suffix;
};
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class PaintedRow : public Play, public ::testing::WithParamInterface<RowCase> {};

TEST_P(PaintedRow, PaintedFromItsTextAlone) {
    const RowCase& c = GetParam();
    Form1->ListBox1->Items->Add(c.text);
    const Image image = Grab(Form1);
    const Rgb background = RgbOf(clBtnFace);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(At(image, DiscCentre(0, i)), c.discs[i] < 0 ? background : kColours[c.discs[i]])
            << "disc " << i;
    }
    EXPECT_GT(InkedColumns(image, kRowsX + 5, kRowsY + 4, 25, 13), 8);
    EXPECT_EQ(InkedColumns(image, kRowsX + 200, kRowsY + 4, 40, 13) > 0, c.suffix);
    // Nothing of the row spills outside it, nor a selection colour anywhere.
    EXPECT_EQ(image.At(kRowsX + 120, kRowsY + 24 + 12), background);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PaintedRow,
    ::testing::Values(
        RowCase{"Try", "0120,3", {0, 1, 2, 0}, true},
        RowCase{"Win", "0120,gagné", {0, 1, 2, 0}, true},
        RowCase{"Reveal", "2201,solution", {2, 2, 0, 1}, true},
        // What play never writes is painted as far as it can be, and no further.
        RowCase{"NotDigits", "9x/3,2", {-1, -1, -1, -1}, true},
        RowCase{"Short", "21", {2, 1, -1, -1}, false},
        RowCase{"NoComma", "0120", {0, 1, 2, 0}, false},
        RowCase{"Empty", "", {-1, -1, -1, -1}, false},
        RowCase{"LongSuffix", "1,une suite bien plus longue que solution", {1, -1, -1, -1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

using PlayDeathTest = Play;

// Digits, in the regular expressions of the platform's GoogleTest.
#if GTEST_USES_POSIX_RE
#define DIGITS_RE "[0-9]+"
#else
#define DIGITS_RE "\\d+"
#endif

TEST_F(PlayDeathTest, ARowThatDoesNotExistStopsTheProgramNamingTheUnitAndLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Reveal();
    TRect rect{0, 0, 261, 24};
    EXPECT_DEATH(Form1->ListBox1DrawItem(Form1->ListBox1, 1, rect, 0),
                 "Assertion failed: Index >= 0 && Index < Lb->Items->Count, file Unit1\\.cpp, "
                 "line " DIGITS_RE);
    EXPECT_DEATH(Form1->ListBox1DrawItem(Form1->ListBox1, -1, rect, 0), "Unit1\\.cpp");
}

TEST_F(Play, NumbersKeepAllTheirDigitsPastNineHundredAndNinetyNine) {
    for (int n = 0; n < 1000; ++n) {
        Form1->ListBox1->Items->Add("0120,3");
    }
    Form1->ListBox1->TopIndex = 1000;
    const Image image = Grab(Form1);
    // The last two visible rows are 999 and 1000: the second number is wider.
    const int row999 = 998 - Form1->ListBox1->TopIndex;
    const int wide999 = InkedColumns(image, kRowsX + 5, kRowsY + row999 * 24 + 4, 30, 13);
    const int wide1000 = InkedColumns(image, kRowsX + 5, kRowsY + (row999 + 1) * 24 + 4, 30, 13);
    EXPECT_GT(wide1000, wide999);
}

TEST_F(Play, ASelectedRowLooksLikeAnyOther) {
    Reveal();
    Reveal();
    Form1->ListBox1->SetFocus();
    const Image before = Grab(Form1);
    Click(Form1, kRowsX + 120, kRowsY + 24 + 12); // selects row 2
    EXPECT_EQ(Form1->ListBox1->ItemIndex(), 1);
    const Image after = Grab(Form1);
    // Row 2, inside the dotted focus frame, which alone may move: every pixel as before.
    const Image rowBefore = before.Part(kRowsX + 1, kRowsY + 24 + 1, 259, 22);
    const Image rowAfter = after.Part(kRowsX + 1, kRowsY + 24 + 1, 259, 22);
    int differing = 0;
    for (std::size_t i = 0; i < rowBefore.pixels.size(); ++i) {
        differing += rowBefore.pixels[i] != rowAfter.pixels[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << "pixels of the selected row changed";
    EXPECT_EQ(after.At(kRowsX + 150, kRowsY + 24 + 12), RgbOf(clBtnFace));
}

// ---- documents and links ----

struct Opening {
    std::string target;
    int show;
};

std::vector<Opening>& Opened() {
    static std::vector<Opening> opened;
    return opened;
}

void RecordOpenings() {
    Opened().clear();
    SetOpener([](const std::string& target, int show) {
        Opened().push_back({target, show});
        return true;
    });
}

TEST_F(Play, TheRulesDocumentIsOpenedFromTheCurrentFolder) {
    RecordOpenings();
    ChooseMenuItem(Form1->Rgledujeu1);
    ASSERT_EQ(Opened().size(), 1U);
    const std::filesystem::path expected =
        std::filesystem::current_path() / Utf8Path("FOLVANE - Règle du jeu.pdf");
    EXPECT_EQ(Opened()[0].target, PathUtf8(expected));
    EXPECT_EQ(Opened()[0].show, SW_SHOWMAXIMIZED);
}

TEST_F(Play, AMissingRulesDocumentOpensNothingAndSaysNothing) {
    RecordOpenings();
    const std::filesystem::path here = std::filesystem::current_path();
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / "folvane-sans-regle";
    std::filesystem::create_directories(empty);
    std::filesystem::current_path(empty);
    const auto messages = MessagesDuring([] { ChooseMenuItem(Form1->Rgledujeu1); });
    std::filesystem::current_path(here);
    EXPECT_TRUE(messages.empty());
    // Found where the game is installed or built, or nowhere: never in the empty folder.
    for (const Opening& o : Opened()) {
        EXPECT_EQ(o.target.find(PathUtf8(empty)), std::string::npos) << o.target;
    }
}

TEST_F(Play, WithNoProgramForDocumentsOrMailNothingIsReportedAndPlayGoesOn) {
    int requests = 0;
    SetOpener([&requests](const std::string& /*target*/, int /*show*/) {
        ++requests;
        return false; // the desktop has nothing for PDF files nor for mail
    });
    const auto messages = MessagesDuring([] {
        ChooseMenuItem(Form1->Rgledujeu1);
        Click(Form1, 54 + 20, 477 + 6);
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(requests, 2);
    Validate();
    EXPECT_EQ(Rows().size(), 1U);
}

TEST_F(Play, VornGamesFlashesRedThenOpensTheMailLink) {
    RecordOpenings();
    std::vector<TColor> colours;
    {
        PaintCounter paints(Form1, Form1->Label7->BoundsRect(),
                            [&colours] { colours.push_back(Form1->Label7->Font->Color); });
        Click(Form1, 54 + 20, 477 + 6);
    }
    ASSERT_EQ(Opened().size(), 1U);
    EXPECT_EQ(Opened()[0].target, "mailto:vorn.games@example.org?subject=FOLVANE");
    EXPECT_EQ(Opened()[0].show, SW_SHOWNORMAL);
    ASSERT_GE(colours.size(), 2U);
    EXPECT_EQ(colours.front(), clRed);
    EXPECT_EQ(colours.back(), clBlue);
    EXPECT_EQ(Form1->Label7->Font->Color(), clBlue);
}

TEST_F(Play, TheAboutWindowsLinkWorksWhileItIsModal) {
    RecordOpenings();
    TColor first = clBlack;
    Application->WidgetSet().After(50, [&first] {
        {
            PaintCounter paints(Form_a_propos, Form_a_propos->Label5->BoundsRect(), [&first] {
                if (first == clBlack) {
                    first = Form_a_propos->Label5->Font->Color;
                }
            });
            Click(Form_a_propos, 71 + 40, 68 + 6);
        }
        Click(Form_a_propos, 149 + 37, 142 + 12);
    });
    ChooseMenuItem(Form1->Apropos1);
    EXPECT_FALSE(Form_a_propos->Visible());
    EXPECT_EQ(first, clRed);
    ASSERT_EQ(Opened().size(), 1U);
    EXPECT_EQ(Opened()[0].target, "mailto:vorn.games@example.org?subject=FOLVANE");
    EXPECT_EQ(Form_a_propos->Label5->Font->Color(), clBlue);
}

// ---- input that arrives while a command lets the window handle it ----

TEST_F(Play, ClicksDuringThePressAnimationAreHandledSoundly) {
    // A second validate and a selector click arrive while the first validate runs.
    PostClick(Form1, 239 + 31, 416 + 18);
    PostClick(Form1, SelectorCentre(3).x, SelectorCentre(3).y);
    Validate();
    ProcessEvents();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2U);
    for (const auto& l : rows) {
        EXPECT_TRUE(l == "0120,5" || l == "0121,5") << l;
    }
    EXPECT_EQ(Form1->Image3->Top(), 416);
    EXPECT_EQ(ShownSelector(3), kRed);
}

TEST_F(Play, ANewGameDuringARevealLeavesAConsistentList) {
    Reveal();
    // The click on the new-game picture comes while the second reveal paints its row.
    const TDrawItemEvent draw = Form1->ListBox1->OnDrawItem;
    bool posted = false;
    Form1->ListBox1->OnDrawItem = [&](TWinControl* c, int i, TRect& r, TOwnerDrawState s) {
        if (!posted && i == 1) {
            posted = true;
            PostClick(Form1, 127 + 36, 56 + 13);
        }
        draw(c, i, r, s);
    };
    Reveal();
    ProcessEvents();
    Form1->ListBox1->OnDrawItem = draw;
    EXPECT_TRUE(posted);
    // The new game waited for the reveal, then emptied the list.
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Form1->ListBox1->TopIndex(), 0);
}

TEST_F(Play, AFloodOfValidateClicksIsPlayedInOrderWithoutNesting) {
    // Hundreds of clicks on VALIDER, all waiting while the first press runs: each is played in
    // its turn. A selector clicked during one of the presses counts from that press on.
    constexpr int kClicks = 200;
    for (int i = 0; i < kClicks; ++i) {
        PostClick(Form1, 239 + 31, 416 + 18);
    }
    const std::map<int, int> selectorAtPress{{20, 0}, {60, 1}, {110, 2}, {170, 3}};
    int presses = 0;
    std::uintptr_t highest = 0;
    std::uintptr_t lowest = UINTPTR_MAX;
    {
        PaintCounter paints(Form1, TRect{239, 414, 301, 454}, [&] {
            if (Form1->Image3->Top() != 418) {
                return;
            }
            ++presses;
            if (auto it = selectorAtPress.find(presses); it != selectorAtPress.end()) {
                PostClick(Form1, SelectorCentre(it->second).x, SelectorCentre(it->second).y);
            }
            const char here = 0;
            const auto address = reinterpret_cast<std::uintptr_t>(&here);
            highest = std::max(highest, address);
            lowest = std::min(lowest, address);
        });
        Validate();
        ProcessEvents();
    }
    std::vector<std::string> expected;
    std::array<int, 4> selectors{0, 1, 2, 0};
    for (int press = 1; press <= kClicks + 1; ++press) {
        if (auto it = selectorAtPress.find(press); it != selectorAtPress.end()) {
            int& c = selectors[static_cast<std::size_t>(it->second)];
            c = (c + 1) % 3;
        }
        std::string guess;
        for (int c : selectors) {
            guess += static_cast<char>('0' + c);
        }
        expected.push_back(folvane::LigneHistorique(guess, folvane::ValeurEssai(guess, "2110")));
    }
    EXPECT_EQ(presses, kClicks + 1);
    EXPECT_EQ(Rows(), expected);
    // Every press was painted at the same depth of the stack, give or take a few frames.
    EXPECT_LT(highest - lowest, 64U * 1024U);
    EXPECT_EQ(Form1->Image3->Top(), 416);
}

// ---- errors while painting ----

TEST_F(Play, AnErrorInTheRowDrawingIsShownOnceAndTheListPaintsAgain) {
    const TDrawItemEvent draw = Form1->ListBox1->OnDrawItem;
    bool thrown = false;
    Form1->ListBox1->OnDrawItem = [&](TWinControl* c, int i, TRect& r, TOwnerDrawState s) {
        if (!thrown) {
            thrown = true;
            throw Exception("Le pinceau est introuvable");
        }
        draw(c, i, r, s);
    };
    const auto messages = MessagesDuring([] { Reveal(); });
    Form1->ListBox1->OnDrawItem = draw;
    EXPECT_EQ(messages,
              (std::vector<Message>{{Application->Title, "Le pinceau est introuvable."}}));
    Form1->ListBox1->Invalidate();
    const Image image = Grab(Form1);
    EXPECT_EQ(At(image, DiscCentre(0, 0)), kBlue);
    EXPECT_EQ(Rows().size(), 1U);
    Validate();
    EXPECT_EQ(Rows().size(), 2U);
}

} // namespace
