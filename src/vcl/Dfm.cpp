// The reader of stored window descriptions:
//
//   object Form1: TForm1
//     Caption = 'FOLVANE 1.3'
//     Font.Style = [fsBold, fsItalic]
//     object Label1: TLabel
//       Caption = 'Programme r'#233'alis'#233' par '
//     end
//   end
//
// The whole tree is read first; each object is made from the class registry by class name,
// placed in its parent and bound to the form's published member of its name, each property set
// by name, each event bound to the published handler it names. References to other objects
// are resolved once the tree is read, and every published member must have been bound. Any
// fault names the description, the line and the word.
//
// The reader has limits of its own, so that no description, however made, can take it
// anywhere unsound: numbers fit in 64 bits (each property then checks its own range), a string
// holds at most MaxString bytes, objects nest at most MaxDepth deep, and the work is linear in
// the size of the description.
#include "Dfm.h"

#include "Forms.h"
#include "Registry.h"

#include <cctype>
#include <set>

namespace vcl {

// ---- the values, as the property setters take them ----

String DfmValue::Describe() const {
    // Messages quote an integer as it was written, so $10 stays $10 and is not shown as 16; only a
    // value with no recorded spelling is formatted from the number.
    switch (kind) {
    case Kind::Integer:
        return text.empty() ? std::to_string(integer) : text;
    case Kind::String:
        return "'" + ShownInMessage(text) + "'";
    case Kind::Ident:
        return ShownInMessage(text);
    case Kind::Set: {
        String s = "[";
        // The loop stops once the text reaches MaxShownInMessage, so a set of thousands of
        // elements still gives a short message; the closing bracket is added even when elements
        // were left out.
        for (std::size_t i = 0; i < set.size() && s.size() < MaxShownInMessage; ++i) {
            s += (i > 0 ? ", " : "") + ShownInMessage(set[i]);
        }
        return s + "]";
    }
    }
    return {};
}

int DfmValue::Int() const {
    if (kind != Kind::Integer) {
        throw EBadValue("an integer is expected, not " + Describe());
    }
    // The lexer accepts 64-bit numbers, so this check has to come before the cast. 2147483647
    // passes, while 2147483648 and $FFFFFFFF (4294967295) are refused rather than wrapped to a
    // negative int.
    if (integer < INT32_MIN || integer > INT32_MAX) {
        throw EBadValue("integer out of range: " + Describe());
    }
    return static_cast<int>(integer);
}

int DfmValue::IntIn(int low, int high) const {
    if (kind != Kind::Integer) {
        throw EBadValue("an integer is expected, not " + Describe());
    }
    if (integer < low || integer > high) {
        throw EBadValue(Describe() + " is out of range " + std::to_string(low) + ".." +
                        std::to_string(high));
    }
    // The value lies between two ints here, so the cast loses nothing.
    return static_cast<int>(integer);
}

bool DfmValue::Bool() const {
    // The spelling is exact: true and TRUE are refused, and so is a quoted 'True', which arrives
    // as a String and not as an Ident.
    if (kind == Kind::Ident && (text == "True" || text == "False")) {
        return text == "True";
    }
    throw EBadValue("True or False is expected, not " + Describe());
}

const String& DfmValue::Str() const {
    if (kind != Kind::String) {
        throw EBadValue("a string is expected, not " + Describe());
    }
    // This is a reference into the value itself. ReadProperty keeps that value in a local
    // variable, so a setter that needs the text later must copy it.
    return text;
}

const String& DfmValue::Ident() const {
    if (kind != Kind::Ident) {
        throw EBadValue("an identifier is expected, not " + Describe());
    }
    return text;
}

const std::vector<String>& DfmValue::Set() const {
    if (kind != Kind::Set) {
        throw EBadValue("a set is expected, not " + Describe());
    }
    return set;
}

int DfmValue::Enum(std::initializer_list<std::pair<std::string_view, int>> table) const {
    // Ident() throws first when the value is not an identifier, so a number is never matched
    // against the table. The search is linear and case-sensitive, and the first entry with the
    // name wins.
    const String& name = Ident();
    for (const auto& [ident, value] : table) {
        if (ident == name) {
            return value;
        }
    }
    throw EBadValue("unknown value " + name);
}

// ---- the reader ----

namespace {

// Counted in bytes of UTF-8, not in characters: an e with an acute accent takes two. The limit
// holds for an identifier, for a single string token and for the whole of a string joined with
// '+'.
constexpr std::size_t MaxString = 65535;
// ReadObject calls itself once per level, so this also bounds the call stack. The window is depth
// 0, which leaves room for 63 levels of objects inside it.
constexpr int MaxDepth = 64;

// A String token holds its text already decoded to UTF-8, without quotes or # codes. An Integer
// token holds the number and also its spelling for messages. A default Token is the End token,
// with empty text.
struct Token {
    enum class Kind { End, Ident, Integer, String, Symbol };
    Kind kind = Kind::End;
    String text;
    std::int64_t integer = 0;
    int line = 1;
};

// Writes the code point in one to four bytes. For example 233 (0xE9) is below 0x800 and gives 0xC3
// 0xA9, and 0x20AC gives 0xE2 0x82 0xAC. It does not check the range itself: Text refuses halves
// of pairs and codes above 0x10FFFF before they get here.
void AppendUtf8(String& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0U | (cp >> 6));
        out += static_cast<char>(0x80U | (cp & 0x3FU));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0U | (cp >> 12));
        out += static_cast<char>(0x80U | ((cp >> 6) & 0x3FU));
        out += static_cast<char>(0x80U | (cp & 0x3FU));
    } else {
        out += static_cast<char>(0xF0U | (cp >> 18));
        out += static_cast<char>(0x80U | ((cp >> 12) & 0x3FU));
        out += static_cast<char>(0x80U | ((cp >> 6) & 0x3FU));
        out += static_cast<char>(0x80U | (cp & 0x3FU));
    }
}

