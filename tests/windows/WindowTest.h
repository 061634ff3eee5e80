// What the window tests share: the game's two windows made as at start-up, and the means to look
// at them and click on them as a player would (the seam of the back end under test). Places and
// colours are read from the windows and the rules, never written here again: a test clicks a
// control where its window has put it.
#pragma once

#include "RegleDuJeu.h"
#include "Seam.h"
#include "Unit1.h"
#include "Unit2.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace seam {

// The smallest rectangle that holds both.
vcl::TRect Union(const vcl::TRect& a, const vcl::TRect& b);
// The rules document's file name, as the game looks for it.
std::string RulesName();

// The colour indices of the rules, as the rows write them ("0120"), and the colour a player sees
// for each, as the rules hold it.
enum PegIndex : int { kYellow = 0, kRed = 1, kBlue = 2 };
Colour PegColour(int index);

struct Point {
    int x = 0;
    int y = 0;
};
// The centre of a control in its window's client area.
Point CentreOf(const vcl::TControl* control);
// A click at the centre of a control, delivered through its window; the same posted, to arrive
// while a command runs.
void ClickOn(vcl::TControl* control, MouseButton button = MouseButton::Left);
void PostClickOn(vcl::TControl* control);

// Where a control of the game's windows stood when they were made, as their descriptions put it:
// what a control moved on the way (the validate button while it is pressed) comes back to.
vcl::TRect AsDescribed(const vcl::TControl* control);
// Notes every control's place; called once the windows are made, before any test.
void NoteDescribedPlaces();

// The four peg selectors, A to D, and the colour the centre of one shows.
std::array<vcl::TShape*, 4> Selectors();
Colour ShownColour(int selector);

// VALIDER goes this many pixels down while it is pressed.
inline constexpr int kPressDepth = 2;
// Whether the validate button stands where it rests, or pressed below it.
bool ValidateAtRest();
bool ValidatePressed();
// The part of the window the validate button paints, at rest or pressed.
vcl::TRect ValidateArea();

// The part of the history list inside its frame, where the rows are painted.
vcl::TRect RowArea();
// The history rows as the list paints them, inside its frame: the box of the row the list shows
// at visible position `row`, and in it the box of its number, of its value, and the centre of
// disc i.
vcl::TRect RowBox(int row);
vcl::TRect NumberBox(int row);
vcl::TRect ValueBox(int row);
Point DiscCentre(int row, int i);
// A point of a row away from its discs and texts, where only the list's background shows.
Point RowGap(int row);

// How many columns of a part of an image hold dark ink (text).
int InkedColumns(const Image& image, const vcl::TRect& box);

// The history rows as the list holds them.
std::vector<std::string> Rows();

// The link "Vorn Games" opens, in the main window and in the about window.
inline constexpr const char* kVornGamesMail = "mailto:vorn.games@example.org?subject=FOLVANE";

// What the game hands the desktop to open (a document, a link) while it lives, recorded instead
// of opened; `taken` is whether the desktop has a program for it.
struct Opening {
    std::string target;
    int show = 0;
};
class RecordedOpenings {
public:
    explicit RecordedOpenings(bool taken = true);
    ~RecordedOpenings();
    RecordedOpenings(const RecordedOpenings&) = delete;
    RecordedOpenings& operator=(const RecordedOpenings&) = delete;
    RecordedOpenings(RecordedOpenings&&) = delete;
    RecordedOpenings& operator=(RecordedOpenings&&) = delete;
    [[nodiscard]] const std::vector<Opening>& List() const { return list_; }
    [[nodiscard]] std::vector<std::string> Targets() const;

private:
    std::vector<Opening> list_;
};

// While it lives, the game reads a clock of the test's own: a millisecond passes at each reading
// and a sleep passes at once by its length. The game does what it does in that time, in the same
// order (the press of VALIDER still lasts 50 ms of this clock, read that many times), and a long
// game does not spend minutes spinning through its presses.
class QuickClock {
public:
    QuickClock();
    ~QuickClock();
    QuickClock(const QuickClock&) = delete;
    QuickClock& operator=(const QuickClock&) = delete;
    QuickClock(QuickClock&&) = delete;
    QuickClock& operator=(QuickClock&&) = delete;

private:
    vcl::DWORD now_;
};

// Makes the game's two windows as the game makes them at start-up, notes their places, shows the
// main one: what a test program of the windows does before its tests.
void MakeTheGamesWindows();

// A selector's name for a screen reader after a number of presses from the start of a game.
struct SelectorNameCase {
    int selector;
    int presses;
    const char* name;
};
inline constexpr SelectorNameCase kSelectorNames[] = {
    {0, 0, "Pion A : jaune"}, {0, 1, "Pion A : rouge"}, {0, 2, "Pion A : bleu"},
    {0, 3, "Pion A : jaune"}, {1, 0, "Pion B : rouge"}, {1, 1, "Pion B : bleu"},
    {1, 2, "Pion B : jaune"}, {1, 3, "Pion B : rouge"}, {2, 0, "Pion C : bleu"},
    {2, 1, "Pion C : jaune"}, {2, 2, "Pion C : rouge"}, {2, 3, "Pion C : bleu"},
    {3, 0, "Pion D : jaune"}, {3, 1, "Pion D : rouge"}, {3, 2, "Pion D : bleu"},
    {3, 3, "Pion D : jaune"}};
// The name of such a case's test: "AAfter2".
std::string SelectorNameCaseName(const SelectorNameCase& c);
void PrintTo(const SelectorNameCase& c, std::ostream* os);

// Starts a new game from the menu with a known generator state.
void NewGame(std::uint32_t seed);
// Sets the four selectors to these colour indices by clicking them.
void SetSelectors(const std::array<int, 4>& colours);

} // namespace seam
