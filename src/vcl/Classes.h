// The layer's object model: components with an owner, a name and a Tag, properties, item lists,
// and the class registry through which form descriptions create controls by class name.
#pragma once

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vcl {

// The layer's text type. Every text of the game is UTF-8.
using String = std::string;

// The exception family of the layer: what the application object shows in a message box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const String& message) : std::runtime_error(message) {}
    [[nodiscard]] String Message() const { return what(); }
};

// A form description that cannot be read; the message names the description, line and word.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// A property in the manner of the original class library: reads and writes go through the
// owning object's getter and setter, so `Image3->Top = Image3->Top + 2` moves the control.
template <class T> class Property {
public:
    Property(std::function<T()> read, std::function<void(T)> write)
        : read_(std::move(read)), write_(std::move(write)) {}
    Property(const Property&) = delete;
    Property(Property&&) = delete;
    ~Property() = default;

    operator T() const { return read_(); }
    T operator()() const { return read_(); }
    Property& operator=(const T& value) {
        write_(value);
        return *this;
    }
    Property& operator=(const Property& other) {
        write_(other.read_());
        return *this;
    }
    Property& operator=(Property&&) = delete;
    Property& operator+=(const T& value) { return *this = read_() + value; }
    Property& operator-=(const T& value) { return *this = read_() - value; }

private:
    std::function<T()> read_;
    std::function<void(T)> write_;
};

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    TObject(TObject&&) = delete;
    TObject& operator=(TObject&&) = delete;
    virtual ~TObject() = default;
};

struct ClassInfo;

// A component is owned by another, which frees it; it has a name and a free integer Tag.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    TComponent(TComponent&&) = delete;
    TComponent& operator=(TComponent&&) = delete;

    [[nodiscard]] TComponent* Owner() const { return owner_; }
    [[nodiscard]] const String& Name() const { return name_; }
    void SetName(const String& name) { name_ = name; }
    Property<int> Tag{[this] { return tag_; }, [this](int t) { tag_ = t; }};

    [[nodiscard]] int ComponentCount() const { return static_cast<int>(components_.size()); }
    [[nodiscard]] TComponent* Components(int i) const {
        return components_.at(static_cast<std::size_t>(i));
    }
    [[nodiscard]] TComponent* FindComponent(std::string_view name) const;
    // Frees every owned component, newest first.
    void DestroyComponents();

    // The registered class this object was created as ("TLabel"...), or null.
    [[nodiscard]] const ClassInfo* Classe() const { return classe_; }
    void SetClasse(const ClassInfo* classe) { classe_ = classe; }

    // The handler that a description bound to one of this component's events ("OnClick" ->
    // "Image1Click"), as the form designer lists it; empty when none is bound.
    [[nodiscard]] String Binding(std::string_view event) const;
    void SetBinding(const String& event, const String& handler) { bindings_[event] = handler; }

    // True while the description reader sets this component's properties.
    [[nodiscard]] bool Loading() const { return loading_; }
    void SetLoading(bool loading) { loading_ = loading; }
    // Called by the description reader once every property of this component is read.
    virtual void Loaded() {}
    // Takes a component that a description nests inside this one (a control inside a window,
    // an item inside a menu); false when this kind cannot hold that kind.
    virtual bool AdoptChild(TComponent* /*child*/) { return false; }

private:
    void Insert(TComponent* c) { components_.push_back(c); }
    void Remove(TComponent* c);

    TComponent* owner_;
    String name_;
    int tag_ = 0;
    std::vector<TComponent*> components_;
    const ClassInfo* classe_ = nullptr;
    bool loading_ = false;
    std::map<String, String, std::less<>> bindings_;
};

// File names to and from the layer's UTF-8 text, on every platform.
std::filesystem::path Utf8Path(std::string_view utf8);
String PathUtf8(const std::filesystem::path& path);

// The length of the well-formed UTF-8 character at s[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view s, std::size_t i);
// A word as an error message shows it: what is text stays as it is, a byte that is not text
// shows its value (#0 for a control character, $FF for a byte that starts no character), and a
// long word is cut.
String ShownInMessage(std::string_view word);

// The list of texts of a list box (its Items).
class TStrings {
public:
    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;
    TStrings(TStrings&&) = delete;
    TStrings& operator=(TStrings&&) = delete;
    virtual ~TStrings() = default;

    virtual int Add(const String& s) = 0;
    virtual void Clear() = 0;
    [[nodiscard]] virtual int GetCount() const = 0;
    [[nodiscard]] virtual const String& Get(int index) const = 0;

