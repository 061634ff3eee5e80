// The layer's accessibility model, as each window's reader host answers it, handed to Qt's, which
// AT-SPI serves on Linux: the windows, the windowless controls and the history's rows as Qt's
// accessible interfaces, and the model's events as Qt's. Every role, name, state, place and child
// comes from the model.
//
// Windowless controls have no widget: the surface they are painted on stands for them with
// children of its own, one interface for each control the model exposes, made when first asked
// for and deleted when the control goes or the surface does. Nothing is made while no screen
// reader listens (ScreenReaderListens: the desktop's status, QtReaderStatus.cpp).
//
// What Orca 43 does with what Qt 6.4 sends (found by running Orca on the game under Xvfb and
// reading its debug log), and how it is met here:
// - A renamed control is not heard: Qt sends the object's path in place of the new name with the
//   name-change event, and Orca drops it ("bad content sent to speak()"). Orca speaks what takes
//   the focus, which is why the model moves the screen reader's focus to what changed.
// - Orca ignores a focus event for the object it already has in focus: a selector pressed twice
//   in a row would be heard once. A windowless control that takes the focus is given a new
//   interface (a new object for the screen reader) before its focus event.
#include "QtBackend.h"
#include "QtReaderStatus.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <map>
#include <vector>

namespace vcl::qt {

namespace {

QAccessible::Role ToQtRole(access::Role role) {
    switch (role) {
    case access::Role::Window:
        return QAccessible::Window;
    case access::Role::Dialog:
        return QAccessible::Dialog;
    case access::Role::PushButton:
        return QAccessible::Button;
    case access::Role::Link:
        return QAccessible::Link;
    case access::Role::StaticText:
        return QAccessible::StaticText;
    case access::Role::Graphic:
        return QAccessible::Graphic;
    case access::Role::List:
        return QAccessible::List;
    case access::Role::ListItem:
        return QAccessible::ListItem;
    case access::Role::None:
        break;
    }
    return QAccessible::NoRole;
}

QAccessible::State ToQtState(const access::States& s) {
    QAccessible::State q;
    q.focusable = s.focusable;
    q.focused = s.focused;
    q.pressed = s.pressed;
    q.disabled = s.unavailable;
    q.invisible = s.invisible;
    q.offscreen = s.offscreen;
    q.modal = s.modal;
    q.selectable = s.selectable;
    q.selected = s.selected;
    return q;
}

void Send(QAccessibleInterface* iface, QAccessible::Event type) {
    if (iface != nullptr && QAccessible::isActive()) {
        QAccessibleEvent event(iface, type);
        QAccessible::updateAccessibility(&event);
    }
}

// The reader host of the window a widget lies in, or null once it has no form's window.
backend::ReaderHost* ReaderOf(const QWidget* widget) {
    auto* window = widget != nullptr ? dynamic_cast<FormWindow*>(widget->window()) : nullptr;
    return window != nullptr ? &window->Host().Reader() : nullptr;
}

Surface* SurfaceOf(const QWidget* widget) {
    auto* window = widget != nullptr ? dynamic_cast<FormWindow*>(widget->window()) : nullptr;
    return window != nullptr ? window->surface : nullptr;
}

// A windowless control or a row: an element of the model with no widget of its own, placed
// through the widget it is painted on.
class ElementAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ElementAccessible(QWidget* painted, const access::Element& element)
        : painted_(painted), element_(element) {}
    ~ElementAccessible() override = default;
    ElementAccessible(const ElementAccessible&) = delete;
    ElementAccessible& operator=(const ElementAccessible&) = delete;
    ElementAccessible(ElementAccessible&&) = delete;
    ElementAccessible& operator=(ElementAccessible&&) = delete;

    [[nodiscard]] const access::Element& Element() const { return element_; }

