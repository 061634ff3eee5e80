// The description reader: a good description builds and binds its window; every broken one
// fails with a message naming the description, the line and the word.
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using namespace vcl;

namespace {

// Feeds window descriptions as strings to LoadDescriptionText and compares the components built,
// or the error text, with what is expected. The small form classes publish pointers and handlers
// under names, and the reader fills the pointers whose names it meets in the text. Read turns a
// load into a string, either the error message or "read", so that the table of broken descriptions
// and the menu depth test can compare plain text. The later tests build very long or very deep
// texts, and the last one cuts an object out of the game's own description.
class TFormTrial : public TForm {
public:
    // These start null and nothing in the class assigns them. The reader does, through the names
    // published in the constructor, so a pointer that is no longer null after a load shows that
    // the binding worked.
    TLabel* Label1 = nullptr;
    TShape* Shape1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* N1 = nullptr;
    int clicks = 0;

    void Label1Click(TObject* /*Sender*/) { ++clicks; }
    // The text has no full stop on purpose: the test that clicks through this handler expects the
    // message shown to have gained one.
    void Label1Error(TObject* /*Sender*/) { throw Exception("Le pion est introuvable"); }
    // Its parameters differ from those of the click handlers, so the table can also name it for
    // OnClick and get the "does not fit" error.
    void Shape1MouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/,
                         int /*X*/, int /*Y*/) {}

    explicit TFormTrial(TComponent* Owner) : TForm(Owner) {
        // Publish ties the name to the member itself, not to its present null value, so the member
        // must stay at the same address until the load is over. A published member also becomes an
        // obligation: a description that is otherwise good but has no object for it is refused.
        Publish("Label1", Label1);
        Publish("Shape1", Shape1);
        Publish("MainMenu1", MainMenu1);
        Publish("N1", N1);
        PublishHandler("Label1Click", &TFormTrial::Label1Click);
        PublishHandler("Label1Error", &TFormTrial::Label1Error);
        PublishHandler("Shape1MouseDown", &TFormTrial::Shape1MouseDown);
    }
};

template <class F = TFormTrial>
String Read(const String& text, const char* className = "TFormTrial") {
    auto form = std::make_unique<F>(nullptr);
    try {
        form->LoadDescriptionText(text, "Trial.dfm", className);
    } catch (const EReadError& e) {
        // The message is copied into the returned String before the exception goes away. Only
        // EReadError is caught, so another kind of exception escapes and fails the test instead of
        // passing for a reader's message.
        return e.what();
    }
    return "read";
}

// A window that publishes a menu item for each level of a deep menu.
class TFormDeep : public TForm {
public:
    TMainMenu* MainMenu1 = nullptr;
    // The braces set all 80 pointers to null. The size must agree with the 80 in NestedMenus,
    // which writes one object for each of M0 to M79.
    std::array<TMenuItem*, 80> items{};
    explicit TFormDeep(TComponent* Owner) : TForm(Owner) {
        Publish("MainMenu1", MainMenu1);
        for (std::size_t i = 0; i < items.size(); ++i) {
            Publish("M" + std::to_string(i), items[i]);
        }
    }
};

// The depth under test is levels + 2, because the window and MainMenu1 are levels of their own.
// Item Mi of the chain opens on line i + 3 of the text.
String NestedMenus(int levels) {
    // A chain of `levels` items, each inside the one before; the other items beside it.
    String text = "object E: TFormDeep\n  object MainMenu1: TMainMenu\n";
    for (int i = 0; i < levels; ++i) {
        text += "object M" + std::to_string(i) + ": TMenuItem\n";
    }
    // The ends come only after the whole chain has been opened, which is what puts each item
    // inside the one before. Closing an item within the first loop would make them all siblings.
    for (int i = 0; i < levels; ++i) {
        text += "end\n";
    }
    // The form publishes 80 items and a missing one is an error, so those outside the chain are
    // written as direct children of the menu. They add no depth: with 62 levels, M62 to M79 stand
    // here.
    for (int i = levels; i < 80; ++i) {
        text += "object M" + std::to_string(i) + ": TMenuItem\nend\n";
    }
    return text + "  end\nend\n";
}

