// The layer's accessibility model (Accessibility.h) handed to Qt's, which AT-SPI serves on Linux:
// the windows, the windowless controls and the history's rows as Qt's accessible interfaces, and
// the model's events as Qt's. Every role, name, state, place and child comes from the model.
//
// Windowless controls have no widget: the surface they are painted on stands for them with
// children of its own, one interface for each control the model exposes, made when first asked
// for and deleted when the control goes or the surface does. Nothing is made while no screen
// reader listens (QAccessible::isActive).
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
        const TForm* form = Form();
        return form != nullptr && access::Valid(*form, element_);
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
        if (!isValid()) {
            return {};
        }
        switch (t) {
        case QAccessible::Name:
            return ToQString(access::NameOf(element_));
        case QAccessible::Description:
            return ToQString(access::DescriptionOf(element_));
        default:
            return {};
        }
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    [[nodiscard]] QRect rect() const override {
        const TForm* form = Form();
        if (form == nullptr || !access::Valid(*form, element_)) {
            return {};
        }
        // The model places it in its window's client area, the surface.
        const TRect b = access::BoundsOf(element_);
        const QWidget* surface = static_cast<FormWindow*>(form->WindowPeer().Handle())->surface;
        return {surface->mapToGlobal(QPoint(b.Left, b.Top)), QSize(b.Width(), b.Height())};
    }
    [[nodiscard]] QAccessible::Role role() const override {
        return isValid() ? ToQtRole(access::RoleOf(element_)) : QAccessible::NoRole;
    }
    [[nodiscard]] QAccessible::State state() const override {
        if (!isValid()) {
            QAccessible::State s;
            s.invalid = true;
            return s;
        }
        return ToQtState(access::StatesOf(element_));
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface && isValid() &&
            access::DefaultActionOf(element_) == access::Action::Press) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid()) {
            access::DoDefaultAction(element_);
        }
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString& /*name*/) const override {
        return {};
    }

private:
    [[nodiscard]] TForm* Form() const {
        if (painted_ == nullptr) {
            return nullptr;
        }
        auto* window = dynamic_cast<FormWindow*>(painted_->window());
        return window != nullptr ? &window->Form() : nullptr;
    }

    QPointer<QWidget> painted_;
    access::Element element_;
};

// The interfaces made for a widget's elements, by element; they go with the widget's.
class Made {
public:
    Made() = default;
    ~Made() { Clear(false); }
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;
    Made(Made&&) = delete;
    Made& operator=(Made&&) = delete;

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
    // The interfaces of elements that no longer are go; with `tell`, the screen reader hears so.
    void DropGone(const TForm& form) {
        for (auto it = ids_.begin(); it != ids_.end();) {
            const auto* iface =
                static_cast<ElementAccessible*>(QAccessible::accessibleInterface(it->second));
            if (iface == nullptr || !access::Valid(form, iface->Element())) {
                QAccessible::deleteAccessibleInterface(it->second);
                it = ids_.erase(it);
            } else {
                ++it;
            }
        }
    }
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
    Made controls;
    Made rows;

private:
    static QString Name() { return QStringLiteral("screen reader's interfaces"); }
};

Surface* SurfaceOf(const TForm& form) {
    return static_cast<FormWindow*>(form.WindowPeer().Handle())->surface;
}

// The interface of an element: a windowed control's is its widget's, the others are made here.
QAccessibleInterface* InterfaceOf(const access::Element& e, bool renew = false) {
    TForm* form = e.Form();
    if (form == nullptr || !access::Valid(*form, e)) {
        return nullptr;
    }
    if (e.control == form) {
        return QAccessible::queryAccessibleInterface(static_cast<QWidget*>(form->Handle()));
    }
    Surface* surface = SurfaceOf(*form);
    Interfaces& made = Interfaces::Of(surface);
    if (e.IsRow()) {
        auto* list = static_cast<QWidget*>(static_cast<TWinControl*>(e.control)->Handle());
        return renew ? made.rows.Renew(list, e) : made.rows.For(list, e);
    }
    if (auto* windowed = dynamic_cast<TWinControl*>(e.control); windowed != nullptr) {
        return QAccessible::queryAccessibleInterface(static_cast<QWidget*>(windowed->Handle()));
    }
    return renew ? made.controls.Renew(surface, e) : made.controls.For(surface, e);
}

