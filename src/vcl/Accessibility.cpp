// What a screen reader finds in the windows and is told of their changes (see Accessibility.h).
#include "Accessibility.h"

#include "Application.h"
#include "ExtCtrls.h"

#include <algorithm>

namespace vcl::access {

namespace {

// The window's own control that an element names, if it is one of its controls still (it may
// have gone since), else null.
TControl* ControlIn(const TForm& form, const TControl* control) {
    for (int i = 0; i < form.ControlCount(); ++i) {
        if (form.Controls(i) == control) {
            return form.Controls(i);
        }
    }
    return nullptr;
}

bool IsControlOf(const TForm& form, const TControl* control) {
    return ControlIn(form, control) != nullptr;
}

bool Acts(const TControl& c) {
    return static_cast<bool>(c.OnClick) || static_cast<bool>(c.OnMouseDown);
}

bool Windowless(const TControl& c) {
    return dynamic_cast<const TGraphicControl*>(&c) != nullptr;
}

bool TakesInput(const TForm& form) {
    return form.TakesInput();
}

// The controls a screen reader finds in a window, in the order they were made.
std::vector<TControl*> ExposedControls(const TForm& form) {
    std::vector<TControl*> controls;
    for (int i = 0; i < form.ControlCount(); ++i) {
        if (Exposed(*form.Controls(i))) {
            controls.push_back(form.Controls(i));
        }
    }
    return controls;
}

// In the order a player reads them: line by line from the top, each line from the left. A
// control whose middle lies beside the first of a line, within its height, is on that line: the
// end of a sentence and the link that goes on from it, the selectors and VALIDER.
void InReadingOrder(std::vector<TControl*>& controls) {
    std::stable_sort(controls.begin(), controls.end(),
                     [](const TControl* a, const TControl* b) { return a->Top < b->Top; });
    for (auto line = controls.begin(); line != controls.end();) {
        const int bottom = (*line)->BoundsRect().Bottom;
        auto end = std::find_if(line + 1, controls.end(), [bottom](const TControl* c) {
            return c->Top + c->Height / 2 >= bottom;
        });
        std::stable_sort(line, end,
                         [](const TControl* a, const TControl* b) { return a->Left < b->Left; });
        line = end;
    }
}

// What a dialog says as it opens: its texts, in reading order, as sentences.
String TextsOf(const TForm& form) {
    std::vector<TControl*> controls = ExposedControls(form);
    InReadingOrder(controls);
    String texts;
    for (const TControl* c : controls) {
        const Role role = RoleOf(Element{c});
        const String text = c->AccessibleText();
        if ((role != Role::StaticText && role != Role::Link) || text.empty()) {
            continue;
        }
        if (!texts.empty()) {
            const char last = texts.back();
            texts += last == '.' || last == '!' || last == '?' || last == ')' ? " " : ". ";
        }
        texts += text;
    }
    return texts;
}

bool Active(const TForm& form) {
    return form.WindowPeer().Active();
}

void Tell(TForm& form, Event event, const Element& e) {
    form.WindowPeer().AccessibleEvent(event, e);
}

void TellLater(TForm& form);

} // namespace

TForm* FormOf(const Element& e) {
    if (e.control == nullptr) {
        return nullptr;
    }
    if (const auto* form = dynamic_cast<const TForm*>(e.control); form != nullptr) {
        return const_cast<TForm*>(form);
    }
    return e.control->ParentForm();
}

bool Valid(const TForm& form, const Element& e) {
    if (e.control != &form && !IsControlOf(form, e.control)) {
        return false;
    }
    if (e.IsRow()) {
        const auto* list = dynamic_cast<const TListBox*>(e.control);
        return list != nullptr && e.row < list->Items->Count;
    }
    return true;
}

bool Valid(const Element& e) {
    const TForm* form = FormOf(e);
    return form != nullptr && Valid(*form, e);
}

bool Exposed(const TControl& c) {
    if (!c.Visible()) {
        return false;
    }
    if (!Windowless(c)) {
        return true; // the list, the button: the platform's own controls
    }
    return RoleOf(Element{&c}) != Role::None;
}

Role RoleOf(const Element& e) {
    if (e.control == nullptr) {
        return Role::None;
    }
    if (e.IsRow()) {
        return Role::ListItem;
    }
    const TControl& c = *e.control;
    if (const auto* form = dynamic_cast<const TForm*>(&c); form != nullptr) {
        // A window shown modally is a dialog, as the about window is; so is every window but the
        // main one, which stands beside it without a task bar button of its own: a screen reader
        // keeps the role it first read, which may be before the window showed.
        return form->Modal() || !form->IsMainForm() ? Role::Dialog : Role::Window;
    }
    if (dynamic_cast<const TListBox*>(&c) != nullptr) {
        return Role::List;
    }
    if (dynamic_cast<const TButton*>(&c) != nullptr) {
        return Role::PushButton;
    }
    if (c.IsLink()) {
        return Role::Link;
    }
    if (dynamic_cast<const TLabel*>(&c) != nullptr) {
        return c.AccessibleText().empty() ? Role::None : Role::StaticText;
    }
    if (Acts(c)) {
        return Role::PushButton;
    }
    if (c.AccessibleText().empty()) {
        return Role::None;
    }
    return dynamic_cast<const TImage*>(&c) != nullptr ? Role::Graphic : Role::StaticText;
}

String NameOf(const Element& e) {
    if (!Valid(e)) {
        return {};
    }
    if (e.IsRow()) {
        return static_cast<const TListBox*>(e.control)->ItemSpeech(e.row);
    }
    return e.control->AccessibleText();
}

String DescriptionOf(const Element& e) {
    if (!Valid(e) || e.IsRow()) {
        return {};
    }
    const TForm& form = *FormOf(e);
    const auto& reader = form.ScreenReader();
    if (reader.announced == e.control && reader.focus == e.control && reader.focusRow < 0) {
        return reader.announcement;
    }
    String own = e.control->AccessibleDescription;
    if (own.empty() && e.control == &form && RoleOf(e) == Role::Dialog) {
        return TextsOf(form);
    }
    return own;
}

States StatesOf(const Element& e) {
    States s;
    if (!Valid(e)) {
        s.invisible = true;
        return s;
    }
    TForm& form = *FormOf(e);
    const auto& reader = form.ScreenReader();
    const bool active = Active(form);
    s.unavailable = !TakesInput(form);
    if (e.control == &form) {
        s.invisible = !form.Visible();
        s.modal = form.Modal();
        s.focused = active;
        return s;
    }
    if (e.IsRow()) {
        const auto& list = static_cast<const TListBox&>(*e.control);
        const int top = list.TopIndex;
        s.selectable = true;
        s.focusable = true;
        s.selected = e.row == list.ItemIndex;
        s.invisible = !list.Showing();
        s.offscreen = s.invisible || e.row < top || e.row >= top + list.VisibleRows();
        s.focused = active && reader.focus == &list && reader.focusRow == e.row;
        return s;
    }
    const TControl& c = *e.control;
    s.invisible = !c.Showing();
    s.offscreen = s.invisible;
    // One object has the focus: a windowed control while the screen reader's focus is on it or
    // on one of its rows, not while it is on a selector.
    if (const auto* windowed = dynamic_cast<const TWinControl*>(&c); windowed != nullptr) {
        s.focusable = windowed->TabStop;
        s.focused = active && windowed->Focused() && reader.focus == &c;
        return s;
    }
    if (Acts(c)) {
        s.focusable = true;
        s.focused = active && reader.focus == &c && reader.focusRow < 0;
        s.pressed = form.PressedControl() == &c;
    }
    return s;
}

Action DefaultActionOf(const Element& e) {
    // A window under a modal one, or closed, does nothing for a screen reader.
    if (!Valid(e) || e.IsRow() || !TakesInput(*FormOf(e))) {
        return Action::None;
    }
    const TControl& c = *e.control;
    if (dynamic_cast<const TButton*>(&c) != nullptr || (Windowless(c) && Acts(c))) {
        return Action::Press;
    }
    return Action::None;
}

String ActionName(Action action) {
    if (action != Action::Press) {
        return {};
    }
    // The word the program's language has for it.
    const String language = Application != nullptr ? Application->VersionInfo("Language") : "";
    return language == "1036" ? "Appuyer" : "Press";
}

bool DoDefaultAction(const Element& e) {
    TForm* form = FormOf(e);
    if (DefaultActionOf(e) != Action::Press || form == nullptr || !TakesInput(*form)) {
        return false;
    }
    const TControl* named = e.control;
    Application->Post([form, named] {
        // Gone since, or a modal window or a message box came up meanwhile: nothing waits to
        // run after it.
        if (!Application->HasForm(form)) {
            return;
        }
        TControl* control = ControlIn(*form, named);
        if (control == nullptr || !TakesInput(*form)) {
            return;
        }
        if (!Windowless(*control)) {
            control->Click();
            return;
        }
        // What a click does: a press and a release at the control's middle.
        const int x = control->Width / 2;
        const int y = control->Height / 2;
        control->MouseDown(mbLeft, 0, x, y);
        if (IsControlOf(*form, control)) {
            control->MouseUp(mbLeft, 0, x, y);
        }
    });
    return true;
}

TRect BoundsOf(const Element& e) {
    if (!Valid(e)) {
        return {};
    }
    const TForm& form = *FormOf(e);
    if (e.control == &form) {
        return form.Scale()(TRect{0, 0, form.ClientWidth, form.ClientHeight});
    }
    const TRect bounds = e.control->BoundsRect();
    if (!e.IsRow()) {
        return form.Scale()(bounds);
    }
    const auto& list = static_cast<const TListBox&>(*e.control);
    const TRect area = list.RowArea();
    return form.Scale()(
        list.ItemRect(e.row).Offset(bounds.Left + area.Left, bounds.Top + area.Top));
}

Element ParentOf(const Element& e) {
    if (e.IsRow()) {
        return Element{e.control};
    }
    TForm* form = FormOf(e);
    return form == nullptr || form == e.control ? Element{} : Element{form};
}

std::vector<Element> ChildrenOf(const Element& e) {
    std::vector<Element> children;
    if (!Valid(e) || e.IsRow()) {
        return children;
    }
    if (const auto* form = dynamic_cast<const TForm*>(e.control); form != nullptr) {
        std::vector<TControl*> controls = ExposedControls(*form);
        InReadingOrder(controls);
        for (TControl* c : controls) {
            children.push_back(Element{c});
        }
        return children;
    }
    if (const auto* list = dynamic_cast<const TListBox*>(e.control); list != nullptr) {
        const int count = list->Items->Count;
        children.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            children.push_back(Element{list, i});
        }
    }
    return children;
}

