// Both windows as their descriptions build them: every control where it belongs, with its text,
// font, hint, tag, cursor and handler, and the colours a player sees at start.
#include "WindowTest.h"

#include <gtest/gtest.h>

using namespace seam;
using namespace vcl;

namespace {

struct ControlCase {
    const char* name;
    const char* className;
    int left, top, width, height;
    const char* text; // caption, or nullptr when the control has none
    const char* font; // font name, or nullptr to skip the font
    int fontHeight;   // font height
    TFontStyles style;
    TColor fontColour;
    const char* hint; // hint
    int tag;
    TCursor cursor;
    const char* event;   // "OnClick"..., or nullptr
    const char* handler; // the handler bound to it
};
void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.name;
}

// A label sizes itself to its text in our font, whose letters are a little wider or narrower
// than the original's: its stored size holds within a few per cent.
int LabelTolerance(int size) {
    return std::max(3, size * 6 / 100);
}

String TextOf(TComponent* c) {
    if (auto* l = dynamic_cast<TLabel*>(c)) {
        return l->Caption;
    }
    if (auto* b = dynamic_cast<TButton*>(c)) {
        return b->Caption;
    }
    return {};
}

// A point of the control where it is the one on top, so that the window answers for it.
bool PointOnTop(TForm* form, TControl* c, int& x, int& y) {
    for (y = c->Top + c->Height / 2; y < c->Top + c->Height; ++y) {
        for (x = c->Left + c->Width / 2; x < c->Left + c->Width; ++x) {
            if (form->ControlAt(x, y) == c) {
                return true;
            }
        }
    }
    return false;
}

void Check(TForm* form, const ControlCase& e) {
    SCOPED_TRACE(e.name);
    auto* c = dynamic_cast<TControl*>(form->FindComponent(e.name));
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->Classe(), nullptr);
    EXPECT_EQ(c->Classe()->name, e.className);
    EXPECT_EQ(c->Parent(), form);
    EXPECT_EQ(c->Left(), e.left);
    EXPECT_EQ(c->Top(), e.top);
    const bool label = dynamic_cast<TLabel*>(c) != nullptr;
    EXPECT_NEAR(c->Width(), e.width, label ? LabelTolerance(e.width) : 0);
    EXPECT_NEAR(c->Height(), e.height, label ? LabelTolerance(e.height) : 0);
    if (e.text != nullptr) {
        EXPECT_EQ(TextOf(c), e.text);
    }
    if (e.font != nullptr) {
        EXPECT_EQ(static_cast<String>(c->Font->Name), e.font);
        EXPECT_EQ(c->Font->Height(), e.fontHeight);
        EXPECT_EQ(c->Font->Style(), e.style);
        EXPECT_EQ(c->Font->Color(), e.fontColour);
    }
    EXPECT_EQ(static_cast<String>(c->Hint), e.hint);
    EXPECT_EQ(c->Tag(), e.tag);
    EXPECT_EQ(c->Cursor(), e.cursor);
    if (e.event != nullptr) {
        EXPECT_EQ(c->Binding(e.event), e.handler);
    }
    if (auto* window = dynamic_cast<TWinControl*>(c); window != nullptr) {
        // A windowed control stands where it says, in its own native window.
        EXPECT_EQ(NativeBounds(window), c->BoundsRect());
        return;
    }
    // What the window shows of it when the mouse rests on it: its hint, its cursor.
    int x = 0;
    int y = 0;
    ASSERT_TRUE(PointOnTop(form, c, x, y)) << "covered by other controls";
    const bool hidden = !form->Visible();
    if (hidden) {
        form->Show();
        Exposed(form);
    }
    EXPECT_EQ(ShownHint(form, x, y), form->ShowHint ? e.hint : "");
    EXPECT_EQ(HandCursorAt(form, x, y), e.cursor == crHandPoint);
    if (hidden) {
        form->Hide();
        ProcessEvents();
    }
}

const char* const kSelectorHint = "cliquer sur les pièces pour changer la couleur";
constexpr TFontStyles kBoldItalic = fsBold | fsItalic;

