// The description reader: a good description builds and binds its window; every broken one
// fails with a message naming the description, the line and the word.
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vcl;

namespace {

// The window class the descriptions in these tests are read into. Its constructor registers names
// for its members and handlers. A description can then refer to them as text, and the tests can
// check through the members and the counter what the reader bound.
class TFormEssai : public TForm {
public:
    // The three pointers start null and the form's own code never sets them. Label1 and Shape1 get
    // their value when a description that declares them is read, while no description here
    // declares a main menu, so MainMenu1 stays null.
    TLabel* Label1 = nullptr;
    TShape* Shape1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    int clics = 0;

    void Label1Click(TObject* /*Sender*/) { ++clics; }
    // The text has no final full stop, yet the message expected on screen ends with one: the stop
    // is added on the way from the exception to the message.
    void Label1Erreur(TObject* /*Sender*/) { throw Exception("Le pion est introuvable"); }
    // Its parameters differ from those of a click handler. The good description binds it to
    // OnMouseDown, and the HandlerOfTheWrongKind case relies on its being refused for OnClick.
    void Shape1MouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                         int /*X*/, int /*Y*/) {}

    explicit TFormEssai(TComponent* Owner) : TForm(Owner) {
        // The published names are the ones descriptions use, so renaming one here also means
        // changing the texts and the expected messages below. Label9 is deliberately not
        // published, for the NoPublishedMember case.
        Publish("Label1", Label1);
        Publish("Shape1", Shape1);
        Publish("MainMenu1", MainMenu1);
        PublishHandler("Label1Click", &TFormEssai::Label1Click);
        PublishHandler("Label1Erreur", &TFormEssai::Label1Erreur);
        PublishHandler("Shape1MouseDown", &TFormEssai::Shape1MouseDown);
    }
};

// Reads the text into a fresh form, so no case sees components left by another, and turns the
// outcome into a string to compare. Only EReadError is caught; an exception of an unrelated type
// leaves the function and fails the test.
String Lire(const String& texte) {
    auto form = std::make_unique<TFormEssai>(nullptr);
    try {
        form->LoadDescriptionText(texte, "Essai.dfm", "TFormEssai");
    } catch (const EReadError& e) {
        return e.what();
    }
    // No expected message equals this word, so a broken description that is accepted by mistake
    // shows up as a mismatch.
    return "read";
}

TEST(Reader, BuildsBindsAndConvertsAGoodDescription) {
    TFormEssai form(nullptr);
    // Covers the value forms in one text. #39 is an apostrophe and #233 an é, set between quoted
    // pieces, and the + carries the caption on to the next line. $40 is hexadecimal for 64, and
    // 8454143 is the decimal form of 0x0080FFFF.
    form.LoadDescriptionText("object Essai: TFormEssai\n"
                             "  Caption = 'l'#39'essai '#233't'#233' ' +\n"
                             "    'sur deux lignes'\n"
                             "  ClientWidth = 120\n"
                             "  ClientHeight = $40\n"
                             "  object Label1: TLabel\n"
                             "    Left = -3\n"
                             "    Caption = 'A && B'\n"
                             "    Font.Style = [fsBold, fsItalic]\n"
                             "    Font.Color = clRed\n"
                             "    OnClick = Label1Click\n"
                             "  end\n"
                             "  object Shape1: TShape\n"
                             "    Tag = 3\n"
                             "    Brush.Color = 8454143\n"
                             "    OnMouseDown = Shape1MouseDown\n"
                             "  end\n"
                             "end\n",
                             "Essai.dfm", "TFormEssai");
    EXPECT_EQ(form.Name(), "Essai");
    EXPECT_EQ(form.Caption(), "l'essai été sur deux lignes");
    EXPECT_EQ(form.ClientHeight(), 64);
    // ASSERT stops the test here if a member was not bound; the lines below dereference both
    // pointers.
    ASSERT_NE(form.Label1, nullptr);
    ASSERT_NE(form.Shape1, nullptr);
    EXPECT_EQ(form.Label1->Left(), -3);
    // The doubled ampersand in the caption stands for one displayed character, so 'A && B' is
    // shown as "A & B".
    EXPECT_EQ(form.Label1->DisplayText(), "A & B");
    EXPECT_EQ(form.Label1->Font->Style(), fsBold | fsItalic);
    EXPECT_EQ(form.Label1->Font->Color(), clRed);
    EXPECT_EQ(form.Shape1->Tag(), 3);
    EXPECT_EQ(form.Shape1->Brush->Color(), 0x0080FFFF);
    // Goes through OnClick, so the count reaches 1 only if the handler named in the description
    // was bound to this very form.
    form.Label1->Click();
    EXPECT_EQ(form.clics, 1);
}

