// Components and their ownership, description values, and the class registry.
#include "Classes.h"

#include <algorithm>

namespace vcl {

void RegisterStandardClasses(); // Registration.cpp

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_ != nullptr) {
        owner_->Insert(this);
    }
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_ != nullptr) {
        owner_->Remove(this);
    }
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        c->owner_ = nullptr;
        delete c; // owned components die with their owner
    }
}

void TComponent::Remove(TComponent* c) {
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    for (TComponent* c : components_) {
        if (c->Name() == name) {
            return c;
        }
    }
    return nullptr;
}

String TComponent::Binding(std::string_view event) const {
    auto it = bindings_.find(event);
    return it == bindings_.end() ? String() : it->second;
}

// ---- file names ----

std::filesystem::path Utf8Path(std::string_view utf8) {
    return {std::u8string(utf8.begin(), utf8.end())};
}

String PathUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// ---- texts in messages ----

namespace {
constexpr std::size_t MaxShown = 60; // bytes of a word quoted in a message
} // namespace

// The length of the well-formed UTF-8 character at s[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    unsigned cp = 0;
    if (b < 0x80) {
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        cp = b & 0x1FU;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        cp = b & 0x0FU;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        cp = b & 0x07U;
    } else {
        return 0;
    }
    if (i + n > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0U) != 0x80U) {
            return 0;
        }
        cp = (cp << 6) | (c & 0x3FU);
    }
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return overlong || surrogate || cp > 0x10FFFF ? 0 : n;
}

// A word as a message shows it: what is text stays as it is, a byte that is not text shows its
// value (#0 for a control character, $FF for a byte that starts no character), and a long word
// is cut.
String ShownInMessage(std::string_view word) {
    String out;
    std::size_t i = 0;
    while (i < word.size() && out.size() < MaxShown) {
        const auto b = static_cast<unsigned char>(word[i]);
        const std::size_t n = Utf8Length(word, i);
        if (b < 0x20 || b == 0x7F) {
            out += "#" + std::to_string(b);
            ++i;
        } else if (n == 0) {
            static const char digits[] = "0123456789ABCDEF";
            out += '$';
            out += digits[b >> 4U];
            out += digits[b & 0x0FU];
            ++i;
        } else {
            out.append(word.substr(i, n));
            i += n;
        }
    }
    if (i < word.size()) {
        out += "...";
    }
    return out;
}

// ---- values ----

String DfmValue::Describe() const {
    switch (kind) {
    case Kind::Integer:
        return text.empty() ? std::to_string(integer) : text;
    case Kind::String:
        return "'" + ShownInMessage(text) + "'";
    case Kind::Ident:
        return ShownInMessage(text);
    case Kind::Set: {
        String s = "[";
        for (std::size_t i = 0; i < set.size() && s.size() < MaxShown; ++i) {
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
    return static_cast<int>(integer);
}

bool DfmValue::Bool() const {
    if (kind == Kind::Ident && (text == "True" || text == "False")) {
        return text == "True";
    }
    throw EBadValue("True or False is expected, not " + Describe());
}

const String& DfmValue::Str() const {
    if (kind != Kind::String) {
        throw EBadValue("a string is expected, not " + Describe());
    }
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
    const String& name = Ident();
    for (const auto& [ident, value] : table) {
        if (ident == name) {
            return value;
        }
    }
    throw EBadValue("unknown value " + name);
}

// ---- registry ----

namespace {
struct Registry {
    std::map<String, std::unique_ptr<ClassInfo>, std::less<>> classes;
    std::map<String, std::vector<const ClassInfo*>, std::less<>> palette;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void EnsureStandardClasses() {
    static const bool done = [] {
        RegisterStandardClasses();
        return true;
    }();
    (void)done;
}
} // namespace

const PropertySetter* ClassInfo::FindProperty(std::string_view p) const {
    for (const ClassInfo* c = this; c != nullptr; c = c->parent) {
        auto it = c->properties.find(p);
        if (it != c->properties.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

const EventSetter* ClassInfo::FindEvent(std::string_view e) const {
    for (const ClassInfo* c = this; c != nullptr; c = c->parent) {
        auto it = c->events.find(e);
        if (it != c->events.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

bool ClassInfo::InheritsFrom(std::string_view ancestor) const {
    for (const ClassInfo* c = this; c != nullptr; c = c->parent) {
        if (c->name == ancestor) {
            return true;
        }
    }
    return false;
}

ClassInfo& RegisterClassInfo(const String& name, const String& parent) {
    Registry& r = TheRegistry();
    auto& slot = r.classes[name];
    if (!slot) {
        slot = std::make_unique<ClassInfo>();
        slot->name = name;
    }
    if (!parent.empty()) {
        auto it = r.classes.find(parent);
        if (it == r.classes.end()) {
            throw Exception("class " + name + " derives from the unregistered class " + parent);
        }
        slot->parent = it->second.get();
    }
    return *slot;
}

const ClassInfo* FindClass(std::string_view name) {
    EnsureStandardClasses();
    Registry& r = TheRegistry();
    auto it = r.classes.find(name);
    return it == r.classes.end() ? nullptr : it->second.get();
}

void RegisterComponents(const String& page, std::initializer_list<const ClassInfo*> classes) {
    EnsureStandardClasses();
    auto& list = TheRegistry().palette[page];
    for (const ClassInfo* c : classes) {
        if (std::find(list.begin(), list.end(), c) == list.end()) {
            list.push_back(c);
        }
    }
}

std::vector<const ClassInfo*> PaletteClasses(std::string_view page) {
    EnsureStandardClasses();
    auto& palette = TheRegistry().palette;
    auto it = palette.find(page);
    return it == palette.end() ? std::vector<const ClassInfo*>{} : it->second;
}

} // namespace vcl