const ControlCase kMainWindow[] = {
    {"Label1", "TLabel", 39, 464, 252, 26, "Programme réalisé par Théo Marchal avec l'accord de ",
     "MS Sans Serif", -11, 0, clWindowText, "", 0, crDefault, nullptr, nullptr},
    {"Image1", "TImage", 58, 4, 217, 48, nullptr, nullptr, 0, 0, 0,
     "cliquer pour voir la solution (= fin du jeu)", 0, crDefault, "OnClick", "Image1Click"},
    {"Shape1", "TShape", 35, 415, 38, 38, nullptr, nullptr, 0, 0, 0, kSelectorHint, 0, crDefault,
     "OnMouseDown", "Shape1MouseDown"},
    {"Shape2", "TShape", 86, 415, 38, 38, nullptr, nullptr, 0, 0, 0, kSelectorHint, 1, crDefault,
     "OnMouseDown", "Shape1MouseDown"},
    {"Shape3", "TShape", 136, 415, 38, 38, nullptr, nullptr, 0, 0, 0, kSelectorHint, 2, crDefault,
     "OnMouseDown", "Shape1MouseDown"},
    {"Shape4", "TShape", 188, 415, 38, 38, nullptr, nullptr, 0, 0, 0, kSelectorHint, 3, crDefault,
     "OnMouseDown", "Shape1MouseDown"},
    {"Image2", "TImage", 32, 88, 265, 33, nullptr, nullptr, 0, 0, 0, "", 0, crDefault, "OnClick",
     ""},
    {"Label2", "TLabel", 70, 89, 14, 23, "A", "Arial", -19, kBoldItalic, clWindowText, "", 0,
     crDefault, nullptr, nullptr},
    {"Label3", "TLabel", 110, 89, 13, 23, "B", "Arial", -19, kBoldItalic, clWindowText, "", 0,
     crDefault, nullptr, nullptr},
    {"Label4", "TLabel", 150, 89, 14, 23, "C", "Arial", -19, kBoldItalic, clWindowText, "", 0,
     crDefault, nullptr, nullptr},
    {"Label5", "TLabel", 193, 89, 14, 23, "D", "Arial", -19, kBoldItalic, clWindowText, "", 0,
     crDefault, nullptr, nullptr},
    {"Label6", "TLabel", 232, 93, 45, 17, "Valeur", "Arial", -15, kBoldItalic, clWindowText, "", 0,
     crDefault, nullptr, nullptr},
    {"Label7", "TLabel", 54, 477, 61, 13, "Vorn Games", "MS Sans Serif", -11, fsUnderline, clBlue,
     "", 0, crHandPoint, "OnClick", "Label7Click"},
    {"Image3", "TImage", 239, 416, 62, 36, nullptr, nullptr, 0, 0, 0, "", 0, crDefault, "OnClick",
     "BtValiderClick"},
    {"Image4", "TImage", 127, 56, 73, 26, nullptr, nullptr, 0, 0, 0, "Nouvelle partie", 0,
     crDefault, "OnClick", "Nouvellepartie1Click"},
    {"ListBox1", "TListBox", 32, 111, 265, 298, nullptr, "MS Sans Serif", -11, 0, clWindowText, "",
     0, crDefault, "OnDrawItem", "ListBox1DrawItem"},
};

const ControlCase kAboutWindow[] = {
    {"Bevel1", "TBevel", 0, 0, 378, 178, nullptr, nullptr, 0, 0, 0, "", 0, crDefault, nullptr,
     nullptr},
    {"Label1", "TLabel", 159, 50, 53, 13, "Version 1.3", "MS Sans Serif", -11, 0, clWindowText, "",
     0, crDefault, nullptr, nullptr},
    {"Label5", "TLabel", 71, 68, 256, 13, "Idée originale de Vorn Games pour l'association REPA",
     "MS Sans Serif", -11, fsUnderline, clBlue, "", 0, crHandPoint, "OnClick", "Label2Click"},
    {"Label2", "TLabel", 106, 84, 166, 13, "(Réfléchir Encore, Puis Agir ;-)) )", "MS Sans Serif",
     -11, 0, clWindowText, "", 0, crDefault, nullptr, nullptr},
    {"Image1", "TImage", 80, 2, 217, 48, nullptr, nullptr, 0, 0, 0, "", 0, crDefault, nullptr,
     nullptr},
    {"BtFermer", "TButton", 149, 142, 75, 25, "Fermer", "MS Sans Serif", -11, 0, clWindowText, "",
     0, crDefault, "OnClick", ""},
};