TEST(Reader, BuildsBindsAndConvertsAGoodDescription) {
    TFormTrial form(nullptr);
    // The text mixes the notations the reader has to convert: character codes beside quoted
    // pieces, a string carried over two lines by +, a hexadecimal number, a negative one, a set,
    // dotted property names and handlers given by name. It has an object for each of the four
    // published members, without which the load would fail.
    form.LoadDescriptionText("object Trial: TFormTrial\n"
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
                             "  object MainMenu1: TMainMenu\n"
                             "    object N1: TMenuItem\n"
                             "      Caption = 'Nouvelle partie'\n"
                             "    end\n"
                             "  end\n"
                             "end\n",
                             "Trial.dfm", "TFormTrial");
    EXPECT_EQ(form.Name(), "Trial");
    // #39 gives the apostrophe and #233 gives é, which the caption holds as UTF-8. The + joins the
    // second line's piece with nothing added, so the space before "sur" comes from the first
    // piece.
    EXPECT_EQ(form.Caption(), "l'essai été sur deux lignes");
    // $40 is hexadecimal, 4 * 16 = 64.
    EXPECT_EQ(form.ClientHeight(), 64);
    // ASSERT rather than EXPECT, because the lines below go through these pointers and would crash
    // on null.
    ASSERT_NE(form.Label1, nullptr);
    ASSERT_NE(form.Shape1, nullptr);
    EXPECT_EQ(form.Label1->Left(), -3);
    // The doubled && stands for one literal ampersand in the text displayed; a single & would mark
    // an accelerator key.
    EXPECT_EQ(form.Label1->DisplayText(), "A & B");
    EXPECT_EQ(form.Label1->Font->Style(), fsBold | fsItalic);
    EXPECT_EQ(form.Label1->Font->Color(), clRed);
    EXPECT_EQ(form.Shape1->Tag(), 3);
    // Decimal 8454143 is 0x80FFFF, since 128 * 65536 + 65535 = 8454143. The number must reach the
    // brush unchanged.
    EXPECT_EQ(form.Shape1->Brush->Color(), 0x0080FFFF);
    // The count can only rise if the name Label1Click in the text was resolved to the method of
    // this very form.
    form.Label1->Click();
    EXPECT_EQ(form.clicks, 1);
}

TEST(Reader, AnErrorInAHandlerIsShownAndTheProgramGoesOn) {
    TFormTrial form(nullptr);
    form.LoadDescriptionText("object Trial: TFormTrial\n"
                             "  object Label1: TLabel\n"
                             "    OnClick = Label1Error\n"
                             "  end\n"
                             "  object Shape1: TShape\n  end\n"
                             "  object MainMenu1: TMainMenu\n    object N1: TMenuItem\n    end\n"
                             "  end\n"
                             "end\n",
                             "Trial.dfm", "TFormTrial");
    // The click runs inside the lambda so that the messages shown meanwhile are collected and
    // returned. If the handler's exception came out of Click, the test would fail here.
    const auto messages = seam::MessagesDuring([&form] { form.Label1->Click(); });
    EXPECT_EQ(messages,
              (std::vector<seam::Message>{{Application->Title, "Le pion est introuvable."}}));
    // And the next command works as ever.
    form.Label1->OnClick = [&form](TObject* s) { form.Label1Click(s); };
    // The handler was replaced just above by one that counts, so clicks reaching 1 shows that the
    // earlier exception left the label able to pass on a click.
    form.Label1->Click();
    EXPECT_EQ(form.clicks, 1);
}

struct ErrorCase {
    const char* name;
    // A std::string and not a char pointer, because one case holds a zero byte in its text and a
    // pointer would end the text there.
    std::string text;
    const char* error;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of ErrorCase. Without
// it a failure would print the struct as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenDescription : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BrokenDescription, FailsNamingTheLineAndTheWord) {
    // The whole message is compared, so a change in its wording, its line number or its quotes
    // breaks the case.
    EXPECT_EQ(Read(GetParam().text), GetParam().error);
}