    [[nodiscard]] bool isValid() const override {
        const backend::ReaderHost* reader = Reader();
        return reader != nullptr && reader->Valid(element_);
    }
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override {
        return painted_ != nullptr ? painted_->window()->windowHandle() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override {
        return nullptr;
    }
    [[nodiscard]] QAccessibleInterface* parent() const override {
        return painted_ != nullptr ? QAccessible::queryAccessibleInterface(painted_.data())
                                   : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override {
        return -1;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        const backend::ReaderHost* reader = Reader();
        if (reader == nullptr || !reader->Valid(element_)) {
            return {};
        }
        switch (t) {
        case QAccessible::Name:
            return ToQString(reader->NameOf(element_));
        case QAccessible::Description:
            return ToQString(reader->DescriptionOf(element_));
        default:
            return {};
        }
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    [[nodiscard]] QRect rect() const override {
        const backend::ReaderHost* reader = Reader();
        if (reader == nullptr || !reader->Valid(element_)) {
            return {};
        }
        // The model places it in its window's client area, the surface.
        const TRect b = reader->BoundsOf(element_);
        const QWidget* surface = SurfaceOf(painted_);
        return {surface->mapToGlobal(QPoint(b.Left, b.Top)), QSize(b.Width(), b.Height())};
    }
    [[nodiscard]] QAccessible::Role role() const override {
        const backend::ReaderHost* reader = Reader();
        return reader != nullptr ? ToQtRole(reader->RoleOf(element_)) : QAccessible::NoRole;
    }
    [[nodiscard]] QAccessible::State state() const override {
        const backend::ReaderHost* reader = Reader();
        if (reader == nullptr || !reader->Valid(element_)) {
            QAccessible::State s;
            s.invalid = true;
            return s;
        }
        return ToQtState(reader->StatesOf(element_));
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        const backend::ReaderHost* reader = Reader();
        if (type == QAccessible::ActionInterface && reader != nullptr &&
            reader->DefaultActionOf(element_) == access::Action::Press) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (backend::ReaderHost* reader = Reader(); reader != nullptr && name == pressAction()) {
            reader->DoDefaultAction(element_);
        }
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString& /*name*/) const override {
        return {};
    }

private:
    [[nodiscard]] backend::ReaderHost* Reader() const { return ReaderOf(painted_); }

    QPointer<QWidget> painted_;
    access::Element element_;
};

// The interfaces made for a widget's elements, by element; they go with the widget's.
class InterfaceCache {
public:
    InterfaceCache() = default;
    ~InterfaceCache() { Clear(false); }
    InterfaceCache(const InterfaceCache&) = delete;
    InterfaceCache& operator=(const InterfaceCache&) = delete;
    InterfaceCache(InterfaceCache&&) = delete;
    InterfaceCache& operator=(InterfaceCache&&) = delete;

    QAccessibleInterface* For(QWidget* painted, const access::Element& e) {
        if (auto it = ids_.find(Key(e)); it != ids_.end()) {
            return QAccessible::accessibleInterface(it->second);
        }
        auto* iface = new ElementAccessible(painted, e);
        ids_[Key(e)] = QAccessible::registerAccessibleInterface(iface);
        return iface;
    }
    // A new interface for the element: a new object for the screen reader.
    QAccessibleInterface* Renew(QWidget* painted, const access::Element& e) {
        Drop(e);
        return For(painted, e);
    }
    void Drop(const access::Element& e) {
        if (auto it = ids_.find(Key(e)); it != ids_.end()) {
            QAccessible::deleteAccessibleInterface(it->second);
            ids_.erase(it);
        }
    }
    // The interfaces of elements that no longer are go.
    void DropGone(const backend::ReaderHost& reader) {
        for (auto it = ids_.begin(); it != ids_.end();) {
            const auto* iface =
                static_cast<ElementAccessible*>(QAccessible::accessibleInterface(it->second));
            if (iface == nullptr || !reader.Valid(iface->Element())) {
                QAccessible::deleteAccessibleInterface(it->second);
                it = ids_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Every interface goes; with `tell`, the screen reader hears so first.
    void Clear(bool tell) {
        for (const auto& [key, id] : ids_) {
            if (tell) {
                Send(QAccessible::accessibleInterface(id), QAccessible::ObjectDestroyed);
            }
            QAccessible::deleteAccessibleInterface(id);
        }
        ids_.clear();
    }

private:
    static std::pair<const TControl*, int> Key(const access::Element& e) {
        return {e.control, e.row};
    }
    std::map<std::pair<const TControl*, int>, QAccessible::Id> ids_;
};

// What a form's window holds for a screen reader: the interfaces made for its windowless controls
// and its list's rows, kept beside its surface.
class Interfaces : public QObject {
public:
    explicit Interfaces(Surface* surface) : QObject(surface) { setObjectName(Name()); }
    // Those of the window, or null before any is made. (Found by name: a class without the
    // toolkit's meta-object is not told apart from other children by its type.)
    static Interfaces* Find(Surface* surface) {
        return static_cast<Interfaces*>(
            surface->findChild<QObject*>(Name(), Qt::FindDirectChildrenOnly));
    }
    static Interfaces& Of(Surface* surface) {
        Interfaces* made = Find(surface);
        return made != nullptr ? *made : *new Interfaces(surface);
    }
    InterfaceCache controls;
    InterfaceCache rows;

private:
    static QString Name() { return QStringLiteral("screen reader's interfaces"); }
};

// The widget of an element that has one of its own (a windowed control), else null.
QWidget* WidgetOf(const backend::ReaderHost& reader, const access::Element& e) {
    backend::ControlPeer* peer = reader.PeerOf(e);
    return peer != nullptr ? static_cast<QWidget*>(peer->Handle()) : nullptr;
}

// The interface of an element of a window: the window's own, a windowed control's widget's, or
// one made here for the others.
QAccessibleInterface* InterfaceOf(Surface* surface, const access::Element& e, bool renew = false) {
    const backend::ReaderHost& reader = surface->Host().Reader();
    if (!reader.Valid(e)) {
        return nullptr;
    }
    if (e == reader.Root()) {
        return QAccessible::queryAccessibleInterface(surface->window());
    }
    Interfaces& made = Interfaces::Of(surface);
    if (e.IsRow()) {
        QWidget* list = WidgetOf(reader, access::Element{e.control});
        return renew ? made.rows.Renew(list, e) : made.rows.For(list, e);
    }
    if (QWidget* widget = WidgetOf(reader, e); widget != nullptr) {
        return QAccessible::queryAccessibleInterface(widget);
    }
    return renew ? made.controls.Renew(surface, e) : made.controls.For(surface, e);
}

// ---- the surface: the window's controls, windowless or not ----

class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(Surface* surface)
        : QAccessibleWidget(surface, QAccessible::Client) {}

    [[nodiscard]] Surface* Client() const { return static_cast<Surface*>(widget()); }

    [[nodiscard]] int childCount() const override { return static_cast<int>(Children().size()); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        const auto children = Children();
        return index >= 0 && index < static_cast<int>(children.size())
                   ? InterfaceOf(Client(), children[static_cast<std::size_t>(index)])
                   : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        const auto children = Children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (InterfaceOf(Client(), children[i]) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        const backend::ReaderHost& reader = Client()->Host().Reader();
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        return InterfaceOf(Client(), reader.ChildAt(reader.Root(), p.x(), p.y()));
    }

private:
    [[nodiscard]] std::vector<access::Element> Children() const {
        const backend::ReaderHost& reader = Client()->Host().Reader();
        // Controls that have gone take their interfaces with them.
        if (Interfaces* made = Interfaces::Find(Client())) {
            made->controls.DropGone(reader);
        }
        return reader.ChildrenOf(reader.Root());
    }
};

// The element of the window whose native object is this widget, or an empty one.
access::Element ElementOfWidget(const QWidget* widget) {
    const backend::ReaderHost* reader = ReaderOf(widget);
    if (reader == nullptr) {
        return {};
    }
    for (const access::Element& e : reader->ChildrenOf(reader->Root())) {
        if (WidgetOf(*reader, e) == widget) {
            return e;
        }
    }
    return {};
}

// The states of a windowed control's widget, as the model has them.
QAccessible::State ModelState(const QWidget* widget, QAccessible::State s) {
    const backend::ReaderHost* reader = ReaderOf(widget);
    const access::Element e = ElementOfWidget(widget);
    if (reader == nullptr || e.Empty()) {
        return s;
    }
    const access::States model = reader->StatesOf(e);
    s.focused = model.focused;
    s.disabled = s.disabled || model.unavailable;
    s.invisible = s.invisible || model.invisible;
    return s;
}

// ---- the push button ----

// The about window's button: its name, its states and its action the model's, so that a screen
// reader's press is refused while its window takes no input (a message box above it) or has
// closed, though Qt's own button would press it.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(ButtonWidget* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        const backend::ReaderHost* reader = ReaderOf(widget());
        if (t == QAccessible::Name && reader != nullptr) {
            return ToQString(reader->NameOf(ElementOfWidget(widget())));
        }
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QAccessible::State state() const override {
        return ModelState(widget(), QAccessibleWidget::state());
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) {
            return Presses() ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
        }
        return QAccessibleWidget::interface_cast(type);
    }
    [[nodiscard]] QStringList actionNames() const override {
        return Presses() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if (backend::ReaderHost* reader = ReaderOf(widget());
            reader != nullptr && name == pressAction()) {
            reader->DoDefaultAction(ElementOfWidget(widget()));
        }
    }

private:
    [[nodiscard]] bool Presses() const {
        const backend::ReaderHost* reader = ReaderOf(widget());
        return reader != nullptr &&
               reader->DefaultActionOf(ElementOfWidget(widget())) == access::Action::Press;
    }
};

// ---- the history list and its rows ----

class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(ListBoxWidget* list) : QAccessibleWidget(list, QAccessible::List) {}

    // Focused while the screen reader's focus is on the list or one of its rows, not while it is
    // on a selector; unavailable under a modal window.
    [[nodiscard]] QAccessible::State state() const override {
        return ModelState(widget(), QAccessibleWidget::state());
    }

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const backend::ReaderHost* reader = ReaderOf(widget());
            return reader != nullptr ? ToQString(reader->NameOf(Self())) : QString();
        }
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] int childCount() const override {
        const backend::ReaderHost* reader = ReaderOf(widget());
        return reader != nullptr ? static_cast<int>(reader->ChildrenOf(Self()).size()) : 0;
    }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount()
                   ? InterfaceOf(SurfaceOf(widget()), {Self().control, index})
                   : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* row = dynamic_cast<const ElementAccessible*>(child);
        return row != nullptr && row->Element().control == Self().control && row->isValid()
                   ? row->Element().row
                   : -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        const backend::ReaderHost* reader = ReaderOf(widget());
        if (reader == nullptr) {
            return nullptr;
        }
        const QPoint p = SurfaceOf(widget())->mapFromGlobal(QPoint(x, y));
        return InterfaceOf(SurfaceOf(widget()), reader->ChildAt(Self(), p.x(), p.y()));
    }
    [[nodiscard]] QAccessibleInterface* focusChild() const override {
        const backend::ReaderHost* reader = ReaderOf(widget());
        if (reader == nullptr) {
            return nullptr;
        }
        const access::Element focus = reader->Focus();
        return focus.control == Self().control && focus.IsRow()
                   ? InterfaceOf(SurfaceOf(widget()), focus)
                   : nullptr;
    }

private:
    // The list's element: the window's child whose native object is this widget.
    [[nodiscard]] access::Element Self() const { return ElementOfWidget(widget()); }
};

// ---- the windows ----

class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(FormWindow* window)
        : QAccessibleWidget(window, QAccessible::Window) {}

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return ToQString(Reader().NameOf(Reader().Root()));
        }
        if (t == QAccessible::Description) {
            return ToQString(Reader().DescriptionOf(Reader().Root()));
        }
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QAccessible::Role role() const override {
        return ToQtRole(Reader().RoleOf(Reader().Root()));
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const access::States model = Reader().StatesOf(Reader().Root());
        s.modal = model.modal;
        s.disabled = s.disabled || model.unavailable;
        return s;
    }