class MainWindow : public ::testing::TestWithParam<ControlCase> {};
TEST_P(MainWindow, ControlAsDescribed) {
    Check(Form1, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Controls, MainWindow, ::testing::ValuesIn(kMainWindow),
                         [](const auto& info) { return std::string(info.param.name); });

class AboutWindow : public ::testing::TestWithParam<ControlCase> {};
TEST_P(AboutWindow, ControlAsDescribed) {
    Check(Form_a_propos, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Controls, AboutWindow, ::testing::ValuesIn(kAboutWindow),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindow, WindowFrameCaptionAndClientArea) {
    EXPECT_EQ(static_cast<String>(Form1->Caption), "FOLVANE 1.3");
    const WindowFrame frame = FrameOf(Form1);
    EXPECT_EQ(frame.title, "FOLVANE 1.3");
    EXPECT_EQ(frame.clientWidth, 331);
    EXPECT_EQ(frame.clientHeight, 501);
    // Fixed size, and only the close box in the caption, a tool window's where there are some;
    // listed in the task bar all the same.
    EXPECT_FALSE(frame.resizable);
    EXPECT_TRUE(frame.closeBox);
    EXPECT_FALSE(frame.minimizeBox);
    EXPECT_FALSE(frame.maximizeBox);
    EXPECT_EQ(frame.toolWindow, SystemDrawsToolWindows());
    EXPECT_TRUE(frame.inTaskBar);
    EXPECT_TRUE(frame.hasIcon);
    EXPECT_TRUE(frame.visible);
}

TEST(MainWindow, MenuItemsAndTheirHandlers) {
    struct MenuItemCase {
        const char* name;
        const char* text;
        const char* under;
        const char* handler;
    };
    const MenuItemCase items[] = {
        {"Fichier1", "&Fichier", "", ""},
        {"Nouvellepartie1", "Nouvelle partie", "Fichier1", "Nouvellepartie1Click"},
        {"N1", "-", "Fichier1", ""},
        {"Quitter1", "&Quitter", "Fichier1", "Quitter1Click"},
        {"Rgledujeu1", "Règle du jeu", "", "Rgledujeu1Click"},
        {"Apropos1", "A propos", "", "Apropos1Click"},
    };
    for (const MenuItemCase& want : items) {
        SCOPED_TRACE(want.name);
        auto* item = dynamic_cast<TMenuItem*>(Form1->FindComponent(want.name));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(static_cast<String>(item->Caption), want.text);
        EXPECT_EQ(item->Parent() != nullptr ? item->Parent()->Name() : "?",
                  want.under[0] == '\0' ? "" : want.under);
        EXPECT_EQ(item->Binding("OnClick"), want.handler);
        EXPECT_NE(item->Handle(), nullptr) << "not in the window's menu";
    }
    // On the bar: the drop-down and the two commands, in that order; in the drop-down, the new
    // game, a line and Quitter.
    EXPECT_EQ(MenuBarTexts(Form1),
              (std::vector<std::string>{"&Fichier", "Règle du jeu", "A propos"}));
    EXPECT_EQ(DropDownTexts(Form1, 0),
              (std::vector<std::string>{"Nouvelle partie", "", "&Quitter"}));
}

TEST(MainWindow, OnlyTheListTakesTheFocus) {
    EXPECT_EQ(TabStops(Form1), (std::vector<TWinControl*>{Form1->ListBox1}));
}

TEST(MainWindow, SelectorsStartYellowRedBlueYellow) {
    NewGame(1);
    const Image image = Grab(Form1);
    const int centres[] = {35, 86, 136, 188};
    const Rgb expected[] = {{255, 255, 128}, {255, 0, 0}, {0, 128, 255}, {255, 255, 128}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image.At(centres[i] + 19, 415 + 19), expected[i]) << "selector " << i;
    }
}

TEST(MainWindow, HeadingStripGoesFromDarkToLightGreen) {
    const Image image = Grab(Form1);
    EXPECT_EQ(image.At(32, 95), (Rgb{47, 144, 48}));
    EXPECT_EQ(image.At(32 + 264, 95), (Rgb{150, 231, 151}));
}

TEST(MainWindow, TransparentPicturesShowTheWindowBehind) {
    const Image image = Grab(Form1);
    const Rgb background = RgbOf(clBtnFace);
    // Bottom-left corners of the title, validate and new-game pictures.
    EXPECT_EQ(image.At(58, 4 + 47), background);
    EXPECT_EQ(image.At(239, 416 + 35), background);
    EXPECT_EQ(image.At(127, 56 + 25), background);
    // ... while the validate button's face is painted.
    EXPECT_NE(image.At(239 + 31, 416 + 5), background);
}

TEST(AboutWindow, WindowFrameAndCaption) {
    const WindowFrame frame = FrameOf(Form_a_propos);
    EXPECT_EQ(frame.title, "à propos de");
    EXPECT_EQ(frame.clientWidth, 378);
    EXPECT_EQ(frame.clientHeight, 178);
    EXPECT_FALSE(frame.closeBox);
    EXPECT_FALSE(frame.minimizeBox);
    EXPECT_FALSE(frame.maximizeBox);
    EXPECT_EQ(frame.toolWindow, SystemDrawsToolWindows());
    EXPECT_FALSE(frame.visible);
    EXPECT_FALSE(Form_a_propos->Visible());
    EXPECT_EQ(Form_a_propos->Label3->Caption(),
              "Programme && graphismes de Théo Marchal (www.example.net)");
    EXPECT_EQ(Form_a_propos->Label3->DisplayText(),
              "Programme & graphismes de Théo Marchal (www.example.net)");
    EXPECT_EQ(Form_a_propos->BtFermer->ModalResult(), mrCancel);
}

TEST(AboutWindow, ShownModallyAndClosedByFermerWithTheGameUntouched) {
    NewGame(3);
    Form1->Image1->Click(); // a row, so that "untouched" means something
    const auto rows = Rows();
    const Image before = Grab(Form1);
    for (int time = 0; time < 2; ++time) {
        Image seen;
        WindowFrame mainFrame;
        Application->WidgetSet().After(50, [&seen, &mainFrame] {
            seen = Grab(Form_a_propos);
            mainFrame = FrameOf(Form1);
            Click(Form_a_propos, 149 + 37, 142 + 12);
        });
        EXPECT_EQ(Form_a_propos->ShowModal(), mrCancel);
        EXPECT_FALSE(Form_a_propos->Visible());
        ASSERT_FALSE(seen.Empty());
        // The title picture is there, above the version line; the main window waited.
        EXPECT_NE(seen.At(80 + 100, 2 + 24), RgbOf(clBtnFace));
        EXPECT_TRUE(mainFrame.blocked);
    }
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Grab(Form1), before);
    EXPECT_FALSE(FrameOf(Form1).blocked);
    // And the main window takes clicks again.
    Click(Form1, 35 + 19, 415 + 19);
    EXPECT_EQ(PixelAt(Form1, 35 + 19, 415 + 19), (Rgb{255, 0, 0}));
}