const ErrorCase kCases[] = {
    {"UnknownClass", "object E: TFormTrial\n  object Label1: TLabell\n  end\nend\n",
     "Trial.dfm(2): unknown class 'TLabell'"},
    {"UnknownProperty",
     "object E: TFormTrial\n  object Label1: TLabel\n    Captoin = 'x'\n  end\nend\n",
     "Trial.dfm(3): unknown property 'Captoin' of TLabel"},
    {"PropertyOfAnotherClass",
     "object E: TFormTrial\n  object Shape1: TShape\n    Caption = 'x'\n  end\nend\n",
     "Trial.dfm(3): unknown property 'Caption' of TShape"},
    {"WrongKindOfValue", "object E: TFormTrial\n  Left =\n    'douze'\nend\n",
     "Trial.dfm(3): an integer is expected, not 'douze' for 'Left'"},
    {"UnknownIdentifier",
     "object E: TFormTrial\n  object Shape1: TShape\n    Shape = stOval\n  end\nend\n",
     "Trial.dfm(3): unknown value stOval for 'Shape'"},
    {"UnknownColour", "object E: TFormTrial\n  Color = clPink\nend\n",
     "Trial.dfm(2): unknown colour clPink for 'Color'"},
    {"UnknownFontStyle", "object E: TFormTrial\n  Font.Style = [fsBold, fsWide]\nend\n",
     "Trial.dfm(2): unknown font style fsWide for 'Font.Style'"},
    {"NotABoolean", "object E: TFormTrial\n  ShowHint = Yes\nend\n",
     "Trial.dfm(2): True or False is expected, not Yes for 'ShowHint'"},
    {"UnknownHandler",
     "object E: TFormTrial\n  object Label1: TLabel\n    OnClick = Label1Clic\n  end\nend\n",
     "Trial.dfm(3): unknown handler 'Label1Clic'"},
    {"HandlerOfTheWrongKind",
     "object E: TFormTrial\n  object Label1: TLabel\n    OnClick = Shape1MouseDown\n  end\nend\n",
     "Trial.dfm(3): the handler 'Shape1MouseDown' does not fit OnClick"},
    {"NoPublishedMember", "object E: TFormTrial\n  object Label9: TLabel\n  end\nend\n",
     "Trial.dfm(2): no published member 'Label9' in TFormTrial"},
    {"MemberOfAnotherClass", "object E: TFormTrial\n  object Label1: TShape\n  end\nend\n",
     "Trial.dfm(2): the published member 'Label1' is not a TShape"},
    {"TwiceTheSameName",
     "object E: TFormTrial\n  object Label1: TLabel\n  end\n  object Label1: TLabel\n  end\nend\n",
     "Trial.dfm(4): a second component named 'Label1'"},
    {"WrongWindowClass", "object Form1: TForm1\nend\n",
     "Trial.dfm(1): the window is a TFormTrial, not 'TForm1'"},
    {"MissingEnd", "object E: TFormTrial\n  object Label1: TLabel\n  end\n",
     "Trial.dfm(4): 'end' expected at the end"},
    {"MissingEquals", "object E: TFormTrial\n  Caption 'x'\nend\n",
     "Trial.dfm(2): '=' expected, not 'x'"},
    {"MissingColon", "object E TFormTrial\nend\n", "Trial.dfm(1): ':' expected, not 'TFormTrial'"},
    {"UnterminatedString", "object E: TFormTrial\n  Caption = 'sans fin\nend\n",
     "Trial.dfm(2): unterminated string 'sans fin'"},
    {"BadSet", "object E: TFormTrial\n  BorderIcons = [biSystemMenu biHelp]\nend\n",
     "Trial.dfm(2): ',' or ']' expected, not 'biHelp'"},
    {"BadNumber", "object E: TFormTrial\n  Left = 12x\nend\n", "Trial.dfm(2): bad number '12x'"},
    {"StrayCharacter", "object E: TFormTrial\n  Left = @\nend\n",
     "Trial.dfm(2): unexpected character '@'"},
    {"TextAfterTheEnd", "object E: TFormTrial\nend\nend\n",
     "Trial.dfm(3): unexpected 'end' after the last end"},
    {"UnknownPicture", "object E: TFormTrial\n  Icon.Data = 'absent.png'\nend\n",
     "Trial.dfm(2): no picture 'absent.png' in the program for 'Icon.Data'"},
    {"UnknownReference", "object E: TFormTrial\n  Menu = MainMenu9\nend\n",
     "Trial.dfm(2): unknown component 'MainMenu9'"},
    {"ReferenceOfTheWrongKind",
     "object E: TFormTrial\n  Menu = Label1\n  object Label1: TLabel\n  end\nend\n",
     "Trial.dfm(2): not a main menu ('Label1')"},
    {"ControlInsideALabel",
     "object E: TFormTrial\n  object Label1: TLabel\n    object Shape1: TShape\n    end\n  "
     "end\nend\n",
     "Trial.dfm(3): 'Shape1' (TShape) cannot be placed in 'Label1'"},
    {"AbstractClass", "object E: TFormTrial\n  object Label1: TControl\n  end\nend\n",
     "Trial.dfm(2): class 'TControl' cannot be placed"},
    {"Empty", "", "Trial.dfm(1): 'object' expected at the end"},
    // The reader's limits: every number within what its property can take, every text text.
    {"TagBeyond32Bits", "object E: TFormTrial\n  object Label1: TLabel\n    Tag = 4294967296\n",
     "Trial.dfm(3): integer out of range: 4294967296 for 'Tag'"},
    {"NumberBeyond64Bits", "object E: TFormTrial\n  Left = $8000000000000000\nend\n",
     "Trial.dfm(2): number too large: '$8000000000000000'"},
    {"PositionBeyondTheScreen", "object E: TFormTrial\n  Left = -2147483648\nend\n",
     "Trial.dfm(2): -2147483648 is out of range -32767..32767 for 'Left'"},
    {"WidthThatOverflowsThePosition",
     "object E: TFormTrial\n  object Label1: TLabel\n    Left = 32767\n    Width = "
     "2147483647\n",
     "Trial.dfm(4): 2147483647 is out of range 0..32767 for 'Width'"},
    {"NegativeSize", "object E: TFormTrial\n  ClientHeight = -1\nend\n",
     "Trial.dfm(2): -1 is out of range 0..32767 for 'ClientHeight'"},
    {"FontHeightBeyondAnyScreen", "object E: TFormTrial\n  Font.Height = -2147483648\nend\n",
     "Trial.dfm(2): -2147483648 is out of range -1000..1000 for 'Font.Height'"},
    {"FontSizeBeyondAnyScreen", "object E: TFormTrial\n  Font.Size = 2147483647\nend\n",
     "Trial.dfm(2): 2147483647 is out of range -750..750 for 'Font.Size'"},
    {"PenWidthNegative",
     "object E: TFormTrial\n  object Shape1: TShape\n    Pen.Width = -2147483648\n",
     "Trial.dfm(3): -2147483648 is out of range 0..1000 for 'Pen.Width'"},
    {"ColourBeyond32Bits", "object E: TFormTrial\n  Color = $100000000\nend\n",
     "Trial.dfm(2): colour out of range: $100000000 for 'Color'"},
    {"HalfOfASurrogatePair", "object E: TFormTrial\n  Caption = 'a'#55296'b'\nend\n",
     "Trial.dfm(2): bad character code #55296 in a string"},
    {"BeyondUnicode", "object E: TFormTrial\n  Caption = #1114112\nend\n",
     "Trial.dfm(2): bad character code #1114112 in a string"},
    {"StrayNulByte", String("object E: TFormTrial\n  Left = \0\nend\n", 31),
     "Trial.dfm(2): unexpected character '#0'"},
    {"StrayByteThatIsNoText", "object E: TFormTrial\n  Left = \xFF\nend\n",
     "Trial.dfm(2): unexpected character '$FF'"},
    {"SeparatorOnTheMenuBar",
     "object E: TFormTrial\n  object MainMenu1: TMainMenu\n    object N1: TMenuItem\n"
     "      Caption = '-'\n    end\n  end\nend\n",
     "Trial.dfm(3): a separator cannot stand on the menu bar ('N1')"},
    {"ControlOnTheMenuBar",
     "object E: TFormTrial\n  object MainMenu1: TMainMenu\n    object Label1: TLabel\n",
     "Trial.dfm(3): 'Label1' (TLabel) cannot be placed in 'MainMenu1'"},
    {"AMemberWithoutItsObject",
     "object E: TFormTrial\n  object Label1: TLabel\n  end\n  object MainMenu1: TMainMenu\n"
     "    object N1: TMenuItem\n    end\n  end\nend\n",
     "Trial.dfm(8): no object for the published member 'Shape1' of TFormTrial"},
};

