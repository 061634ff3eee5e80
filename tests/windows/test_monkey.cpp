// A long random game: clicks with any button anywhere on both windows, menu commands, the about
// window opened and closed, message boxes answered, the list scrolled and clicked. After every
// event what the player sees must still agree with the game. The run is seeded and repeatable:
// MONKEY_SEED and MONKEY_EVENTS change the seed and the length.
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <regex>

using namespace seam;
using namespace vcl;

namespace {

std::uint64_t EnvNumber(const char* variable, std::uint64_t fallback) {
    const char* text = std::getenv(variable);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

TRect ClientOf(const TForm* form) {
    return {0, 0, form->ClientWidth, form->ClientHeight};
}

class Monkey {
public:
    explicit Monkey(std::uint64_t seed) : random_(seed) {}

    // Checks everything a player could see going wrong; returns the first fault, or "".
    std::string Check() const {
        const auto& game = Form1->Partie();
        // The strip of the four selectors, as the screen shows it.
        TRect box = Selectors()[0]->BoundsRect();
        for (const TShape* selector : Selectors()) {
            box = Union(box, selector->BoundsRect());
        }
        const Image strip = GrabPart(Form1, box);
        for (std::size_t i = 0; i < 4; ++i) {
            const int c = game.CouleurPion[i];
            if (c < 0 || c >= folvane::NombreCouleurs) {
                return "selector " + std::to_string(i) + " holds colour " + std::to_string(c);
            }
            const Point centre = CentreOf(Selectors()[i]);
            const Colour seen = strip.At(centre.x - box.Left, centre.y - box.Top);
            if (seen != PegColour(c)) {
                return "selector " + std::to_string(i) + " shows " + Hex(seen);
            }
        }
        const std::string code(game.CodeSecret.data());
        static const std::regex legalCode("^[012]{4}$");
        if (!std::regex_match(code, legalCode) || code == "0000" || code == "1111" ||
            code == "2222" || game.CodeSecret[4] != '\0') {
            return "hidden code " + code;
        }
        static const std::regex legalRow("^[012]{4},([1-6]|gagn\xC3\xA9|solution)$");
        const int n = Form1->ListBox1->Items->Count;
        for (int i = 0; i < n; ++i) {
            const std::string& l = Form1->ListBox1->Items->Strings[i];
            if (!std::regex_match(l, legalRow)) {
                return "row " + std::to_string(i + 1) + " reads " + l;
            }
        }
        // Rows are numbered by their place: the list only ever grows by one, or is emptied.
        if (n != rows_ && n != rows_ + 1 && n != 0) {
            return "the list went from " + std::to_string(rows_) + " to " + std::to_string(n) +
                   " rows";
        }
        if (!scrolled_ &&
            Form1->ListBox1->TopIndex() != std::max(0, n - Form1->ListBox1->VisibleRows())) {
            return "first visible row " + std::to_string(Form1->ListBox1->TopIndex()) + " with " +
                   std::to_string(n) + " rows";
        }
        if (!ValidateAtRest()) {
            return "the validate button stayed at " + std::to_string(Form1->Image3->Top());
        }
        return {};
    }

    // The list moved without a row being added: the player scrolled it (the scroll bar, the
    // wheel, the keys), and the newest row need not be in view any more.
    bool Scrolled() const {
        return Form1->ListBox1->Items->Count == rows_ &&
               Form1->ListBox1->TopIndex() != firstVisible_;
    }

    void NoteScrolling() { scrolled_ = scrolled_ || Scrolled(); }

    void Settle() {
        const int n = Form1->ListBox1->Items->Count;
        if (n == 0) {
            scrolled_ = false; // a new game: the list starts again at its top
        }
        rows_ = n;
        firstVisible_ = Form1->ListBox1->TopIndex;
    }

    // One random event on the main window.
    void Event() {
        const int draw = Draw(1000);
        if (draw < 450) {
            ClickWithin(Form1, ClientOf(Form1), AnyButton());
        } else if (draw < 650) {
            ClickWithin(Form1, Selectors().at(static_cast<std::size_t>(Draw(4)))->BoundsRect(),
                        AnyButton());
        } else if (draw < 700) {
            const Point p = Within(ClientOf(Form1));
            DoubleClick(Form1, p.x, p.y, AnyButton());
        } else if (draw < 715) {
            ClickWithin(Form1, AsDescribed(Form1->Image3)); // validate
        } else if (draw < 760) {
            ClickWithin(Form1, Form1->Image1->BoundsRect()); // reveal
        } else if (draw < 775) {
            if (Draw(2) == 0) {
                ChooseMenuItem(Form1->Nouvellepartie1);
            } else {
                ClickWithin(Form1, Form1->Image4->BoundsRect());
            }
        } else if (draw < 780) {
            ChooseMenuItem(Form1->Rgledujeu1);
        } else if (draw < 782) {
            RandomAboutWindow();
        } else if (draw < 880) {
            RandomOnList();
        } else {
            // Between and around the controls of the bottom, from a little above the selectors
            // to the window's lower edge: the window's own background and edges.
            TRect bottom = ClientOf(Form1);
            bottom.Top = Selectors()[0]->Top - 35;
            ClickWithin(Form1, bottom, AnyButton());
        }
        ProcessEvents();
    }

private:
    int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    MouseButton AnyButton() {
        const MouseButton buttons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};
        return buttons[Draw(3)];
    }
    Point Within(const TRect& r) {
        const int x = r.Left + Draw(r.Width());
        return {x, r.Top + Draw(r.Height())};
    }
    void ClickWithin(TForm* form, const TRect& r, MouseButton button = MouseButton::Left) {
        const Point p = Within(r);
        Click(form, p.x, p.y, button);
    }

    void RandomOnList() {
        switch (Draw(3)) {
        case 0:
            ClickWithin(Form1, RowArea(), AnyButton());
            break;
        case 1: {
            const WORD keys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
            Form1->ListBox1->SetFocus();
            PressKey(Form1, keys[Draw(6)]);
            break;
        }
        default:
            TurnWheel(Form1, CentreOf(Form1->ListBox1).x, CentreOf(Form1->ListBox1).y,
                      Draw(2) == 0 ? 1 : -1);
            break;
        }
    }

    // The about window, shown modally: a few random clicks on it, then "Fermer".
    void RandomAboutWindow() {
        const int clicks = Draw(8);
        seam::After(0, [this, clicks] {
            // A player clicks once the window has appeared.
            if (!Exposed(Form_a_propos)) {
                ADD_FAILURE() << "the about window did not appear";
            }
            for (int i = 0; i < clicks && Form_a_propos->Visible(); ++i) {
                ClickWithin(Form_a_propos, ClientOf(Form_a_propos), AnyButton());
            }
            if (Form_a_propos->Visible()) {
                ClickOn(Form_a_propos->BtFermer);
            }
            if (Form_a_propos->ModalResult() == mrNone) {
                ADD_FAILURE() << "\"Fermer\" did not close the about window";
                Form_a_propos->ModalResult = mrCancel;
            }
        });
        ChooseMenuItem(Form1->Apropos1);
    }

    std::mt19937_64 random_;
    int rows_ = 0;
    int firstVisible_ = 0;
    bool scrolled_ = false;
};

TEST(Monkey, ALongRandomGameKeepsWhatThePlayerSeesRight) {
    const std::uint64_t seed = EnvNumber("MONKEY_SEED", 20261222);
    const std::uint64_t events = EnvNumber("MONKEY_EVENTS", 100000);
    std::printf("monkey: seed %llu, %llu events\n", static_cast<unsigned long long>(seed),
                static_cast<unsigned long long>(events));
    // Documents and links are recorded, not opened; message boxes are answered, menus that
    // pop up closed.
    const RecordedOpenings opened;
    MessageAnswerer answerer;
    // What is checked is what each event leaves on the screen, not the game's waits (a press of
    // VALIDER, the link's flash), which would be most of a long game's time.
    const QuickClock clock;

    NewGame(static_cast<std::uint32_t>(seed));
    Monkey monkey(seed);
    monkey.Settle();
    for (std::uint64_t i = 0; i < events; ++i) {
        monkey.Event();
        monkey.NoteScrolling();
        const std::string fault = monkey.Check();
        ASSERT_EQ(fault, "") << "after event " << i << " (seed " << seed << ")";
        monkey.Settle();
    }
    std::printf("monkey: %d rows at the end, %d message boxes, %d links opened\n",
                Form1->ListBox1->Items->Count(), answerer.Answered(),
                static_cast<int>(opened.List().size()));
}

} // namespace
