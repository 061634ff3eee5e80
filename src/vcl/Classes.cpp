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
        delete c; // NOLINT(cppcoreguidelines-owning-memory): owned components die with the owner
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

// ---- values ----

String DfmValue::Describe() const {
    switch (kind) {
    case Kind::Integer:
        return std::to_string(integer);
    case Kind::String:
        return "'" + text + "'";
    case Kind::Ident:
        return text;
    case Kind::Set: {
        String s = "[";
        for (std::size_t i = 0; i < set.size(); ++i) {
            s += (i > 0 ? ", " : "") + set[i];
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
