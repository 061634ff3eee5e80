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

Colour At(const Image& image, Point p) {
    return image.At(p.x, p.y);
}

void Validate() {
    ClickOn(Form1->Image3);
}
void Reveal() {
    ClickOn(Form1->Image1);
}

class Play : public ::testing::Test {
protected:
    void SetUp() override { NewGame(1); } // the code after srand(1) is 2110
};

TEST_F(Play, EachButtonAdvancesOneSelectorOnlyAndThreeClicksComeBack) {
    const MouseButton buttons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};
    for (int click = 0; click < 3; ++click) {
        ClickOn(Selectors()[2], buttons[click]);
        EXPECT_EQ(ShownColour(2), PegColour((kBlue + click + 1) % 3)) << "click " << click;
        EXPECT_EQ(ShownColour(0), PegColour(kYellow));
        EXPECT_EQ(ShownColour(1), PegColour(kRed));
        EXPECT_EQ(ShownColour(3), PegColour(kYellow));
    }
    EXPECT_EQ(ShownColour(2), PegColour(kBlue));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(Play, ValidatingScoresTheGuessAndShowsTheRow) {
    Validate(); // yellow red blue yellow against 2110
    ASSERT_EQ(Rows(), (std::vector<std::string>{"0120,5"}));
    const Image image = Grab(Form1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(At(image, DiscCentre(0, i)), PegColour("0120"[i] - '0')) << "disc " << i;
    }
    EXPECT_GT(InkedColumns(image, NumberBox(0)), 8); // "001"
    EXPECT_GT(InkedColumns(image, ValueBox(0)), 3);  // "5"
    // The button is back where it stands.
    EXPECT_TRUE(ValidateAtRest());
}

// What the window shows of the validate button at each of its paints during a command, and
// when: the button goes down 2 pixels, stays down at least 50 ms, comes back up.
struct Press {
    bool pressed;
    bool atRest;
    DWORD when;
};

TEST_F(Play, TheButtonGoesDownForFiftyMillisecondsThenComesBackBeforeTheRow) {
    std::vector<Press> seen;
    std::size_t rowsWhenBack = 99;
    {
        PaintCounter paints(Form1, ValidateArea(), [&] {
            seen.push_back({ValidatePressed(), ValidateAtRest(), GetTickCount()});
            if (ValidateAtRest() && seen.size() > 1) {
                rowsWhenBack = std::min(rowsWhenBack, Rows().size());
            }
        });
        Validate();
    }
    ASSERT_GE(seen.size(), 2U);
    EXPECT_TRUE(seen.front().pressed) << "the first paint shows the button pressed";
    const auto back =
        std::find_if(seen.begin(), seen.end(), [](const Press& a) { return a.atRest; });
    ASSERT_NE(back, seen.end()) << "the button never came back up";
    EXPECT_GE(back->when - seen.front().when, 50U);
    EXPECT_EQ(rowsWhenBack, 0U) << "the row came before the button was back up";
    EXPECT_EQ(Rows().size(), 1U);
}

TEST_F(Play, TheButtonShownPressedLeavesNothingBehind) {
    // What the screen holds right after the button is moved down and repainted at once, before
    // anything else is handled: the two rows it left show the window, not the button's top.
    const Colour background = ColourOf(clBtnFace);
    const TRect rest = AsDescribed(Form1->Image3);
    Form1->Image3->Top = rest.Top + kPressDepth;
    Form1->Image3->Refresh();
    const Image screen = ScreenAsIs(Form1);
    Form1->Image3->Top = rest.Top;
    Form1->Image3->Refresh();
    // Away from the button's rounded corners.
    for (int x = rest.Left + 8; x < rest.Right - 8; x += 4) {
        EXPECT_EQ(screen.At(x, rest.Top), background) << "x " << x;
    }
    EXPECT_NE(screen.At(CentreOf(Form1->Image3).x, rest.Top + kPressDepth + 5), background);
}

TEST_F(Play, FourOfAColourIsRefusedAfterThePressWithTheMessage) {
    SetSelectors({1, 1, 1, 1});
    std::vector<std::string> order;
    std::vector<Message> messages;
    {
        PaintCounter paints(Form1, ValidateArea(),
                            [&] { order.push_back(ValidatePressed() ? "pressed" : "up"); });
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
    EXPECT_TRUE(ValidateAtRest());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ShownColour(i), PegColour(kRed));
    }
}