// The case's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenDescription, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderLimits, MenusNestSixtyFourLevelsAndNoDeeper) {
    // The window, the menu and 62 items make exactly 64 levels, the deepest that is read.
    EXPECT_EQ(Read<TFormDeep>(NestedMenus(62), "TFormDeep"), "read");
    EXPECT_EQ(Read<TFormDeep>(NestedMenus(63), "TFormDeep"),
              "Trial.dfm(65): objects nested deeper than 64 levels");
}

TEST(ReaderLimits, AStringBeyondItsLimitIsAnErrorAndTheWordIsCutInTheMessage) {
    const String longText(70000, 'x');
    EXPECT_EQ(Read("object E: TFormTrial\n  Caption = '" + longText + "'\nend\n"),
              "Trial.dfm(2): a string longer than 65535 bytes");
    // The closing quote is left out here, so the faulty word itself is some 70000 bytes long. The
    // bound of 120 holds only if the message quotes no more than a short part of it.
    const String word = Read("object E: TFormTrial\n  Caption = '" + longText + "\nend\n");
    EXPECT_LT(word.size(), 120U) << word;
}

TEST(ReaderLimits, TenThousandItemsAreReadAndEachBoundByItsName) {
    // Ten thousand items in one drop-down: read at once, each bound by its name.
    class TFormLong : public TForm {
    public:
        TMainMenu* MainMenu1 = nullptr;
        // The vector has its full size before the constructor publishes its elements. Resizing it
        // afterwards could move them and leave the published names tied to freed memory.
        std::vector<TMenuItem*> items = std::vector<TMenuItem*>(10000);
        explicit TFormLong(TComponent* Owner) : TForm(Owner) {
            Publish("MainMenu1", MainMenu1);
            for (std::size_t i = 0; i < items.size(); ++i) {
                Publish("M" + std::to_string(i), items[i]);
            }
        }
    };
    String text = "object E: TFormLong\n  object MainMenu1: TMainMenu\n";
    for (int i = 0; i < 10000; ++i) {
        // The caption is needed only to give each item a property to read; it must not be '-', as
        // a separator is refused directly under a main menu.
        text += "object M" + std::to_string(i) + ": TMenuItem\n Caption = 'x'\nend\n";
    }
    text += "end\nend\n";
    TFormLong form(nullptr);
    // No try block is needed: an EReadError, for instance for an item left unbound, would leave
    // the test and fail it.
    form.LoadDescriptionText(text, "Long.dfm", "TFormLong");
    EXPECT_EQ(form.MainMenu1->Items->Count(), 10000);
}