// ---- the surface: the window's controls, windowless or not ----

class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(Surface* surface)
        : QAccessibleWidget(surface, QAccessible::Client) {}

    [[nodiscard]] TForm& Form() const { return static_cast<Surface*>(widget())->Form(); }

    [[nodiscard]] int childCount() const override { return static_cast<int>(Children().size()); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        const auto children = Children();
        return index >= 0 && index < static_cast<int>(children.size())
                   ? InterfaceOf(children[static_cast<std::size_t>(index)])
                   : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        const auto children = Children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (InterfaceOf(children[i]) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        return InterfaceOf(access::ChildAt(access::Element{&Form()}, p.x(), p.y()));
    }

private:
    [[nodiscard]] std::vector<access::Element> Children() const {
        // Controls that have gone take their interfaces with them.
        if (Interfaces* made = Interfaces::Find(static_cast<Surface*>(widget()))) {
            made->controls.DropGone(Form());
        }
        return access::ChildrenOf(access::Element{&Form()});
    }
};

// ---- the history list and its rows ----

class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(ListBoxWidget* list) : QAccessibleWidget(list, QAccessible::List) {}

    [[nodiscard]] access::Element Element() const {
        return access::Element{&static_cast<ListBoxWidget*>(widget())->List()};
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return ToQString(access::NameOf(Element()));
        }
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] int childCount() const override {
        return static_cast<int>(access::ChildrenOf(Element()).size());
    }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount() ? InterfaceOf({Element().control, index})
                                                  : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* row = dynamic_cast<const ElementAccessible*>(child);
        return row != nullptr && row->Element().control == Element().control && row->isValid()
                   ? row->Element().row
                   : -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        const TForm* form = Element().control->ParentForm();
        const QPoint p = SurfaceOf(*form)->mapFromGlobal(QPoint(x, y));
        return InterfaceOf(access::ChildAt(Element(), p.x(), p.y()));
    }
    [[nodiscard]] QAccessibleInterface* focusChild() const override {
        const access::Element focus = access::FocusOf(*Element().control->ParentForm());
        return focus.control == Element().control && focus.IsRow() ? InterfaceOf(focus) : nullptr;
    }
};

// ---- the windows ----

class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(FormWindow* window)
        : QAccessibleWidget(window, QAccessible::Window) {}

    [[nodiscard]] access::Element Element() const {
        return access::Element{&static_cast<FormWindow*>(widget())->Form()};
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return ToQString(access::NameOf(Element()));
        }
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QAccessible::Role role() const override {
        return ToQtRole(access::RoleOf(Element()));
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const access::States model = access::StatesOf(Element());
        s.modal = model.modal;
        s.disabled = s.disabled || model.unavailable;
        return s;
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
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    QAccessible::installFactory(Factory);
}

void TellScreenReader(Surface* surface, access::Event event, const access::Element& e) {
    switch (event) {
    case access::Event::ChildrenCleared:
        // The rows' interfaces go; those the screen reader knows of are told gone first.
        if (Interfaces* made = Interfaces::Find(surface)) {
            made->rows.Clear(true);
        }
        return;
    case access::Event::NameChanged:
        if (auto* button = dynamic_cast<TButton*>(e.control); button != nullptr) {
            // Qt's own button tells of its new name.
            if (button->Peer() != nullptr) {
                static_cast<QWidget*>(button->Handle())
                    ->setAccessibleName(ToQString(access::NameOf(e)));
            }
            return;
        }
        break;
    default:
        break;
    }
    // An object is made only for a screen reader that listens: a long game without one keeps
    // none.
    if (!QAccessible::isActive()) {
        return;
    }
    switch (event) {
    case access::Event::Focus:
        // A windowless control or a row taking the focus is a new object each time (see above).
        Send(InterfaceOf(e, !e.IsRow() && dynamic_cast<TGraphicControl*>(e.control) != nullptr),
             QAccessible::Focus);
        return;
    case access::Event::NameChanged:
        Send(InterfaceOf(e), QAccessible::NameChanged);
        return;
    case access::Event::ChildAdded:
        Send(InterfaceOf(e), QAccessible::ObjectCreated);
        return;
    case access::Event::WindowOpened:
    case access::Event::ChildrenCleared:
        return; // Qt tells of a window that shows, as of any window
    }
}

} // namespace vcl::qt
