// The layer's object model: components with an owner, a name and a Tag, properties, item lists,
// file names and the text helpers every part uses.
#pragma once

#include "Types.h"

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

// A property that can be read and not written, such as the number of a list's items.
template <class T> class ReadOnly {
public:
    explicit ReadOnly(std::function<T()> read) : read_(std::move(read)) {}
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly(ReadOnly&&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;
    ReadOnly& operator=(ReadOnly&&) = delete;
    ~ReadOnly() = default;

    operator T() const { return read_(); }
    T operator()() const { return read_(); }

private:
    std::function<T()> read_;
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
    [[nodiscard]] const ClassInfo* Class() const { return class_; }
    void SetClass(const ClassInfo* info) { class_ = info; }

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
    const ClassInfo* class_ = nullptr;
    bool loading_ = false;
    std::map<String, String, std::less<>> bindings_;
};

// File names to and from the layer's UTF-8 text, on every platform.
std::filesystem::path Utf8Path(std::string_view utf8);
String PathUtf8(const std::filesystem::path& path);
// A path's last name less its last extension, as std::filesystem::path::stem() gives it, read
// from the text alone.
String FileStem(std::string_view path);

// The length of the well-formed UTF-8 character at s[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view s, std::size_t i);
// The value of a key in lines of "Key=Value" (a version block carried as text), or "".
String KeyValue(std::string_view lines, std::string_view key);

// The bytes of a word that an error message quotes, at most.
inline constexpr std::size_t MaxShownInMessage = 60;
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

    ReadOnly<int> Count{[this] { return GetCount(); }};

    // Items->Strings[i], as the original writes it; out of range throws.
    class Indexer {
    public:
        explicit Indexer(const TStrings& s) : s_(s) {}
        const String& operator[](int i) const { return s_.Get(i); }

    private:
        const TStrings& s_;
    };
    Indexer Strings{*this};
};

} // namespace vcl