TEST(ReaderLimits, TheGameWindowWithoutItsListNamesTheMissingControl) {
    const auto text = Application->WidgetSet().Resource("forms/Unit1.dfm");
    ASSERT_TRUE(text.has_value());
    // The description with the list box taken out, from its "object" line to its "end".
    String without = *text;
    // The two leading spaces belong to the match, so the erased part starts at the beginning of
    // the line and leaves no stray indent.
    const std::size_t start = without.find("  object ListBox1: TListBox");
    ASSERT_NE(start, String::npos);
    // An end indented by exactly two spaces closes a direct child of the window. Ends nested
    // deeper have more spaces and do not match.
    const std::size_t end = without.find("\n  end\n", start);
    // The 7 is the length of the closing match: a newline, two spaces, "end" and a newline. The
    // next object then follows straight on the line before the list.
    without.erase(start, end + 7 - start);
    TForm1 form(nullptr);
    try {
        form.LoadDescriptionText(without, "Unit1.dfm", "TForm1");
        // Reached only if the load raised nothing, which would otherwise let the test pass without
        // a check.
        ADD_FAILURE() << "read without its list";
    } catch (const EReadError& e) {
        // Only part of the message is looked for, because its line number depends on the length of
        // the game's description.
        EXPECT_NE(String(e.what()).find("no object for the published member 'ListBox1' of TForm1"),
                  String::npos)
            << e.what();
    }
}

} // namespace