TEST_F(Play, TheWinningGuessCanBeValidatedTwice) {
    SetSelectors({2, 1, 1, 0});
    Validate();
    Validate();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2110,gagné", "2110,gagné"}));
    EXPECT_GT(InkedColumns(Grab(Form1), ValueBox(1)), 20);
}

TEST_F(Play, RevealingBeforeAnyTryGivesRowOneAndKeepsTheCode) {
    Reveal();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"2110,solution"}));
    const Image image = Grab(Form1);
    const int expected[] = {kBlue, kRed, kRed, kYellow};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(At(image, DiscCentre(0, i)), PegColour(expected[i]));
    }
    // The code is the same: playing it wins.
    SetSelectors({2, 1, 1, 0});
    Validate();
    EXPECT_EQ(Rows().back(), "2110,gagné");
}

TEST_F(Play, TheDiscsAndTheValueStandUnderTheirHeadings) {
    Validate(); // yellow red blue yellow: 5
    const Image image = Grab(Form1);
    // Along the middle of the row, the runs of each disc's colour, from the left.
    const TRect row = RowBox(0);
    const int y = (row.Top + row.Bottom) / 2;
    const Colour background = ColourOf(clBtnFace);
    std::vector<std::pair<int, int>> discs;
    for (int x = row.Left + 1; x < row.Right - 1; ++x) {
        const Colour c = image.At(x, y);
        const bool peg = c == PegColour(kYellow) || c == PegColour(kRed) || c == PegColour(kBlue);
        if (peg && (discs.empty() || discs.back().second != x - 1)) {
            discs.emplace_back(x, x);
        } else if (peg) {
            discs.back().second = x;
        }
    }
    ASSERT_EQ(discs.size(), 4U);
    const TLabel* headings[] = {Form1->Label2, Form1->Label3, Form1->Label4, Form1->Label5};
    for (std::size_t i = 0; i < discs.size(); ++i) {
        const int centre = headings[i]->Left + headings[i]->Width / 2;
        EXPECT_GE(centre, discs[i].first) << "heading " << i;
        EXPECT_LE(centre, discs[i].second) << "heading " << i;
    }
    // The value's first ink is under "Valeur".
    int ink = row.Right;
    for (int x = discs.back().second + 1; x < row.Right - 1 && ink == row.Right; ++x) {
        for (int v = row.Top + 1; v < row.Bottom - 1; ++v) {
            if (image.At(x, v) != background) {
                ink = x;
                break;
            }
        }
    }
    EXPECT_GE(ink, Form1->Label6->Left);
    EXPECT_LT(ink, Form1->Label6->Left + Form1->Label6->Width);
}

TEST_F(Play, TheListScrollsByOneRowForEachRowPastTwelve) {
    for (int n = 1; n <= 14; ++n) {
        Reveal();
        EXPECT_EQ(Form1->ListBox1->TopIndex(), std::max(0, n - Form1->ListBox1->VisibleRows()))
            << "after row " << n;
    }
    // The newest row is in view at the bottom, numbered 014; the first visible row is 003.
    const int bottom = Form1->ListBox1->VisibleRows() - 1;
    const Image image = Grab(Form1);
    EXPECT_EQ(At(image, DiscCentre(bottom, 0)), PegColour(kBlue));
    EXPECT_GT(InkedColumns(image, NumberBox(bottom)), 8);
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
    const auto byPicture = after([] { ClickOn(Form1->Image4); });
    EXPECT_TRUE(byMenu.first.empty());
    EXPECT_TRUE(byPicture.first.empty());
    EXPECT_EQ(byMenu.second, byPicture.second);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ShownColour(i), PegColour(i == 3 ? kYellow : i));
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
    const Colour background = ColourOf(clBtnFace);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(At(image, DiscCentre(0, i)), c.discs[i] < 0 ? background : PegColour(c.discs[i]))
            << "disc " << i;
    }
    EXPECT_GT(InkedColumns(image, NumberBox(0)), 8);
    EXPECT_EQ(InkedColumns(image, ValueBox(0)) > 0, c.suffix);
    // Nothing of the row spills outside it, nor a selection colour anywhere.
    EXPECT_EQ(At(image, RowGap(1)), background);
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