private:
    [[nodiscard]] backend::ReaderHost& Reader() const {
        return static_cast<FormWindow*>(widget())->Host().Reader();
    }
};

QAccessibleInterface* Factory(const QString& /*key*/, QObject* object) {
    if (auto* window = dynamic_cast<FormWindow*>(object); window != nullptr) {
        return new WindowAccessible(window);
    }
    if (auto* surface = dynamic_cast<Surface*>(object); surface != nullptr) {
        return new SurfaceAccessible(surface);
    }
    if (auto* list = dynamic_cast<ListBoxWidget*>(object); list != nullptr) {
        return new ListAccessible(list);
    }
    if (auto* button = dynamic_cast<ButtonWidget*>(object); button != nullptr) {
        return new ButtonAccessible(button);
    }
    return MenuItemInterface(object);
}

} // namespace

void InstallAccessibility() {
    QAccessible::installFactory(Factory);
}

void TellScreenReader(Surface* surface, access::Event event, const access::Element& e) {
    if (event == access::Event::ChildrenCleared) {
        // The rows' interfaces go: the screen reader was told so while they were there.
        if (Interfaces* made = Interfaces::Find(surface)) {
            made->rows.Clear(false);
        }
        return;
    }
    // An object is made only for a screen reader that listens: a long game without one keeps
    // none.
    if (!QAccessible::isActive() || !ScreenReaderListens()) {
        return;
    }
    const backend::ReaderHost& reader = surface->Host().Reader();
    switch (event) {
    case access::Event::Focus: {
        // A windowless control or a row taking the focus is a new object each time (see above).
        const bool windowless = !e.IsRow() && e != reader.Root() && reader.PeerOf(e) == nullptr;
        Send(InterfaceOf(surface, e, windowless), QAccessible::Focus);
        return;
    }
    case access::Event::NameChanged:
        // Qt's own widgets tell of their new names themselves (SetAccessibleName). Orca does
        // not speak a renamed object that has its focus (see above): it hears it as a new
        // object taking the focus.
        if (reader.PeerOf(e) == nullptr) {
            if (e == reader.Focus() && e != reader.Root()) {
                Send(InterfaceOf(surface, e, true), QAccessible::Focus);
            } else {
                Send(InterfaceOf(surface, e), QAccessible::NameChanged);
            }
        }
        return;
    case access::Event::ChildAdded:
        Send(InterfaceOf(surface, e), QAccessible::ObjectCreated);
        return;
    case access::Event::ChildrenRemoving:
        // Told while the rows are still there: Qt tells a screen reader of an object gone only
        // while it can still place it in its parent.
        for (const access::Element& row : reader.ChildrenOf(e)) {
            Send(InterfaceOf(surface, row), QAccessible::ObjectDestroyed);
        }
        return;
    case access::Event::WindowOpened:    // Qt tells of a window that shows, as of any window
    case access::Event::ChildrenCleared: // told above
        return;
    }
}

} // namespace vcl::qt
