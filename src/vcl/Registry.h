// The registry of classes through which form descriptions create controls by class name, with
// the properties and events each class takes, and the component palette.
#pragma once

#include "Dfm.h"
#include "Graphics.h"

#include <any>
#include <functional>
#include <map>
#include <memory>

namespace vcl {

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

// What a form description writes for a colour (clBtnFace, 8454143) and for a set of font
// styles ([fsBold, fsItalic]); a value they cannot take raises EBadValue.
TColor ColorValue(const DfmValue& v);
TFontStyles FontStyleValue(const DfmValue& v);

// The description properties of a font that `font` finds in a component, under a prefix:
// "Font.Name", "Font.Height"... for a control's own font.
template <class T>
void FontProperties(ClassBuilder<T>& b, const String& prefix, TFont* (*font)(T&)) {
    b.Prop(prefix + ".Name", [font](T& c, const DfmValue& v) { font(c)->Name = v.Str(); })
        .Prop(prefix + ".Height",
              [font](T& c, const DfmValue& v) {
                  font(c)->Height = v.IntIn(-TFont::MaxHeight, TFont::MaxHeight);
              })
        .Prop(prefix + ".Size",
              [font](T& c, const DfmValue& v) {
                  font(c)->Size = v.IntIn(-TFont::MaxHeight * 3 / 4, TFont::MaxHeight * 3 / 4);
              })
        .Prop(prefix + ".Style",
              [font](T& c, const DfmValue& v) { font(c)->Style = FontStyleValue(v); })
        .Prop(prefix + ".Color",
              [font](T& c, const DfmValue& v) { font(c)->Color = ColorValue(v); })
        .Prop(prefix + ".Charset", [font](T& c, const DfmValue& v) {
            font(c)->Charset = v.kind == DfmValue::Kind::Integer
                                   ? v.IntIn(0, 255)
                                   : v.Enum({{"ANSI_CHARSET", ANSI_CHARSET},
                                             {"DEFAULT_CHARSET", DEFAULT_CHARSET}});
        });
}

} // namespace vcl
