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
// are resolved once the tree is read. Any fault names the description, the line and the word.
#include "Forms.h"

#include <cctype>
#include <optional>

namespace vcl {

namespace {

struct Token {
    enum class Kind { End, Ident, Integer, String, Symbol };
    Kind kind = Kind::End;
    String text;
    std::int64_t integer = 0;
    int line = 1;
};

// #nnn in a string is a character of the Windows code page the descriptions were written in.
void AppendCodePoint(String& out, unsigned cp) {
    static const unsigned short cp1252[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    if (cp >= 0x80 && cp < 0xA0) {
        cp = cp1252[cp - 0x80]; // NOLINT(cppcoreguidelines-pro-bounds-constant-array-index)
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

class Lexer {
public:
    Lexer(const String& text, const String& description) : s_(text), desc_(description) {}

    [[noreturn]] void Fail(int line, const String& message) const {
        throw EReadError(desc_ + "(" + std::to_string(line) + "): " + message);
    }

    Token Next() {
        SkipBlanks();
        Token t;
        t.line = line_;
        if (pos_ >= s_.size()) {
            return t;
        }
        const char c = s_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_') {
            t.kind = Token::Kind::Ident;
            while (pos_ < s_.size() &&
                   (IsWord(s_[pos_]) ||
                    (s_[pos_] == '.' && pos_ + 1 < s_.size() && IsWord(s_[pos_ + 1])))) {
                t.text += s_[pos_++];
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
        Fail(line_, "unexpected character '" + String(1, c) + "'");
    }

private:
    static bool IsWord(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    }

    void SkipBlanks() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_])) != 0) {
            if (s_[pos_] == '\n') {
                ++line_;
            }
            ++pos_;
        }
    }