TEST(Reader, AnErrorInAHandlerIsShownAndTheProgramGoesOn) {
    TFormEssai form(nullptr);
    form.LoadDescriptionText("object Essai: TFormEssai\n"
                             "  object Label1: TLabel\n"
                             "    OnClick = Label1Erreur\n"
                             "  end\n"
                             "end\n",
                             "Essai.dfm", "TFormEssai");
    // The exception must end as a message and not leave Click(), or the lambda would throw and the
    // test would fail. The comparison also requires exactly one message.
    const auto messages = fenetres::MessagesPendant([&form] { form.Label1->Click(); });
    EXPECT_EQ(messages,
              (std::vector<fenetres::Message>{{Application->Title, "Le pion est introuvable."}}));
    // And the next command works as ever.
    form.Label1->OnClick = [&form](TObject* s) { form.Label1Click(s); };
    // The failing handler never touched the counter, so 1 comes from this click alone.
    form.Label1->Click();
    EXPECT_EQ(form.clics, 1);
}

// One broken description: the test's name, the text to read and the whole message expected. The
// name becomes part of a GoogleTest name, so it must be unique in the table and use only letters
// and digits.
struct CasErreur {
    const char* nom;
    const char* texte;
    const char* erreur;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasErreur. Without it a failure would print the struct as raw bytes.
void PrintTo(const CasErreur& c, std::ostream* os) {
    *os << c.nom;
}

class DescriptionCassee : public ::testing::TestWithParam<CasErreur> {};

TEST_P(DescriptionCassee, FailsNamingTheLineAndTheWord) {
    // The whole message is compared, so a change to the reader's wording, quotes or line counting
    // has to be matched in the table.
    EXPECT_EQ(Lire(GetParam().texte), GetParam().erreur);
}

const CasErreur kCas[] = {
    {"UnknownClass", "object E: TFormEssai\n  object Label1: TLabell\n  end\nend\n",
     "Essai.dfm(2): unknown class 'TLabell'"},
    {"UnknownProperty",
     "object E: TFormEssai\n  object Label1: TLabel\n    Captoin = 'x'\n  end\nend\n",
     "Essai.dfm(3): unknown property 'Captoin' of TLabel"},
    {"PropertyOfAnotherClass",
     "object E: TFormEssai\n  object Shape1: TShape\n    Caption = 'x'\n  end\nend\n",
     "Essai.dfm(3): unknown property 'Caption' of TShape"},
    {"WrongKindOfValue", "object E: TFormEssai\n  Left =\n    'douze'\nend\n",
     "Essai.dfm(3): an integer is expected, not 'douze' for 'Left'"},
    {"UnknownIdentifier",
     "object E: TFormEssai\n  object Shape1: TShape\n    Shape = stOval\n  end\nend\n",
     "Essai.dfm(3): unknown value stOval for 'Shape'"},
    {"UnknownColour", "object E: TFormEssai\n  Color = clPink\nend\n",
     "Essai.dfm(2): unknown colour clPink for 'Color'"},
    {"UnknownFontStyle", "object E: TFormEssai\n  Font.Style = [fsBold, fsWide]\nend\n",
     "Essai.dfm(2): unknown font style fsWide for 'Font.Style'"},
    {"NotABoolean", "object E: TFormEssai\n  ShowHint = Yes\nend\n",
     "Essai.dfm(2): True or False is expected, not Yes for 'ShowHint'"},
    {"UnknownHandler",
     "object E: TFormEssai\n  object Label1: TLabel\n    OnClick = Label1Clic\n  end\nend\n",
     "Essai.dfm(3): unknown handler 'Label1Clic'"},
    {"HandlerOfTheWrongKind",
     "object E: TFormEssai\n  object Label1: TLabel\n    OnClick = Shape1MouseDown\n  end\nend\n",
     "Essai.dfm(3): the handler 'Shape1MouseDown' does not fit OnClick"},
    {"NoPublishedMember", "object E: TFormEssai\n  object Label9: TLabel\n  end\nend\n",
     "Essai.dfm(2): no published member 'Label9' in TFormEssai"},
    {"MemberOfAnotherClass", "object E: TFormEssai\n  object Label1: TShape\n  end\nend\n",
     "Essai.dfm(2): the published member 'Label1' is not a TShape"},
    {"TwiceTheSameName",
     "object E: TFormEssai\n  object Label1: TLabel\n  end\n  object Label1: TLabel\n  end\nend\n",
     "Essai.dfm(4): a second component named 'Label1'"},
    {"WrongWindowClass", "object Form1: TForm1\nend\n",
     "Essai.dfm(1): the window is a TFormEssai, not 'TForm1'"},
    {"MissingEnd", "object E: TFormEssai\n  object Label1: TLabel\n  end\n",
     "Essai.dfm(4): 'end' expected at the end"},
    {"MissingEquals", "object E: TFormEssai\n  Caption 'x'\nend\n",
     "Essai.dfm(2): '=' expected, not 'x'"},
    {"MissingColon", "object E TFormEssai\nend\n", "Essai.dfm(1): ':' expected, not 'TFormEssai'"},
    {"UnterminatedString", "object E: TFormEssai\n  Caption = 'sans fin\nend\n",
     "Essai.dfm(2): unterminated string 'sans fin'"},
    {"BadSet", "object E: TFormEssai\n  BorderIcons = [biSystemMenu biHelp]\nend\n",
     "Essai.dfm(2): ',' or ']' expected, not 'biHelp'"},
    {"BadNumber", "object E: TFormEssai\n  Left = 12x\nend\n", "Essai.dfm(2): bad number '12x'"},
    {"StrayCharacter", "object E: TFormEssai\n  Left = @\nend\n",
     "Essai.dfm(2): unexpected character '@'"},
    {"TextAfterTheEnd", "object E: TFormEssai\nend\nend\n",
     "Essai.dfm(3): unexpected 'end' after the last end"},
    {"UnknownPicture", "object E: TFormEssai\n  Icon.Data = 'absent.png'\nend\n",
     "Essai.dfm(2): no picture 'absent.png' in the program for 'Icon.Data'"},
    {"UnknownReference", "object E: TFormEssai\n  Menu = MainMenu9\nend\n",
     "Essai.dfm(2): unknown component 'MainMenu9'"},
    {"ReferenceOfTheWrongKind",
     "object E: TFormEssai\n  Menu = Label1\n  object Label1: TLabel\n  end\nend\n",
     "Essai.dfm(2): not a main menu ('Label1')"},
    {"ControlInsideALabel",
     "object E: TFormEssai\n  object Label1: TLabel\n    object Shape1: TShape\n    end\n  "
     "end\nend\n",
     "Essai.dfm(3): 'Shape1' (TShape) cannot be placed in 'Label1'"},
    {"AbstractClass", "object E: TFormEssai\n  object Label1: TControl\n  end\nend\n",
     "Essai.dfm(2): class 'TControl' cannot be placed"},
    {"Empty", "", "Essai.dfm(1): 'object' expected at the end"},
};

// Makes one test per entry, so a new case needs only a new entry in the table. The lambda names
// each test after its nom instead of its index.
INSTANTIATE_TEST_SUITE_P(Cases, DescriptionCassee, ::testing::ValuesIn(kCas),
                         [](const auto& info) { return std::string(info.param.nom); });

} // namespace