    Property<int> Count{[this] { return GetCount(); }, [](int /*unused*/) {}};

    // Items->Strings[i], as the original writes it; out of range throws.
    class Indexeur {
    public:
        explicit Indexeur(const TStrings& s) : s_(s) {}
        const String& operator[](int i) const { return s_.Get(i); }

    private:
        const TStrings& s_;
    };
    Indexeur Strings{*this};
};

// ---- values read from a form description ----

struct DfmValue {
    enum class Kind { Integer, String, Ident, Set };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    String text; // the string, the identifier, or the number as written
    std::vector<String> set;
    int line = 0;

    // Conversions that throw a plain message; the reader adds the description and the line.
    [[nodiscard]] int Int() const;
    // An integer within [low, high]; anything else names the range.
    [[nodiscard]] int IntIn(int low, int high) const;
    [[nodiscard]] bool Bool() const;
    [[nodiscard]] const String& Str() const;
    [[nodiscard]] const String& Ident() const;
    [[nodiscard]] const std::vector<String>& Set() const;
    // An identifier out of a fixed table, e.g. bsToolWindow.
    [[nodiscard]] int Enum(std::initializer_list<std::pair<std::string_view, int>> table) const;
    [[nodiscard]] String Describe() const; // how the value was written, for messages
};

// Raised by a property setter for a value it cannot take.
class EBadValue : public Exception {
public:
    using Exception::Exception;
};

// What the reader passes to setters that name another component of the description.
struct DfmContext {
    // Runs once the whole description is read (references to controls declared later).
    std::function<void(int line, String name, std::function<void(TComponent*)>)> reference;
};

using PropertySetter = std::function<void(TComponent&, const DfmValue&, DfmContext&)>;
// Binds an event to a published handler; false when the handler's signature does not fit.
using EventSetter = std::function<bool(TComponent&, const std::any& handler)>;

// A class that form descriptions can create by name, with the properties and events it takes.
struct ClassInfo {
    String name;
    const ClassInfo* parent = nullptr;
    std::function<TComponent*(TComponent* owner)> create; // null for abstract classes
    std::map<String, PropertySetter, std::less<>> properties;
    std::map<String, EventSetter, std::less<>> events;

    [[nodiscard]] const PropertySetter* FindProperty(std::string_view p) const;
    [[nodiscard]] const EventSetter* FindEvent(std::string_view e) const;
    [[nodiscard]] bool InheritsFrom(std::string_view ancestor) const;
};

// The registry of classes, filled with the layer's controls on first use.
const ClassInfo* FindClass(std::string_view name);
ClassInfo& RegisterClassInfo(const String& name, const String& parent);

// Registers a creatable class; the typed helpers below fill its properties and events.
template <class T> class ClassBuilder {
public:
    ClassBuilder(const String& name, const String& parent, bool creatable = true)
        : info_(RegisterClassInfo(name, parent)) {
        if constexpr (!std::is_abstract_v<T>) {
            if (creatable) {
                info_.create = [](TComponent* owner) -> TComponent* { return new T(owner); };
            }
        }
    }
    ClassBuilder& Prop(const String& name, std::function<void(T&, const DfmValue&)> set) {
        info_.properties[name] = [set = std::move(set)](TComponent& c, const DfmValue& v,
                                                        DfmContext& /*ctx*/) {
            set(static_cast<T&>(c), v);
        };
        return *this;
    }
    ClassBuilder& PropCtx(const String& name,
                          std::function<void(T&, const DfmValue&, DfmContext&)> set) {
        info_.properties[name] = [set = std::move(set)](TComponent& c, const DfmValue& v,
                                                        DfmContext& ctx) {
            set(static_cast<T&>(c), v, ctx);
        };
        return *this;
    }
    // An event whose handler type is E (a std::function); a handler of another signature
    // does not bind.
    template <class E> ClassBuilder& Event(const String& name, E T::*field) {
        info_.events[name] = [field](TComponent& c, const std::any& h) {
            const E* handler = std::any_cast<E>(&h);
            if (handler == nullptr) {
                return false;
            }
            static_cast<T&>(c).*field = *handler;
            return true;
        };
        return *this;
    }
    [[nodiscard]] ClassInfo& Info() const { return info_; }

private:
    ClassInfo& info_;
};

// The component palette: page name -> classes registered on it.
void RegisterComponents(const String& page, std::initializer_list<const ClassInfo*> classes);
[[nodiscard]] std::vector<const ClassInfo*> PaletteClasses(std::string_view page);

} // namespace vcl
