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

class Monkey {
public:
    explicit Monkey(std::uint64_t seed) : random_(seed) {}

    // Checks everything a player could see going wrong; returns the first fault, or "".
    std::string Check() const {
        const auto& game = Form1->Partie();
        TShape* const selectors[] = {Form1->Shape1, Form1->Shape2, Form1->Shape3, Form1->Shape4};
        // The strip of the four selectors, as the screen shows it.
        const Image strip = GrabPart(Form1, TRect{35, 415, 226, 453});
        for (std::size_t i = 0; i < 4; ++i) {
            const int c = game.CouleurPion[i];
            if (c < 0 || c > 2) {
                return "selector " + std::to_string(i) + " holds colour " + std::to_string(c);
            }
            const Rgb seen = strip.At(selectors[i]->Left - 35 + 19, 19);
            if (seen !=
                RgbOf(static_cast<TColor>(folvane::Couleurs[static_cast<std::size_t>(c)]))) {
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
        if (!scrolled_ && Form1->ListBox1->TopIndex() != std::max(0, n - 12)) {
            return "first visible row " + std::to_string(Form1->ListBox1->TopIndex()) + " with " +
                   std::to_string(n) + " rows";
        }
        if (Form1->Image3->Top() != 416) {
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
            ClickAnywhere(Form1, 331, 501);
        } else if (draw < 650) {
            TShape* const selectors[] = {Form1->Shape1, Form1->Shape2, Form1->Shape3,
                                         Form1->Shape4};
            TShape* selector = selectors[Draw(4)];
            Click(Form1, selector->Left + Draw(38), selector->Top + Draw(38), AnyButton());
        } else if (draw < 700) {
            DoubleClick(Form1, Draw(331), Draw(501), AnyButton());
        } else if (draw < 715) {
            Click(Form1, 239 + Draw(62), 416 + Draw(36)); // validate
        } else if (draw < 760) {
            Click(Form1, 58 + Draw(217), 4 + Draw(48)); // reveal
        } else if (draw < 775) {
            if (Draw(2) == 0) {
                ChooseMenuItem(Form1->Nouvellepartie1);
            } else {
                Click(Form1, 127 + Draw(73), 56 + Draw(26));
            }
        } else if (draw < 780) {
            ChooseMenuItem(Form1->Rgledujeu1);
        } else if (draw < 782) {
            RandomAboutWindow();
        } else if (draw < 880) {
            RandomOnList();
        } else {
            // Between and around the controls: the window's own background and edges.
            Click(Form1, Draw(331), 380 + Draw(121), AnyButton());
        }
        ProcessEvents();
    }

private:
    int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    MouseButton AnyButton() {
        const MouseButton buttons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};
        return buttons[Draw(3)];
    }
    void ClickAnywhere(TForm* form, int w, int h) { Click(form, Draw(w), Draw(h), AnyButton()); }

    void RandomOnList() {
        switch (Draw(3)) {
        case 0:
            Click(Form1, 34 + Draw(261), 113 + Draw(294), AnyButton());
            break;
        case 1: {
            const WORD keys[] = {VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
            Form1->ListBox1->SetFocus();
            PressKey(Form1, keys[Draw(6)]);
            break;
        }
        default:
            TurnWheel(Form1, 34 + 50, 113 + 50, Draw(2) == 0 ? 1 : -1);
            break;
        }
    }

    // The about window, shown modally: a few random clicks on it, then "Fermer".
    void RandomAboutWindow() {
        const int clicks = Draw(8);
        Application->WidgetSet().After(0, [this, clicks] {
            // A player clicks once the window has appeared.
            if (!Exposed(Form_a_propos)) {
                ADD_FAILURE() << "the about window did not appear";
            }
            for (int i = 0; i < clicks && Form_a_propos->Visible(); ++i) {
                ClickAnywhere(Form_a_propos, 378, 178);
            }
            if (Form_a_propos->Visible()) {
                Click(Form_a_propos, 149 + 37, 142 + 12);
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
    int opened = 0;
    SetOpener([&opened](const std::string& /*target*/, int /*show*/) {
        ++opened;
        return true;
    });
    MessageAnswerer answerer;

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
    ResetOpener();
    std::printf("monkey: %d rows at the end, %d message boxes, %d links opened\n",
                Form1->ListBox1->Items->Count(), answerer.Answered(), opened);
}

} // namespace