// A byte of the Windows code page the descriptions were written in, as a code point.
unsigned FromCodePage(unsigned b) {
    static const unsigned short cp1252[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    // Only 0x80 to 0x9F differ from Unicode, so the other values pass unchanged: 0x80 becomes
    // 0x20AC, while 233 stays 233.
    return b >= 0x80 && b < 0xA0 ? cp1252[b - 0x80] : b;
}

// Cuts the text into tokens, one per call of Next, and counts lines for the messages. It holds a
// view of the text and a reference to the description's name and copies neither, so both must
// outlive it.
class Lexer {
public:
    Lexer(std::string_view text, const String& description) : s_(text), desc_(description) {}

    [[noreturn]] void Fail(int line, const String& message) const {
        throw EReadError(desc_ + "(" + std::to_string(line) + "): " + message);
    }

    Token Next() {
        SkipBlanks();
        Token t;
        t.line = line_;
        // At the end the default End token is returned with the current line, and further calls
        // return it again, so the reader can look at the end as often as it needs.
        if (pos_ >= s_.size()) {
            return t;
        }
        const char c = s_[pos_];
        // The cast matters: char may be signed, and passing isalpha a negative value other than
        // EOF is undefined.
        if (std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_') {
            t.kind = Token::Kind::Ident;
            const std::size_t start = pos_;
            // A dot belongs to the name only when a word character follows it, so Font.Style is
            // one token and needs no handling of its own in the reader, while a dot at the end of
            // a name is left behind and refused as an unexpected character.
            while (pos_ < s_.size() &&
                   (IsWord(s_[pos_]) ||
                    (s_[pos_] == '.' && pos_ + 1 < s_.size() && IsWord(s_[pos_ + 1])))) {
                ++pos_;
            }
            t.text = String(s_.substr(start, pos_ - start));
            if (t.text.size() > MaxString) {
                Fail(t.line, "a name too long: '" + ShownInMessage(t.text) + "'");
            }
            return t;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '$') {
            return Number(t);
        }
        if (c == '\'' || c == '#') {
            return Text(t);
        }
        if (String("=:[](),+<>{}").find(c) != String::npos) {
            t.kind = Token::Kind::Symbol;
            t.text = String(1, c);
            ++pos_;
            return t;
        }
        // Utf8Length gives 0 for a byte that starts no valid character; the minimum of 1 still
        // shows that byte. Otherwise the whole character is quoted and not just its first byte.
        const std::size_t n = std::max<std::size_t>(1, Utf8Length(s_, pos_));
        Fail(line_, "unexpected character '" + ShownInMessage(s_.substr(pos_, n)) + "'");
    }

private:
    static bool IsWord(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    }

    void SkipBlanks() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_])) != 0) {
            // Lines are counted here and nowhere else. That is enough because no token can contain
            // a line break: Text fails when it meets one inside quotes.
            if (s_[pos_] == '\n') {
                ++line_;
            }
            ++pos_;
        }
    }

    // Number and Text are functions of their own, not parts of Next: a browser's first compiler
    // charges each call by the size of the code it returns from, and a Next that holds them is
    // charged enough, over the two windows' descriptions, for the browser to compile it again,
    // optimised, with the memory that takes.
    [[gnu::noinline]] Token Number(Token t) {
        bool negative = false;
        if (s_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        const bool hex = pos_ < s_.size() && s_[pos_] == '$';
        if (hex) {
            ++pos_;
        }
        const std::size_t start = pos_;
        // Letters and dots are taken along with the digits so that a malformed number is reported
        // whole: 12ab and 1.5 are each one bad number, not a number followed by something else.
        while (pos_ < s_.size() && (IsWord(s_[pos_]) || s_[pos_] == '.')) {
            ++pos_;
        }
        const std::string_view word = s_.substr(start, pos_ - start);
        const String written =
            (negative ? "-" : "") + String(hex ? "$" : "") + ShownInMessage(word);
        // A lone '-' or '$' ends up here, since no digits follow it.
        if (word.empty()) {
            Fail(t.line, "bad number '" + written + "'");
        }
        // Any number that fits in 64 bits is read; each property then checks its own range.
        const std::uint64_t limit = negative ? 0x8000000000000000ULL : 0x7FFFFFFFFFFFFFFFULL;
        std::uint64_t value = 0;
        const unsigned base = hex ? 16 : 10;
        for (char d : word) {
            const int digit = std::isdigit(static_cast<unsigned char>(d)) != 0 ? d - '0'
                              : hex && std::isxdigit(static_cast<unsigned char>(d)) != 0
                                  ? std::tolower(static_cast<unsigned char>(d)) - 'a' + 10
                                  : -1;
            // Letters count as digits only after '$', and then only a to f in either case. A dot
            // is never a digit, so fractions are refused.
            if (digit < 0) {
                Fail(t.line, "bad number '" + written + "'");
            }
            // The test is made before multiplying, so value can never overflow. For the last digit
            // of 9223372036854775808, (limit - 8) / 10 is 922337203685477579, less than the
            // 922337203685477580 read so far, and the number is refused. With a minus sign the
            // limit is one higher and the same digits pass.
            if (value > (limit - static_cast<unsigned>(digit)) / base) {
                Fail(t.line, "number too large: '" + written + "'");
            }
            value = value * base + static_cast<unsigned>(digit);
        }
        t.kind = Token::Kind::Integer;
        // The negation is done on the unsigned value, where it wraps by definition: 5 becomes 2^64
        // - 5, which converts to -5. Negating as signed would overflow for the lowest 64-bit
        // number.
        t.integer =
            negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
        t.text = written;
        return t;
    }

    void Append(Token& t, unsigned cp) const {
        AppendUtf8(t.text, cp);
        // Checked after each character, so the text passes the limit by a few bytes at most before
        // the failure.
        if (t.text.size() > MaxString) {
            Fail(t.line, "a string longer than " + std::to_string(MaxString) + " bytes");
        }
    }

    // 'it''s' and #233 pieces written next to each other make one string.
    [[gnu::noinline]] Token Text(Token t) {
        t.kind = Token::Kind::String;
        // Each turn reads one piece, quoted or #, and stops at the first character that starts
        // neither. 'r'#233'alis' is therefore three pieces and one token; a blank between pieces
        // would end the string.
        while (pos_ < s_.size() && (s_[pos_] == '\'' || s_[pos_] == '#')) {
            if (s_[pos_] == '#') {
                ++pos_;
                unsigned cp = 0;
                int digits = 0;
                // At most eight digits are taken, so cp is at most 99999999 and cannot overflow
                // before its range is checked.
                while (pos_ < s_.size() &&
                       std::isdigit(static_cast<unsigned char>(s_[pos_])) != 0 && digits < 8) {
                    cp = cp * 10 + static_cast<unsigned>(s_[pos_++] - '0');
                    ++digits;
                }
                // A code of the code page (up to 255), or a character of Unicode that is not
                // one half of a pair.
                if (digits == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                    Fail(line_, "bad character code #" + std::to_string(cp) + " in a string");
                }
                // Codes below 256 go through the code page and the rest are Unicode already: #128
                // and #8364 both give the character 0x20AC.
                Append(t, cp < 0x100 ? FromCodePage(cp) : cp);
                continue;
            }
            ++pos_;
            for (;;) {
                if (pos_ >= s_.size() || s_[pos_] == '\n') {
                    Fail(t.line, "unterminated string '" + ShownInMessage(t.text) + "'");
                }
                if (s_[pos_] == '\'') {
                    // Two quotes in a row stand for one quote and the string goes on, so 'it''s'
                    // reads as it's. The next character must be looked at before the quote is
                    // taken as the end.
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                        Append(t, '\'');
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                // Text as it is when it is UTF-8; a byte that is not, a byte of the code page.
                const std::size_t n = Utf8Length(s_, pos_);
                if (n == 0) {
                    Append(t, FromCodePage(static_cast<unsigned char>(s_[pos_])));
                    ++pos_;
                } else {
                    t.text.append(s_.substr(pos_, n));
                    pos_ += n;
                    if (t.text.size() > MaxString) {
                        Fail(t.line,
                             "a string longer than " + std::to_string(MaxString) + " bytes");
                    }
                }
            }
        }
        return t;
    }

    std::string_view s_;
    const String& desc_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// A reference from a property to another component, kept until the tree is read because the
// component it names may come later in the description. The line is kept so that a failure still
// points to where the reference was written.
struct Fixup {
    int line;
    String name;
    std::function<void(TComponent*)> apply;
};

// Reads the tokens by recursive descent with one token of lookahead. Each reading method starts
// with tok_ on its first token and leaves it on the first token after what it read; a new method
// must keep to this or the next one starts in the wrong place.
class Reader {
public:
    Reader(TForm& form, std::string_view text, const String& description, String className)
        : form_(form), lexer_(text, description), className_(std::move(className)) {
        // Property setters call this through the context to hand in a reference. It captures this,
        // so the Reader must stay where it was constructed.
        ctx_.reference = [this](int line, String name, std::function<void(TComponent*)> apply) {
            fixups_.push_back({line, std::move(name), std::move(apply)});
        };
        Advance();
    }

    void Read() {
        ReadObject(nullptr, 0);
        if (tok_.kind != Token::Kind::End) {
            Fail("unexpected '" + ShownInMessage(tok_.text) + "' after the last end");
        }
        // These run after Loaded has been called on the components, so a Loaded override cannot
        // count on its references being set. The form is looked up apart, since made_ holds only
        // the objects inside it.
        for (const Fixup& f : fixups_) {
            TComponent* target = nullptr;
            if (f.name == form_.Name()) {
                target = &form_;
            } else if (auto it = made_.find(f.name); it != made_.end()) {
                target = it->second;
            }
            if (target == nullptr) {
                lexer_.Fail(f.line, "unknown component '" + ShownInMessage(f.name) + "'");
            }
            try {
                f.apply(target);
            } catch (const EBadValue& e) {
                lexer_.Fail(f.line, String(e.what()) + " ('" + f.name + "')");
            }
        }
        // A window whose code uses a control that its description lacks cannot be made.
        if (const String missing = form_.UnboundMember(); !missing.empty()) {
            lexer_.Fail(lastLine_,
                        "no object for the published member '" + missing + "' of " + className_);
        }
    }

private:
    [[noreturn]] void Fail(const String& message) const { lexer_.Fail(tok_.line, message); }
    void Advance() {
        // Keeps the line of the token being left. Once the End token is reached this is the line
        // of the last end, where Read reports a published member without an object.
        lastLine_ = tok_.line;
        tok_ = lexer_.Next();
    }
    // The kind is compared too, so a quoted 'end' is a string and never closes an object.
    bool IsWord(const char* w) const { return tok_.kind == Token::Kind::Ident && tok_.text == w; }
    [[nodiscard]] String Found() const {
        return tok_.kind == Token::Kind::End ? String(" at the end")
                                             : ", not '" + ShownInMessage(tok_.text) + "'";
    }
    void Expect(const char* symbol) {
        if (tok_.kind != Token::Kind::Symbol || tok_.text != symbol) {
            Fail(String("'") + symbol + "' expected" + Found());
        }
        Advance();
    }
    String ExpectIdent(const char* what) {
        if (tok_.kind != Token::Kind::Ident) {
            Fail(String(what) + " expected" + Found());
        }
        // The text can be moved out because Advance replaces tok_ straight away.
        String word = std::move(tok_.text);
        Advance();
        return word;
    }

    void ReadObject(TComponent* parent, int depth) {
        if (!IsWord("object")) {
            Fail("'object' expected" + Found());
        }
        if (depth >= MaxDepth) {
            Fail("objects nested deeper than " + std::to_string(MaxDepth) + " levels");
        }
        Advance();
        // The lines of the name and of the class are kept apart, since by the time a check fails
        // tok_ has moved on and Fail would report a later place.
        const int line = tok_.line;
        const String name = ExpectIdent("a name");
        Expect(":");
        const int classLine = tok_.line;
        const String className = ExpectIdent("a class name");
        TComponent* component = nullptr;
        if (parent == nullptr) {
            if (className != className_) {
                lexer_.Fail(classLine,
                            "the window is a " + className_ + ", not '" + className + "'");
            }
            component = &form_;
            form_.SetName(name);
            // The window is described under its own class name, but its properties and events are
            // looked up in the registry entry of TForm.
            form_.SetClass(FindClass("TForm"));
        } else {
            const ClassInfo* info = FindClass(className);
            if (info == nullptr) {
                lexer_.Fail(classLine, "unknown class '" + className + "'");
            }
            if (!info->create) {
                lexer_.Fail(classLine, "class '" + className + "' cannot be placed");
            }
            // The form's name is taken as well: references look for it first, so an object of the
            // same name could never be reached.
            if (made_.contains(name) || name == form_.Name()) {
                lexer_.Fail(line, "a second component named '" + name + "'");
            }
            // Asked before the object is made, so a description cannot create a component for
            // which the form has no member.
            if (!form_.HasMember(name)) {
                lexer_.Fail(line, "no published member '" + name + "' in " + className_);
            }
            // The unique_ptr deletes the new component if one of the steps below throws; release
            // comes only after it has been both placed and bound.
            std::unique_ptr<TComponent> made(info->create(&form_));
            made->SetName(name);
            made->SetClass(info);
            if (!parent->AdoptChild(made.get())) {
                lexer_.Fail(classLine, "'" + name + "' (" + className + ") cannot be placed in '" +
                                           parent->Name() + "'");
            }
            if (!form_.BindMember(name, made.get())) {
                lexer_.Fail(line, "the published member '" + name + "' is not a " + className);
            }
            component = made.release(); // the form owns it now
            made_.emplace(name, component);
        }
        component->SetLoading(true);
        // Properties must come before the nested objects. Once a nested object has been read,
        // another property is no longer accepted and fails with "'end' expected".
        while (tok_.kind == Token::Kind::Ident && !IsWord("object") && !IsWord("end")) {
            ReadProperty(*component);
        }
        while (IsWord("object")) {
            ReadObject(component, depth + 1);
        }
        if (!IsWord("end")) {
            Fail("'end' expected" + Found());
        }
        Advance();
        // The loading state ends before Loaded is called. Nested objects were read by the
        // recursion above, so their Loaded has already run when their parent's does.
        component->SetLoading(false);
        try {
            component->Loaded();
        } catch (const EBadValue& e) {
            lexer_.Fail(line, String(e.what()) + " ('" + name + "')");
        }
    }

    DfmValue ReadValue() {
        DfmValue v;
        v.line = tok_.line;
        switch (tok_.kind) {
        case Token::Kind::Integer:
            v.kind = DfmValue::Kind::Integer;
            v.integer = tok_.integer;
            v.text = tok_.text;
            Advance();
            return v;
        case Token::Kind::Ident:
            v.kind = DfmValue::Kind::Ident;
            v.text = std::move(tok_.text);
            Advance();
            return v;
        case Token::Kind::String:
            v.kind = DfmValue::Kind::String;
            v.text = std::move(tok_.text);
            Advance();
            // A long string continues on the next line after a '+'.
            while (tok_.kind == Token::Kind::Symbol && tok_.text == "+") {
                Advance();
                if (tok_.kind != Token::Kind::String) {
                    Fail("a string expected after '+'");
                }
                // The size is tested before appending. Both parts are within MaxString already, so
                // the sum cannot overflow.
                if (v.text.size() + tok_.text.size() > MaxString) {
                    Fail("a string longer than " + std::to_string(MaxString) + " bytes");
                }
                v.text += tok_.text;
                Advance();
            }
            return v;
        case Token::Kind::Symbol:
            if (tok_.text == "[") {
                v.kind = DfmValue::Kind::Set;
                Advance();
                // An empty set [] skips the loop. A set that is never closed ends in ExpectIdent,
                // which fails on the End token, so the loop cannot run on past the text.
                while (!(tok_.kind == Token::Kind::Symbol && tok_.text == "]")) {
                    v.set.push_back(ExpectIdent("a set element"));
                    if (tok_.kind == Token::Kind::Symbol && tok_.text == ",") {
                        Advance();
                    } else if (!(tok_.kind == Token::Kind::Symbol && tok_.text == "]")) {
                        Fail("',' or ']' expected" + Found());
                    }
                }
                Advance();
                return v;
            }
            Fail("a value expected" + Found());
        case Token::Kind::End:
            Fail("a value expected at the end");
        }
        Fail("a value expected");
    }

    void ReadProperty(TComponent& component) {
        const int line = tok_.line;
        const String property = ExpectIdent("a property");
        Expect("=");
        const DfmValue value = ReadValue();
        const ClassInfo* info = component.Class();
        // Events are looked up before properties, so a name registered as both is taken as an
        // event.
        if (const EventSetter* event = info->FindEvent(property); event != nullptr) {
            if (value.kind != DfmValue::Kind::Ident) {
                lexer_.Fail(value.line, "a handler name expected for " + property + ", not " +
                                            ShownInMessage(value.Describe()));
            }
            const std::any* handler = form_.FindHandler(value.text);
            if (handler == nullptr) {
                lexer_.Fail(value.line, "unknown handler '" + value.text + "'");
            }
            // The handler is held in a std::any, and the event's setter answers false when it
            // cannot take it, which is reported here as a handler that does not fit.
            if (!(*event)(component, *handler)) {
                lexer_.Fail(value.line,
                            "the handler '" + value.text + "' does not fit " + property);
            }
            // Recorded only once the handler has been accepted.
            component.SetBinding(property, value.text);
            return;
        }
        const PropertySetter* setter = info->FindProperty(property);
        if (setter == nullptr) {
            lexer_.Fail(line, "unknown property '" + property + "' of " + info->name);
        }
        try {
            (*setter)(component, value, ctx_);
        } catch (const EBadValue& e) {
            // A setter knows nothing of positions and throws EBadValue with the bare reason; the
            // line and the property are added here. The line is the value's, which differs from
            // the property's when the value is written on the next line.
            lexer_.Fail(value.line, String(e.what()) + " for '" + property + "'");
        }
    }

    TForm& form_;
    Lexer lexer_;
    String className_;
    Token tok_;
    int lastLine_ = 1;
    DfmContext ctx_;
    std::vector<Fixup> fixups_;
    // Components by name, to find duplicates and resolve references. The pointers do not own: the
    // form does.
    std::map<String, TComponent*, std::less<>> made_;
};

} // namespace

// The form is changed as the text is read and nothing is undone on failure, so after an exception
// it keeps the properties and objects set up to that point. The Reader lives only for this call,
// within the lifetime of the text and description it refers to.
void ReadDescription(TForm& form, const String& text, const String& description,
                     const String& className) {
    Reader reader(form, text, description, className);
    reader.Read();
}

} // namespace vcl