#if GTEST_HAS_DEATH_TEST // (not where a program cannot start another: the browser)
TEST_F(PlayDeathTest, ARowThatDoesNotExistStopsTheProgramNamingTheUnitAndLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Reveal();
    TRect rect = Form1->ListBox1->ItemRect(0);
    EXPECT_DEATH(Form1->ListBox1DrawItem(Form1->ListBox1, 1, rect, 0),
                 "Assertion failed: Index >= 0 && Index < Lb->Items->Count, file Unit1\\.cpp, "
                 "line " DIGITS_RE);
    EXPECT_DEATH(Form1->ListBox1DrawItem(Form1->ListBox1, -1, rect, 0), "Unit1\\.cpp");
}
#endif

TEST_F(Play, NumbersKeepAllTheirDigitsPastNineHundredAndNinetyNine) {
    for (int n = 0; n < 1000; ++n) {
        Form1->ListBox1->Items->Add("0120,3");
    }
    Form1->ListBox1->TopIndex = 1000;
    const Image image = Grab(Form1);
    // The last two visible rows are 999 and 1000: the second number is wider.
    const int row999 = 998 - Form1->ListBox1->TopIndex;
    const int wide999 = InkedColumns(image, NumberBox(row999));
    const int wide1000 = InkedColumns(image, NumberBox(row999 + 1));
    EXPECT_GT(wide1000, wide999);
}

