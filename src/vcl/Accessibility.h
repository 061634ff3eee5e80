// What a screen reader finds in the game's windows and what it is told of their changes, decided
// once for every back end. Each back end hands this model to its platform's accessibility (AT-SPI
// through Qt on Linux, Microsoft Active Accessibility on Windows) and makes no decision of its
// own: roles, names, states, actions, places, the order of children, and where the screen
// reader's focus goes after a command all come from here.
//
// The model is a view of the windows and their controls: it makes no object of its own, so a
// game that nobody listens to keeps nothing for it. An element is a window, one of its
// controls, or a row of a list; it stands for its control as long as the control is placed in
// its window.
//
// How a change reaches the player's ears. Several changes in one command are told once the
// command is over, and only the one that tells most: what the command announced (a new game,
// with its emptied history and its selectors' colours), else an emptied history, else the newest
// row or the row the keys moved to, else the one selector whose colour changed. The screen
// reader's focus moves there (without the keyboard focus, which stays where it is), so that it
// speaks it; the other controls renamed are told renamed, and a control renamed while the focus
// is already on it is only told renamed: one press, one announcement.
#pragma once

#include "Backend.h"
#include "Forms.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vcl::access {

// The window an element is in, or null.
[[nodiscard]] TForm* FormOf(const Element& e);

// Whether the element stands for something of its window: its control is placed there, its row
// is one of the list's. An element kept beyond the command that made it (a back end's object for
// a screen reader) is checked against the window it was found in, which looks at the control only
// once it knows it is still there.
[[nodiscard]] bool Valid(const Element& e);
[[nodiscard]] bool Valid(const TForm& form, const Element& e);

[[nodiscard]] Role RoleOf(const Element& e);
[[nodiscard]] String NameOf(const Element& e);
[[nodiscard]] String DescriptionOf(const Element& e);
[[nodiscard]] States StatesOf(const Element& e);
[[nodiscard]] Action DefaultActionOf(const Element& e);
// The action's name, in the program's language, for platforms that speak it ("Appuyer").
[[nodiscard]] String ActionName(Action action);
// Runs the element's default action from the message loop, once the screen reader's call has
// returned (a command may show a message box, whose loop must not hold the reader waiting);
// false when it has none or its window takes no input.
bool DoDefaultAction(const Element& e);

// The element's place in its window's client area, in that area's pixels (the design's put on
// the screen's scale, see TForm::Scale).
[[nodiscard]] TRect BoundsOf(const Element& e);
[[nodiscard]] Element ParentOf(const Element& e);
// In the order a player meets them: a window's controls in the order they are made (a later one
// over an earlier one), a list's rows from the first.
[[nodiscard]] std::vector<Element> ChildrenOf(const Element& e);
[[nodiscard]] int IndexOf(const Element& child);
// The child of `within` at a point of the window's client area, in its pixels (windowed
// controls above the others, then the one made last), or an empty element.
[[nodiscard]] Element ChildAt(const Element& within, int x, int y);
// The element the screen reader's focus is on in a window: where the last command sent it, or
// the windowed control that took the keyboard focus since.
[[nodiscard]] Element FocusOf(const TForm& form);

// Whether a control means something to a screen reader.
[[nodiscard]] bool Exposed(const TControl& c);

// ---- told by the layer ----

// A control's name changed.
void NameChanged(TControl& control);
// A control is to say `text` once the command is over (TControl::Announce).
void Announced(TControl& control, const String& text);
// A list's rows: one added, all about to go, all gone, the current one moved by the keys or a
// press.
void RowAdded(TListBox& list, int index);
void RowsRemoving(TListBox& list);
void RowsCleared(TListBox& list);
void CurrentRowMoved(TListBox& list, int index);
// A control took the keyboard focus (a windowed one, or a link): the screen reader's focus is
// there now, unless the keys only came back to where they were.
void FocusReceived(TControl& control);
// The window is active again after a modal window or a message box above it: the screen reader
// is told where its focus is.
void FocusReturned(TForm& form);
// A window was shown modally.
void WindowOpened(TForm& form);

// What a screen reader asks of a form's window, answered from this model.
class FormReader final : public backend::ReaderHost {
public:
    explicit FormReader(TForm& form) : form_(form) {}
    ~FormReader() = default;
    FormReader(const FormReader&) = delete;
    FormReader& operator=(const FormReader&) = delete;
    FormReader(FormReader&&) = delete;
    FormReader& operator=(FormReader&&) = delete;

    [[nodiscard]] Element Root() const override;
    [[nodiscard]] bool Valid(const Element& e) const override;
    [[nodiscard]] Role RoleOf(const Element& e) const override;
    [[nodiscard]] String NameOf(const Element& e) const override;
    [[nodiscard]] String DescriptionOf(const Element& e) const override;
    [[nodiscard]] States StatesOf(const Element& e) const override;
    [[nodiscard]] Action DefaultActionOf(const Element& e) const override;
    [[nodiscard]] String ActionName(Action action) const override;
    [[nodiscard]] TRect BoundsOf(const Element& e) const override;
    [[nodiscard]] Element ParentOf(const Element& e) const override;
    [[nodiscard]] std::vector<Element> ChildrenOf(const Element& e) const override;
    [[nodiscard]] int IndexOf(const Element& child) const override;
    [[nodiscard]] Element ChildAt(const Element& within, int x, int y) const override;
    [[nodiscard]] Element Focus() const override;
    [[nodiscard]] backend::ControlPeer* PeerOf(const Element& e) const override;
    bool DoDefaultAction(const Element& e) override;

private:
    TForm& form_;
};
[[nodiscard]] std::unique_ptr<FormReader> MakeReader(TForm& form);

} // namespace vcl::access
