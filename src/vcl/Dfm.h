// The values the description reader finds in a stored window description, as the property
// setters of the registered classes receive them (the reader itself is Dfm.cpp).
#pragma once

#include "Classes.h"

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace vcl {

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

class TForm;
// Reads a window's description given as text into the window: its controls made by class name
// and bound to its published members, their properties set, their events bound to its published
// handlers. `description` names it in error messages; the root object's class must be
// `className`. A description that cannot be read raises EReadError naming its line.
void ReadDescription(TForm& form, const String& text, const String& description,
                     const String& className);

using PropertySetter = std::function<void(TComponent&, const DfmValue&, DfmContext&)>;
// Binds an event to a published handler; false when the handler's signature does not fit.
using EventSetter = std::function<bool(TComponent&, const std::any& handler)>;

} // namespace vcl
