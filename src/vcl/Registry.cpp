// The registry of classes, the layer's own classes as form descriptions know them (names,
// properties and events), and the values of colours and font styles they take.
#include "Registry.h"

#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

namespace vcl {

// Keeps one process-wide table of class descriptions and answers lookups in it by name. Each
// ClassInfo points to its parent, so a property, event or ancestor is sought by climbing from the
// class upwards, and a class lists just what it adds or replaces. The first call that looks up a
// class or touches the palette enters the standard classes; RegisterClassInfo does not start that,
// since it is the step that fills the table. A parent must be entered before the classes derived
// from it. The setters entered here turn a parsed DfmValue into a typed assignment on the
// component.
void RegisterStandardClasses();

// ---- registry ----

namespace {
// Owns the class descriptions; the palette, the parent links and the builders merely point into
// it.
struct Registry {
    // Held through unique_ptr, so a ClassInfo keeps its address while others are added. Parent
    // pointers, palette lists and the reference inside ClassBuilder depend on that. The
    // transparent std::less<> lets a string_view be looked up without making a String.
    std::map<String, std::unique_ptr<ClassInfo>, std::less<>> classes;
    // Page name to classes, in the order they were registered; the pointers do not own.
    std::map<String, std::vector<const ClassInfo*>, std::less<>> palette;
};

// Built on the first call rather than as a global, so a registration run from another file's
// static initialiser still finds a constructed table.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Fills in the standard classes once, however many lookups follow. The static's initialiser does
// the work, so concurrent first calls wait for it, and if it throws the next call tries again.
// Nothing that RegisterStandardClasses calls may come back here: entering a static's initialiser
// again while it runs is undefined behaviour.
void EnsureStandardClasses() {
    static const bool done = [] {
        RegisterStandardClasses();
        return true;
    }();
    (void)done;
}
} // namespace

// The nearest class wins: a property entered on a derived class hides its ancestor's. "Left" on a
// TLabel is missed in TLabel and TGraphicControl, then found in TControl. Null means that no class
// in the chain has it.
const PropertySetter* ClassInfo::FindProperty(std::string_view p) const {
    for (const ClassInfo* c = this; c != nullptr; c = c->parent) {
        auto it = c->properties.find(p);
        if (it != c->properties.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

// The same climb as FindProperty, over the events. Names of properties and events live in separate
// maps, so one name may be used in both.
const EventSetter* ClassInfo::FindEvent(std::string_view e) const {
    for (const ClassInfo* c = this; c != nullptr; c = c->parent) {
        auto it = c->events.find(e);
        if (it != c->events.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

// A class counts as inheriting from itself. For TLabel, "TLabel" and "TControl" give true,
// "TWinControl" false, as it is on another branch.
bool ClassInfo::InheritsFrom(std::string_view ancestor) const {
    for (const ClassInfo* c = this; c != nullptr; c = c->parent) {
        if (c->name == ancestor) {
            return true;
        }
    }
    return false;
}

// Finds or creates the entry. Registering a name again returns the same object with its properties
// and events kept, so further builder calls add to it or replace setters one by one. An empty
// parent leaves the present link as it is.
ClassInfo& RegisterClassInfo(const String& name, const String& parent) {
    Registry& r = TheRegistry();
    auto& slot = r.classes[name];
    if (!slot) {
        slot = std::make_unique<ClassInfo>();
        slot->name = name;
    }
    if (!parent.empty()) {
        // Searched with find, not [], so that an unknown parent is reported instead of being
        // created as an empty class.
        auto it = r.classes.find(parent);
        if (it == r.classes.end()) {
            throw Exception("class " + name + " derives from the unregistered class " + parent);
        }
        slot->parent = it->second.get();
    }
    return *slot;
}

// Null for an unknown name. A class that is found may still have an empty `create`, which the
// caller must test before making an object.
const ClassInfo* FindClass(std::string_view name) {
    EnsureStandardClasses();
    Registry& r = TheRegistry();
    auto it = r.classes.find(name);
    return it == r.classes.end() ? nullptr : it->second.get();
}

// Adds to the page, creating it if new. A class already on it is skipped and keeps its place, so
// repeating a registration changes nothing.
void RegisterComponents(const String& page, std::initializer_list<const ClassInfo*> classes) {
    EnsureStandardClasses();
    auto& list = TheRegistry().palette[page];
    for (const ClassInfo* c : classes) {
        if (std::find(list.begin(), list.end(), c) == list.end()) {
            list.push_back(c);
        }
    }
}

// Returns a copy of the list, which later registrations do not alter; the ClassInfo objects
// pointed to remain the registry's. An unknown page gives an empty list and is not created.
std::vector<const ClassInfo*> PaletteClasses(std::string_view page) {
    EnsureStandardClasses();
    auto& palette = TheRegistry().palette;
    auto it = palette.find(page);
    return it == palette.end() ? std::vector<const ClassInfo*>{} : it->second;
}

TColor ColorValue(const DfmValue& v) {
    if (v.kind == DfmValue::Kind::Integer) {
        // A colour is 32 bits, written signed or not.
        if (v.integer < INT32_MIN || v.integer > static_cast<std::int64_t>(UINT32_MAX)) {
            throw EBadValue("colour out of range: " + v.Describe());
        }
        // Converting to unsigned first folds both spellings onto the same bits: -2147483633 and
        // 2147483663 both become 0x8000000F.
        return static_cast<TColor>(static_cast<std::uint32_t>(v.integer));
    }
    TColor c = clBlack;
    if (!IdentToColor(v.Ident(), c)) {
        throw EBadValue("unknown colour " + v.Describe());
    }
    return c;
}

// Combines the named styles into one bit mask: [fsBold, fsItalic] gives fsBold | fsItalic. An
// empty set gives 0, and a repeated name sets the same bit again. One unknown name rejects the
// whole set.
TFontStyles FontStyleValue(const DfmValue& v) {
    static constexpr std::pair<std::string_view, TFontStyle> styles[] = {
        {"fsBold", fsBold},
        {"fsItalic", fsItalic},
        {"fsUnderline", fsUnderline},
        {"fsStrikeOut", fsStrikeOut}};
    TFontStyles s = 0;
    for (const String& e : v.Set()) {
        const auto* style = std::find_if(std::begin(styles), std::end(styles),
                                         [&e](const auto& entry) { return entry.first == e; });
        if (style == std::end(styles)) {
            throw EBadValue("unknown font style " + ShownInMessage(e));
        }
        s |= style->second;
    }
    return s;
}

namespace {

// Loads into the picture object the component already has. When loading fails that picture keeps
// its former content, because LoadFromResource replaces nothing until it has succeeded.
void LoadPicture(TPicture& picture, const DfmValue& v) {
    if (!picture.LoadFromResource(v.Str())) {
        throw EBadValue("no picture '" + v.text + "' in the program");
    }
}

} // namespace

// Goes from base to derived, as RegisterClassInfo throws on a parent not yet entered. The parent
// named must also be a real C++ base: inherited setters reach the component through a static_cast
// to the class they were written for, with no check at run time.
void RegisterStandardClasses() {
    // The root, hence the empty parent name. The `false` leaves `create` empty, so descriptions
    // can inherit from the class but not make one.
    ClassBuilder<TComponent>("TComponent", "", false)
        .Prop("Tag", [](TComponent& c, const DfmValue& v) { c.Tag = v.Int(); });

    // Being constexpr, it can be read by the setters below without a capture.
    constexpr int MaxCoordinate = TControl::MaxCoordinate;

    // Named, unlike the other builders, because FontProperties takes the builder by non-const
    // reference and a temporary would not bind.
    ClassBuilder<TControl> control("TControl", "TComponent", false);
    control
        .Prop("Left", [](TControl& c,
                         const DfmValue& v) { c.Left = v.IntIn(-MaxCoordinate, MaxCoordinate); })
        .Prop("Top", [](TControl& c,
                        const DfmValue& v) { c.Top = v.IntIn(-MaxCoordinate, MaxCoordinate); })
        .Prop("Width", [](TControl& c, const DfmValue& v) { c.Width = v.IntIn(0, MaxCoordinate); })
        .Prop("Height",
              [](TControl& c, const DfmValue& v) { c.Height = v.IntIn(0, MaxCoordinate); })
        .Prop("AccessibleName", [](TControl& c, const DfmValue& v) { c.AccessibleName = v.Str(); })
        .Prop("Hint", [](TControl& c, const DfmValue& v) { c.Hint = v.Str(); })
        .Prop("ShowHint", [](TControl& c, const DfmValue& v) { c.ShowHint = v.Bool(); })
        .Prop("ParentShowHint", [](TControl& c, const DfmValue& v) { c.ParentShowHint = v.Bool(); })
        .Prop("Visible", [](TControl& c, const DfmValue& v) { c.Visible = v.Bool(); })
        .Prop("Color", [](TControl& c, const DfmValue& v) { c.Color = ColorValue(v); })
        .Prop("ParentColor", [](TControl& c, const DfmValue& v) { c.ParentColor = v.Bool(); })
        .Prop("ParentFont",
              [](TControl& c, const DfmValue& v) {
                  c.ParentFont = v.Bool();
                  // ParentChanged follows only when the value is true; turning ParentFont off ends
                  // with the assignment.
                  if (v.Bool()) {
                      c.ParentChanged();
                  }
              })
        .Prop("Cursor",
              [](TControl& c, const DfmValue& v) {
                  // Written either as a number, taken as it stands, or as one of the names listed.
                  c.Cursor = v.kind == DfmValue::Kind::Integer
                                 ? v.Int()
                                 : v.Enum({{"crDefault", crDefault},
                                           {"crArrow", crArrow},
                                           {"crHandPoint", crHandPoint}});
              })
        .Event("OnClick", &TControl::OnClick)
        .Event("OnDblClick", &TControl::OnDblClick)
        .Event("OnMouseDown", &TControl::OnMouseDown);
    // The template argument is spelled out because T cannot be deduced from a lambda; with it
    // given, the lambda converts to the function pointer wanted. Entered on TControl, the "Font."
    // properties reach every class below it.
    FontProperties<TControl>(control, "Font", [](TControl& c) { return c.Font; });

    // Adds no property of its own, but must be entered: TLabel, TImage, TShape and TBevel name it
    // as parent and reach TControl's properties through it.
    ClassBuilder<TGraphicControl>("TGraphicControl", "TControl", false);
    ClassBuilder<TWinControl>("TWinControl", "TControl", false)
        .Prop("TabOrder", [](TWinControl& c, const DfmValue& v) { c.TabOrder = v.Int(); })
        .Prop("TabStop", [](TWinControl& c, const DfmValue& v) { c.TabStop = v.Bool(); });

    ClassBuilder<TLabel>("TLabel", "TGraphicControl")
        .Prop("Caption", [](TLabel& c, const DfmValue& v) { c.Caption = v.Str(); })
        .Prop("WordWrap", [](TLabel& c, const DfmValue& v) { c.WordWrap = v.Bool(); })
        .Prop("Transparent", [](TLabel& c, const DfmValue& v) { c.Transparent = v.Bool(); })
        .Prop("AutoSize", [](TLabel& c, const DfmValue& v) { c.AutoSize = v.Bool(); })
        .Prop("ShowAccelChar", [](TLabel& c, const DfmValue& v) { c.ShowAccelChar = v.Bool(); });

    // "Picture.Data" is one plain key, dot included; no separate lookup of "Picture" takes place.
    // The same goes for "Brush.Color" and "Pen.Width" below.
    ClassBuilder<TImage>("TImage", "TGraphicControl")
        .Prop("Picture.Data",
              [](TImage& c, const DfmValue& v) {
                  LoadPicture(*c.Picture, v);
                  // The picture was filled in place, without an assignment to the control, so the
                  // control has to be told. It must come after the load, and is not reached if
                  // that throws.
                  c.PictureChanged();
              })
        .Prop("Transparent", [](TImage& c, const DfmValue& v) { c.Transparent = v.Bool(); })
        .Prop("AutoSize", [](TImage& c, const DfmValue& v) { c.AutoSize = v.Bool(); });

    ClassBuilder<TShape>("TShape", "TGraphicControl")
        .Prop("Shape",
              [](TShape& c, const DfmValue& v) {
                  c.Shape = static_cast<TShapeType>(v.Enum({{"stRectangle", stRectangle},
                                                            {"stSquare", stSquare},
                                                            {"stRoundRect", stRoundRect},
                                                            {"stRoundSquare", stRoundSquare},
                                                            {"stEllipse", stEllipse},
                                                            {"stCircle", stCircle}}));
              })
        .Prop("Brush.Color", [](TShape& c, const DfmValue& v) { c.Brush->Color = ColorValue(v); })
        .Prop("Brush.Style",
              [](TShape& c, const DfmValue& v) {
                  c.Brush->Style = static_cast<TBrushStyle>(
                      v.Enum({{"bsSolid", bsSolid}, {"bsClear", bsClear}}));
              })
        .Prop("Pen.Color", [](TShape& c, const DfmValue& v) { c.Pen->Color = ColorValue(v); })
        .Prop("Pen.Width",
              [](TShape& c, const DfmValue& v) { c.Pen->Width = v.IntIn(0, TPen::MaxWidth); })
        .Prop("Pen.Style", [](TShape& c, const DfmValue& v) {
            c.Pen->Style =
                static_cast<TPenStyle>(v.Enum({{"psSolid", psSolid}, {"psClear", psClear}}));
        });

    ClassBuilder<TBevel>("TBevel", "TGraphicControl")
        .Prop("Shape",
              [](TBevel& c, const DfmValue& v) {
                  c.Shape = static_cast<TBevelShape>(v.Enum({{"bsBox", bsBox},
                                                             {"bsFrame", bsFrame},
                                                             {"bsTopLine", bsTopLine},
                                                             {"bsBottomLine", bsBottomLine},
                                                             {"bsLeftLine", bsLeftLine},
                                                             {"bsRightLine", bsRightLine}}));
              })
        .Prop("Style", [](TBevel& c, const DfmValue& v) {
            c.Style = static_cast<TBevelStyle>(
                v.Enum({{"bsLowered", bsLowered}, {"bsRaised", bsRaised}}));
        });

    ClassBuilder<TListBox>("TListBox", "TWinControl")
        .Prop("Style",
              [](TListBox& c, const DfmValue& v) {
                  c.Style = static_cast<TListBoxStyle>(
                      v.Enum({{"lbStandard", lbStandard},
                              {"lbOwnerDrawFixed", lbOwnerDrawFixed},
                              {"lbOwnerDrawVariable", lbOwnerDrawVariable}}));
              })
        .Prop("ItemHeight",
              [](TListBox& c, const DfmValue& v) { c.ItemHeight = v.IntIn(1, MaxCoordinate); })
        // A list of rows of their own heights is never cut to whole rows, and its one current row
        // is its selection: settings of the description that change nothing here.
        .Prop("IntegralHeight", [](TListBox& /*c*/, const DfmValue& v) { (void)v.Bool(); })
        .Prop("ExtendedSelect", [](TListBox& /*c*/, const DfmValue& v) { (void)v.Bool(); })
        .Event("OnDrawItem", &TListBox::OnDrawItem);

    ClassBuilder<TButton>("TButton", "TWinControl")
        .Prop("Caption", [](TButton& c, const DfmValue& v) { c.Caption = v.Str(); })
        .Prop("ModalResult", [](TButton& c, const DfmValue& v) {
            c.ModalResult =
                v.kind == DfmValue::Kind::Integer
                    ? v.Int()
                    : v.Enum({{"mrNone", mrNone}, {"mrOk", mrOk}, {"mrCancel", mrCancel}});
        });

    // Descends from TComponent, not TControl, so it needs its own Caption and OnClick entries: the
    // climb from here never meets TControl's.
    ClassBuilder<TMenuItem>("TMenuItem", "TComponent")
        .Prop("Caption", [](TMenuItem& c, const DfmValue& v) { c.Caption = v.Str(); })
        .Event("OnClick", &TMenuItem::OnClick);

    // A menu's place in the form designer is kept in the description but means nothing here.
    ClassBuilder<TMainMenu>("TMainMenu", "TComponent")
        .Prop("Left", [](TMainMenu& /*c*/, const DfmValue& v) { (void)v.Int(); })
        .Prop("Top", [](TMainMenu& /*c*/, const DfmValue& v) { (void)v.Int(); });

    // Not creatable under its own name; classes registered with TForm as parent inherit these
    // properties.
    ClassBuilder<TForm>("TForm", "TWinControl", false)
        .Prop("Caption", [](TForm& c, const DfmValue& v) { c.Caption = v.Str(); })
        .Prop("ClientWidth",
              [](TForm& c, const DfmValue& v) { c.ClientWidth = v.IntIn(0, MaxCoordinate); })
        .Prop("ClientHeight",
              [](TForm& c, const DfmValue& v) { c.ClientHeight = v.IntIn(0, MaxCoordinate); })
        .Prop("KeyPreview", [](TForm& c, const DfmValue& v) { c.KeyPreview = v.Bool(); })
        .Prop("BorderStyle",
              [](TForm& c, const DfmValue& v) {
                  c.BorderStyle =
                      static_cast<TFormBorderStyle>(v.Enum({{"bsNone", bsNone},
                                                            {"bsSingle", bsSingle},
                                                            {"bsSizeable", bsSizeable},
                                                            {"bsDialog", bsDialog},
                                                            {"bsToolWindow", bsToolWindow},
                                                            {"bsSizeToolWin", bsSizeToolWin}}));
              })
        .Prop("BorderIcons",
              [](TForm& c, const DfmValue& v) {
                  // Gathered in a local mask and assigned once after the loop, so the form never
                  // holds a half-built set. An empty set gives 0, no icons.
                  TBorderIcons icons = 0;
                  for (const String& e : v.Set()) {
                      // Each element is wrapped as an identifier value of its own, so that Enum
                      // can translate it as it does for single names.
                      DfmValue one;
                      one.kind = DfmValue::Kind::Ident;
                      one.text = e;
                      icons |= static_cast<TBorderIcons>(one.Enum({{"biSystemMenu", biSystemMenu},
                                                                   {"biMinimize", biMinimize},
                                                                   {"biMaximize", biMaximize},
                                                                   {"biHelp", biHelp}}));
                  }
                  c.BorderIcons = icons;
              })
        .Prop("Position",
              [](TForm& c, const DfmValue& v) {
                  c.Position =
                      static_cast<TPosition>(v.Enum({{"poDesigned", poDesigned},
                                                     {"poDefault", poDefault},
                                                     {"poScreenCenter", poScreenCenter},
                                                     {"poDesktopCenter", poDesktopCenter},
                                                     {"poMainFormCenter", poMainFormCenter}}));
              })
        .PropCtx("Menu",
                 [](TForm& c, const DfmValue& v, DfmContext& ctx) {
                     // Uses PropCtx because the value names another component, which the setter
                     // cannot look up alone. The assignment is left to the callback, which
                     // receives the component; it holds the form by reference, so the form must
                     // still exist when it runs.
                     ctx.reference(v.line, v.Ident(), [&c](TComponent* target) {
                         auto* menu = dynamic_cast<TMainMenu*>(target);
                         // The cast gives null both for a component of another class and for a
                         // null target, so either one is refused.
                         if (menu == nullptr) {
                             throw EBadValue("not a main menu");
                         }
                         c.Menu = menu;
                     });
                 })
        .Prop("Icon.Data",
              [](TForm& c, const DfmValue& v) {
                  LoadPicture(*c.Icon, v);
                  // As with TImage, the icon is loaded in place and the form is told afterwards.
                  c.IconChanged();
              })
        // The screen the window was designed on, and whether it follows the player's.
        .Prop("PixelsPerInch",
              [](TForm& c, const DfmValue& v) { c.PixelsPerInch = v.IntIn(24, 960); })
        .Prop("Scaled", [](TForm& c, const DfmValue& v) { c.Scaled = v.Bool(); })
        // Settings of the form designer that change nothing here.
        .Prop("TextHeight", [](TForm& /*c*/, const DfmValue& v) { (void)v.Int(); })
        .Prop("OldCreateOrder", [](TForm& /*c*/, const DfmValue& v) { (void)v.Bool(); })
        .Event("OnCreate", &TForm::OnCreate)
        .Event("OnKeyDown", &TForm::OnKeyDown);
}

} // namespace vcl