    Token Number(Token t) {
        String word;
        bool negative = false;
        if (s_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        const bool hex = pos_ < s_.size() && s_[pos_] == '$';
        if (hex) {
            ++pos_;
        }
        while (pos_ < s_.size() && (IsWord(s_[pos_]) || s_[pos_] == '.')) {
            word += s_[pos_++];
        }
        const String written = (negative ? "-" : "") + String(hex ? "$" : "") + word;
        if (word.empty() || word.size() > 16) {
            Fail(t.line, "bad number '" + written + "'");
        }
        std::int64_t value = 0;
        for (char d : word) {
            const int digit = std::isdigit(static_cast<unsigned char>(d)) != 0 ? d - '0'
                              : hex && std::isxdigit(static_cast<unsigned char>(d)) != 0
                                  ? std::tolower(static_cast<unsigned char>(d)) - 'a' + 10
                                  : -1;
            if (digit < 0) {
                Fail(t.line, "bad number '" + written + "'");
            }
            value = value * (hex ? 16 : 10) + digit;
        }
        t.kind = Token::Kind::Integer;
        t.integer = negative ? -value : value;
        t.text = written;
        return t;
    }

    // 'it''s' and #233 pieces written next to each other make one string.
    Token Text(Token t) {
        t.kind = Token::Kind::String;
        while (pos_ < s_.size() && (s_[pos_] == '\'' || s_[pos_] == '#')) {
            if (s_[pos_] == '#') {
                ++pos_;
                unsigned cp = 0;
                int digits = 0;
                while (pos_ < s_.size() &&
                       std::isdigit(static_cast<unsigned char>(s_[pos_])) != 0 && digits < 7) {
                    cp = cp * 10 + static_cast<unsigned>(s_[pos_++] - '0');
                    ++digits;
                }
                if (digits == 0 || cp > 0x10FFFF) {
                    Fail(line_, "bad character code in a string");
                }
                AppendCodePoint(t.text, cp);
                continue;
            }
            ++pos_;
            for (;;) {
                if (pos_ >= s_.size() || s_[pos_] == '\n') {
                    Fail(t.line, "unterminated string '" + t.text + "'");
                }
                if (s_[pos_] == '\'') {
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                        t.text += '\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                t.text += s_[pos_++];
            }
        }
        return t;
    }

    const String& s_;
    const String& desc_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

struct Fixup {
    int line;
    String name;
    std::function<void(TComponent*)> apply;
};

class Reader {
public:
    Reader(TForm& form, const String& text, const String& description, String className)
        : form_(form), lexer_(text, description), className_(std::move(className)) {
        ctx_.reference = [this](int line, String name, std::function<void(TComponent*)> apply) {
            fixups_.push_back({line, std::move(name), std::move(apply)});
        };
        Advance();
    }

    void Read() {
        ReadObject(nullptr);
        if (tok_.kind != Token::Kind::End) {
            Fail("unexpected '" + tok_.text + "' after the last end");
        }
        for (const Fixup& f : fixups_) {
            TComponent* target = f.name == form_.Name() ? static_cast<TComponent*>(&form_)
                                                        : form_.FindComponent(f.name);
            if (target == nullptr) {
                lexer_.Fail(f.line, "unknown component '" + f.name + "'");
            }
            try {
                f.apply(target);
            } catch (const EBadValue& e) {
                lexer_.Fail(f.line, String(e.what()) + " ('" + f.name + "')");
            }
        }
    }

private:
    [[noreturn]] void Fail(const String& message) const { lexer_.Fail(tok_.line, message); }
    void Advance() { tok_ = lexer_.Next(); }
    bool IsWord(const char* w) const { return tok_.kind == Token::Kind::Ident && tok_.text == w; }
    void Expect(const char* symbol) {
        if (tok_.kind != Token::Kind::Symbol || tok_.text != symbol) {
            Fail(String("'") + symbol + "' expected" +
                 (tok_.kind == Token::Kind::End ? " at the end" : ", not '" + tok_.text + "'"));
        }
        Advance();
    }
    String ExpectIdent(const char* what) {
        if (tok_.kind != Token::Kind::Ident) {
            Fail(String(what) + " expected" +
                 (tok_.kind == Token::Kind::End ? " at the end" : ", not '" + tok_.text + "'"));
        }
        String word = tok_.text;
        Advance();
        return word;
    }

    void ReadObject(TComponent* parent) {
        if (!IsWord("object")) {
            Fail(tok_.kind == Token::Kind::End ? String("'object' expected at the end")
                                               : "'object' expected, not '" + tok_.text + "'");
        }
        Advance();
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
            form_.SetClasse(FindClass("TForm"));
        } else {
            const ClassInfo* info = FindClass(className);
            if (info == nullptr) {
                lexer_.Fail(classLine, "unknown class '" + className + "'");
            }
            if (!info->create) {
                lexer_.Fail(classLine, "class '" + className + "' cannot be placed");
            }
            if (form_.FindComponent(name) != nullptr) {
                lexer_.Fail(line, "a second component named '" + name + "'");
            }
            component = info->create(&form_);
            component->SetName(name);
            component->SetClasse(info);
            if (!parent->AdoptChild(component)) {
                delete component; // NOLINT(cppcoreguidelines-owning-memory)
                lexer_.Fail(classLine, "'" + name + "' (" + className + ") cannot be placed in '" +
                                           parent->Name() + "'");
            }
            if (!form_.HasMember(name)) {
                lexer_.Fail(line, "no published member '" + name + "' in " + className_);
            }
            if (!form_.BindMember(name, component)) {
                lexer_.Fail(line, "the published member '" + name + "' is not a " + className);
            }
        }
        component->SetLoading(true);
        while (tok_.kind == Token::Kind::Ident && !IsWord("object") && !IsWord("end")) {
            ReadProperty(*component);
        }
        while (IsWord("object")) {
            ReadObject(component);
        }
        if (!IsWord("end")) {
            Fail(tok_.kind == Token::Kind::End ? String("'end' expected at the end")
                                               : "'end' expected, not '" + tok_.text + "'");
        }
        Advance();
        component->SetLoading(false);
        component->Loaded();
    }

    DfmValue ReadValue() {
        DfmValue v;
        v.line = tok_.line;
        switch (tok_.kind) {
        case Token::Kind::Integer:
            v.kind = DfmValue::Kind::Integer;
            v.integer = tok_.integer;
            Advance();
            return v;
        case Token::Kind::Ident:
            v.kind = DfmValue::Kind::Ident;
            v.text = tok_.text;
            Advance();
            return v;
        case Token::Kind::String:
            v.kind = DfmValue::Kind::String;
            v.text = tok_.text;
            Advance();
            // A long string continues on the next line after a '+'.
            while (tok_.kind == Token::Kind::Symbol && tok_.text == "+") {
                Advance();
                if (tok_.kind != Token::Kind::String) {
                    Fail("a string expected after '+'");
                }
                v.text += tok_.text;
                Advance();
            }
            return v;
        case Token::Kind::Symbol:
            if (tok_.text == "[") {
                v.kind = DfmValue::Kind::Set;
                Advance();
                while (!(tok_.kind == Token::Kind::Symbol && tok_.text == "]")) {
                    v.set.push_back(ExpectIdent("a set element"));
                    if (tok_.kind == Token::Kind::Symbol && tok_.text == ",") {
                        Advance();
                    } else if (!(tok_.kind == Token::Kind::Symbol && tok_.text == "]")) {
                        Fail("',' or ']' expected, not '" + tok_.text + "'");
                    }
                }
                Advance();
                return v;
            }
            Fail("a value expected, not '" + tok_.text + "'");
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
        const ClassInfo* info = component.Classe();
        if (const EventSetter* event = info->FindEvent(property); event != nullptr) {
            if (value.kind != DfmValue::Kind::Ident) {
                lexer_.Fail(value.line, "a handler name expected for " + property + ", not " +
                                            value.Describe());
            }
            const std::any* handler = form_.FindHandler(value.text);
            if (handler == nullptr) {
                lexer_.Fail(value.line, "unknown handler '" + value.text + "'");
            }
            if (!(*event)(component, *handler)) {
                lexer_.Fail(value.line,
                            "the handler '" + value.text + "' does not fit " + property);
            }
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
            lexer_.Fail(value.line, String(e.what()) + " for '" + property + "'");
        }
    }

    TForm& form_;
    Lexer lexer_;
    String className_;
    Token tok_;
    DfmContext ctx_;
    std::vector<Fixup> fixups_;
};

} // namespace

void TForm::LoadDescriptionText(const String& text, const String& description,
                                const String& className) {
    Reader reader(*this, text, description, className);
    reader.Read();
}

} // namespace vcl