// A window shown for the first time, its controls placed and set while it was hidden: each of
// them is there with what it was given, the one that takes the focus and the others alike.
TEST(HiddenAtFirst, ShowsEveryControlItWasGivenWhileHidden) {
    TForm window(nullptr);
    window.ClientWidth = 240;
    window.ClientHeight = 120;
    window.Color = clWhite;
    auto* first = new TButton(&window);
    first->SetParent(&window);
    first->SetBounds(10, 10, 100, 30);
    first->Caption = "Premier";
    auto* second = new TButton(&window);
    second->SetParent(&window);
    second->SetBounds(130, 10, 100, 30);
    second->Caption = "Second";
    auto* list = new TListBox(&window);
    list->SetParent(&window);
    list->SetBounds(10, 50, 220, 60);
    list->Color = clYellow;
    window.Show();
    ASSERT_TRUE(Exposed(&window));
    const Image image = Grab(&window);
    EXPECT_EQ(image.At(5, 5), RgbOf(clWhite));
    // Inside each button, away from its text: its face, not the window behind it.
    EXPECT_NE(image.At(10 + 8, 10 + 15), RgbOf(clWhite));
    EXPECT_NE(image.At(130 + 8, 10 + 15), RgbOf(clWhite));
    EXPECT_EQ(image.At(10 + 110, 50 + 30), RgbOf(clYellow));
    window.Hide();
}

} // namespace