int IndexOf(const Element& child) {
    if (!Valid(child)) {
        return -1;
    }
    if (child.IsRow()) {
        return child.row;
    }
    const std::vector<Element> siblings = ChildrenOf(ParentOf(child));
    const auto it = std::find(siblings.begin(), siblings.end(), child);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

Element ChildAt(const Element& within, int x, int y) {
    Element top;
    bool topWindowed = false;
    std::vector<Element> children = ChildrenOf(within);
    if (const auto* form = dynamic_cast<const TForm*>(within.control);
        form != nullptr && !within.IsRow() && Valid(within)) {
        // In the order they were made: the one made last is on top.
        children.clear();
        for (TControl* c : ExposedControls(*form)) {
            children.push_back(Element{c});
        }
    }
    for (const Element& child : children) {
        if (!BoundsOf(child).Contains(x, y)) {
            continue;
        }
        const bool windowed = !child.IsRow() && !Windowless(*child.control);
        if (top.Empty() || windowed || !topWindowed) {
            top = child;
            topWindowed = topWindowed || windowed;
        }
    }
    return top;
}

Element FocusOf(const TForm& form) {
    const auto& reader = form.ScreenReader();
    const Element focus{reader.focus, reader.focusRow};
    return Valid(form, focus) ? focus : Element{};
}

// ---- what the layer tells the model ----

namespace {

// The windowed control that has the window's keys, or null.
const TControl* KeysOf(const TForm& form) {
    const TControl* c = form.FocusedControl();
    return dynamic_cast<const TWinControl*>(c) != nullptr ? c : nullptr;
}

// The screen reader's focus goes to what the command under way changed most, once it is over;
// the others renamed are told renamed. One press is one announcement: a control the focus goes
// to is not also told renamed, and one that has the focus already is only told renamed.
void Decide(TForm& form) {
    auto& reader = form.ScreenReader();
    reader.posted = false;
    std::vector<TControl*> renamed;
    renamed.swap(reader.renamed);
    TListBox* cleared = std::exchange(reader.cleared, nullptr);
    TListBox* rowList = std::exchange(reader.rowList, nullptr);
    const int row = std::exchange(reader.row, -1);
    TControl* announce = std::exchange(reader.announce, nullptr);
    String announcement = std::move(reader.announceText);
    reader.announceText.clear();
    const bool returned = std::exchange(reader.returned, false);
    std::sort(renamed.begin(), renamed.end());
    renamed.erase(std::unique(renamed.begin(), renamed.end()), renamed.end());
    const Element was = FocusOf(form);
    Element focus;
    if (announce != nullptr && IsControlOf(form, announce) && Exposed(*announce)) {
        focus = Element{announce};
    } else if (cleared != nullptr && IsControlOf(form, cleared)) {
        focus = Element{cleared};
    } else if (rowList != nullptr && Valid(form, Element{rowList, row})) {
        focus = Element{rowList, row};
    } else if (renamed.size() == 1 && IsControlOf(form, renamed.front()) &&
               Windowless(*renamed.front()) && Exposed(*renamed.front()) &&
               Acts(*renamed.front()) && was != Element{renamed.front()}) {
        focus = Element{renamed.front()};
    }
    const bool moved = !focus.Empty();
    if (!moved && returned) {
        // Where it stays; what was said of it there was said once.
        focus = was;
        reader.announced = nullptr;
        reader.announcement.clear();
    }
    // The focus moves first, so that what is renamed beside it is no longer the focus.
    if (moved) {
        reader.focus = focus.control;
        reader.focusRow = focus.row;
        reader.keys = KeysOf(form);
        reader.announced = focus.control == announce ? announce : nullptr;
        reader.announcement = reader.announced != nullptr ? std::move(announcement) : String();
    }
    for (TControl* c : renamed) {
        if (IsControlOf(form, c) && Exposed(*c) && Element{c} != focus) {
            Tell(form, Event::NameChanged, Element{c});
        }
    }
    if (!focus.Empty()) {
        Tell(form, Event::Focus, focus);
    }
}

void TellLater(TForm& form) {
    auto& reader = form.ScreenReader();
    if (reader.posted || Application == nullptr) {
        return;
    }
    reader.posted = true;
    // The window may go before the loop turns: the call looks for it among the application's.
    Application->Post([&form] {
        if (Application->HasForm(&form)) {
            Decide(form);
        }
    });
}

} // namespace

void NameChanged(TControl& control) {
    TForm* form = control.ParentForm();
    // A window not shown yet, or no longer, has had no name read that could be out of date.
    if (form == nullptr || !form->Visible) {
        return;
    }
    if (form == &control) {
        Tell(*form, Event::NameChanged, Element{&control});
        return;
    }
    if (!Exposed(control)) {
        return;
    }
    form->ScreenReader().renamed.push_back(&control);
    TellLater(*form);
}

void Announced(TControl& control, const String& text) {
    if (TForm* form = control.ParentForm(); form != nullptr && form != &control) {
        auto& reader = form->ScreenReader();
        reader.announce = &control;
        reader.announceText = text;
        TellLater(*form);
    }
}

void RowAdded(TListBox& list, int index) {
    if (TForm* form = list.ParentForm(); form != nullptr) {
        Tell(*form, Event::ChildAdded, Element{&list, index});
        CurrentRowMoved(list, index);
    }
}

void RowsRemoving(TListBox& list) {
    if (TForm* form = list.ParentForm(); form != nullptr && list.Items->Count > 0) {
        Tell(*form, Event::ChildrenRemoving, Element{&list});
    }
}

void RowsCleared(TListBox& list) {
    TForm* form = list.ParentForm();
    if (form == nullptr) {
        return;
    }
    auto& reader = form->ScreenReader();
    if (reader.focus == &list) {
        reader.focusRow = -1;
    }
    Tell(*form, Event::ChildrenCleared, Element{&list});
    reader.cleared = &list;
    TellLater(*form);
}

void CurrentRowMoved(TListBox& list, int index) {
    if (TForm* form = list.ParentForm(); form != nullptr) {
        auto& reader = form->ScreenReader();
        reader.rowList = &list;
        reader.row = index;
        TellLater(*form);
    }
}

void FocusReceived(TControl& control) {
    TForm* form = control.ParentForm();
    if (form == nullptr) {
        return;
    }
    auto& reader = form->ScreenReader();
    // The keys back to the control they were with when the screen reader's focus went on from
    // it (the window active again): the focus stays where the player left it.
    if (&control == reader.keys && reader.focus != nullptr &&
        Valid(*form, Element{reader.focus, reader.focusRow})) {
        // The platform may have told of the control itself as it took the keys: the screen
        // reader hears again where its focus is, unless that is the control.
        if (Element{reader.focus, reader.focusRow} != Element{&control}) {
            reader.returned = true;
            TellLater(*form);
        }
        return;
    }
    reader.focus = &control;
    reader.focusRow = -1;
    reader.keys = dynamic_cast<TWinControl*>(&control) != nullptr ? &control : nullptr;
    reader.announced = nullptr;
    reader.announcement.clear();
    if (dynamic_cast<TWinControl*>(&control) == nullptr) {
        // A windowed control's platform tells of its focus itself; a link's is told here.
        Tell(*form, Event::Focus, Element{&control});
    }
}

void FocusReturned(TForm& form) {
    // Once the command under way is over, and again whenever the keys come back later.
    form.ScreenReader().returned = true;
    TellLater(form);
}

void WindowOpened(TForm& form) {
    Tell(form, Event::WindowOpened, Element{&form});
}

// ---- what a screen reader asks of a window ----

std::unique_ptr<FormReader> MakeReader(TForm& form) {
    return std::make_unique<FormReader>(form);
}

Element FormReader::Root() const {
    return Element{&form_};
}
bool FormReader::Valid(const Element& e) const {
    return access::Valid(form_, e);
}
Role FormReader::RoleOf(const Element& e) const {
    return Valid(e) ? access::RoleOf(e) : Role::None;
}
String FormReader::NameOf(const Element& e) const {
    return Valid(e) ? access::NameOf(e) : String();
}
String FormReader::DescriptionOf(const Element& e) const {
    return Valid(e) ? access::DescriptionOf(e) : String();
}
States FormReader::StatesOf(const Element& e) const {
    if (!Valid(e)) {
        States gone;
        gone.invisible = true;
        return gone;
    }
    return access::StatesOf(e);
}
Action FormReader::DefaultActionOf(const Element& e) const {
    return Valid(e) ? access::DefaultActionOf(e) : Action::None;
}
String FormReader::ActionName(Action action) const {
    return access::ActionName(action);
}
TRect FormReader::BoundsOf(const Element& e) const {
    return Valid(e) ? access::BoundsOf(e) : TRect{};
}
Element FormReader::ParentOf(const Element& e) const {
    return Valid(e) ? access::ParentOf(e) : Element{};
}
std::vector<Element> FormReader::ChildrenOf(const Element& e) const {
    return Valid(e) ? access::ChildrenOf(e) : std::vector<Element>{};
}
int FormReader::IndexOf(const Element& child) const {
    return Valid(child) ? access::IndexOf(child) : -1;
}
Element FormReader::ChildAt(const Element& within, int x, int y) const {
    return Valid(within) ? access::ChildAt(within, x, y) : Element{};
}
Element FormReader::Focus() const {
    return FocusOf(form_);
}
backend::ControlPeer* FormReader::PeerOf(const Element& e) const {
    if (!Valid(e) || e.IsRow() || e.control == &form_) {
        return nullptr;
    }
    const auto* windowed = dynamic_cast<const TWinControl*>(e.control);
    return windowed != nullptr ? windowed->Peer() : nullptr;
}
bool FormReader::DoDefaultAction(const Element& e) {
    return Valid(e) && access::DoDefaultAction(e);
}

} // namespace vcl::access