TEST_F(Play, ASelectedRowLooksLikeAnyOther) {
    Reveal();
    Reveal();
    Form1->ListBox1->SetFocus();
    const Image before = Grab(Form1);
    Click(Form1, RowGap(1).x, RowGap(1).y); // selects row 2
    EXPECT_EQ(Form1->ListBox1->ItemIndex(), 1);
    const Image after = Grab(Form1);
    // Row 2, inside the dotted focus frame, which alone may move: every pixel as before.
    const TRect row = RowBox(1);
    const Image rowBefore =
        before.Part(row.Left + 1, row.Top + 1, row.Width() - 2, row.Height() - 2);
    const Image rowAfter = after.Part(row.Left + 1, row.Top + 1, row.Width() - 2, row.Height() - 2);
    int differing = 0;
    for (std::size_t i = 0; i < rowBefore.pixels.size(); ++i) {
        differing += rowBefore.pixels[i] != rowAfter.pixels[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << "pixels of the selected row changed";
    EXPECT_EQ(At(after, RowGap(1)), ColourOf(clBtnFace));
}

// ---- documents and links ----

TEST_F(Play, TheRulesDocumentIsOpenedFromTheCurrentFolder) {
    const RecordedOpenings opened;
    ChooseMenuItem(Form1->Rgledujeu1);
    ASSERT_EQ(opened.List().size(), 1U);
    const std::filesystem::path expected = std::filesystem::current_path() / Utf8Path(RulesName());
    EXPECT_EQ(opened.List()[0].target, PathUtf8(expected));
    EXPECT_EQ(opened.List()[0].show, SW_SHOWMAXIMIZED);
}

TEST_F(Play, AMissingRulesDocumentOpensNothingAndSaysNothing) {
    const RecordedOpenings opened;
    const std::filesystem::path here = std::filesystem::current_path();
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / "folvane-sans-regle";
    std::filesystem::create_directories(empty);
    std::filesystem::current_path(empty);
    const auto messages = MessagesDuring([] { ChooseMenuItem(Form1->Rgledujeu1); });
    std::filesystem::current_path(here);
    EXPECT_TRUE(messages.empty());
    // Found where the game is installed or built, or nowhere: never in the empty folder.
    for (const Opening& o : opened.List()) {
        EXPECT_EQ(o.target.find(PathUtf8(empty)), std::string::npos) << o.target;
    }
}

TEST_F(Play, WithNoProgramForDocumentsOrMailNothingIsReportedAndPlayGoesOn) {
    const RecordedOpenings requests(false); // the desktop has nothing for PDF files nor for mail
    const auto messages = MessagesDuring([] {
        ChooseMenuItem(Form1->Rgledujeu1);
        ClickOn(Form1->Label7);
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(requests.List().size(), 2U);
    Validate();
    EXPECT_EQ(Rows().size(), 1U);
}

TEST_F(Play, VornGamesFlashesRedThenOpensTheMailLink) {
    const RecordedOpenings opened;
    std::vector<TColor> colours;
    {
        PaintCounter paints(Form1, Form1->Label7->BoundsRect(),
                            [&colours] { colours.push_back(Form1->Label7->Font->Color); });
        ClickOn(Form1->Label7);
    }
    ASSERT_EQ(opened.List().size(), 1U);
    EXPECT_EQ(opened.List()[0].target, kVornGamesMail);
    EXPECT_EQ(opened.List()[0].show, SW_SHOWNORMAL);
    ASSERT_GE(colours.size(), 2U);
    EXPECT_EQ(colours.front(), clRed);
    EXPECT_EQ(colours.back(), clBlue);
    EXPECT_EQ(Form1->Label7->Font->Color(), clBlue);
}

TEST_F(Play, TheAboutWindowsLinkWorksWhileItIsModal) {
    const RecordedOpenings opened;
    TColor first = clBlack;
    seam::After(50, [&first] {
        {
            PaintCounter paints(Form_a_propos, Form_a_propos->Label5->BoundsRect(), [&first] {
                if (first == clBlack) {
                    first = Form_a_propos->Label5->Font->Color;
                }
            });
            ClickOn(Form_a_propos->Label5);
        }
        ClickOn(Form_a_propos->BtFermer);
    });
    ChooseMenuItem(Form1->Apropos1);
    EXPECT_FALSE(Form_a_propos->Visible());
    EXPECT_EQ(first, clRed);
    EXPECT_EQ(opened.Targets(), std::vector<std::string>{kVornGamesMail});
    EXPECT_EQ(Form_a_propos->Label5->Font->Color(), clBlue);
}

// ---- input that arrives while a command lets the window handle it ----

TEST_F(Play, ClicksDuringThePressAnimationAreHandledSoundly) {
    // A second validate and a selector click arrive while the first validate runs.
    PostClickOn(Form1->Image3);
    PostClickOn(Selectors()[3]);
    Validate();
    ProcessEvents();
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2U);
    for (const auto& l : rows) {
        EXPECT_TRUE(l == "0120,5" || l == "0121,5") << l;
    }
    EXPECT_TRUE(ValidateAtRest());
    EXPECT_EQ(ShownColour(3), PegColour(kRed));
}

TEST_F(Play, ANewGameDuringARevealLeavesAConsistentList) {
    Reveal();
    // The click on the new-game picture comes while the second reveal paints its row.
    const TDrawItemEvent draw = Form1->ListBox1->OnDrawItem;
    bool posted = false;
    Form1->ListBox1->OnDrawItem = [&](TWinControl* c, int i, TRect& r, TOwnerDrawState s) {
        if (!posted && i == 1) {
            posted = true;
            PostClickOn(Form1->Image4);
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
    const QuickClock clock; // the presses last their 50 ms each, of a clock that does not wait
    for (int i = 0; i < kClicks; ++i) {
        PostClickOn(Form1->Image3);
    }
    const std::map<int, int> selectorAtPress{{20, 0}, {60, 1}, {110, 2}, {170, 3}};
    int presses = 0;
    std::uintptr_t highest = 0;
    std::uintptr_t lowest = UINTPTR_MAX;
    {
        PaintCounter paints(Form1, ValidateArea(), [&] {
            if (!ValidatePressed()) {
                return;
            }
            ++presses;
            if (auto it = selectorAtPress.find(presses); it != selectorAtPress.end()) {
                PostClickOn(Selectors().at(static_cast<std::size_t>(it->second)));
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
    EXPECT_TRUE(ValidateAtRest());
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
    EXPECT_EQ(At(image, DiscCentre(0, 0)), PegColour(kBlue));
    EXPECT_EQ(Rows().size(), 1U);
    Validate();
    EXPECT_EQ(Rows().size(), 2U);
}

} // namespace
