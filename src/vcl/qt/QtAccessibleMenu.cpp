// The menu bar's items as a screen reader finds them: Qt's own objects for them would run a
// command for a reader behind a modal window and answer that it was done. These say, from the
// window's host, that a window under a modal one or a message box takes no input: its items are
// unavailable, with no action to run.
#include "QtBackend.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace vcl::qt {

namespace {

// The menu or the bar the item shows in: the widget among the action's that lists it.
QWidget* OwnerOf(QAction* action) {
    for (QObject* object : action->associatedObjects()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget != nullptr && widget != action->menu() && widget->actions().contains(action) &&
            (qobject_cast<QMenu*>(widget) != nullptr ||
             qobject_cast<QMenuBar*>(widget) != nullptr)) {
            return widget;
        }
    }
    return nullptr;
}

// "&Nouvelle partie" as it reads: the access key's marker gone, "&&" one "&".
QString WithoutMarker(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
        }
        text += caption[i];
    }
    return text;
}

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QAction* action, FormWindow* window) : action_(action), window_(window) {}

    [[nodiscard]] bool isValid() const override { return action_ != nullptr && window_ != nullptr; }
    [[nodiscard]] QObject* object() const override { return action_; }
    [[nodiscard]] QWindow* window() const override {
        return window_ != nullptr ? window_->windowHandle() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* parent() const override {
        QWidget* owner = Owner();
        return owner != nullptr ? QAccessible::queryAccessibleInterface(owner) : nullptr;
    }
    [[nodiscard]] int childCount() const override {
        return action_ != nullptr && action_->menu() != nullptr ? 1 : 0;
    }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        return index == 0 && childCount() == 1
                   ? QAccessible::queryAccessibleInterface(action_->menu())
                   : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && childCount() == 1 && child->object() == action_->menu() ? 0 : -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override {
        return nullptr;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && action_ != nullptr ? WithoutMarker(action_->text())
                                                            : QString();
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    [[nodiscard]] QRect rect() const override {
        QWidget* owner = Owner();
        if (owner == nullptr) {
            return {};
        }
        QRect r;
        if (auto* menu = qobject_cast<QMenu*>(owner); menu != nullptr) {
            r = menu->actionGeometry(action_);
        } else if (auto* bar = qobject_cast<QMenuBar*>(owner); bar != nullptr) {
            r = bar->actionGeometry(action_);
        }
        return {owner->mapToGlobal(r.topLeft()), r.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override {
        return action_ != nullptr && action_->isSeparator() ? QAccessible::Separator
                                                            : QAccessible::MenuItem;
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        QWidget* owner = Owner();
        s.disabled = !Available();
        s.invisible = owner == nullptr || !owner->isVisible();
        s.focusable = !s.disabled;
        if (auto* menu = qobject_cast<QMenu*>(owner); menu != nullptr) {
            s.focused = menu->activeAction() == action_;
        } else if (auto* bar = qobject_cast<QMenuBar*>(owner); bar != nullptr) {
            s.focused = bar->activeAction() == action_;
        }
        s.hasPopup = action_->menu() != nullptr;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface && Available()
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }

    [[nodiscard]] QStringList actionNames() const override {
        if (!Available()) {
            return {};
        }
        return {action_->menu() != nullptr ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        if (!Available() || !actionNames().contains(name)) {
            return;
        }
        if (QMenu* menu = action_->menu(); menu != nullptr) {
            if (auto* bar = qobject_cast<QMenuBar*>(Owner()); bar != nullptr) {
                bar->setActiveAction(action_);
            } else {
                menu->popup(rect().topRight());
            }
            return;
        }
        // The menus it lies in close, as a click on it closes them; then its command runs.
        for (QWidget* owner = Owner(); auto* menu = qobject_cast<QMenu*>(owner);) {
            menu->hide();
            owner = menu->menuAction() != nullptr ? OwnerOf(menu->menuAction()) : nullptr;
        }
        action_->trigger();
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString& /*name*/) const override {
        return {};
    }

private:
    [[nodiscard]] QWidget* Owner() const { return action_ != nullptr ? OwnerOf(action_) : nullptr; }
    // An enabled item of a window that takes input.
    [[nodiscard]] bool Available() const {
        return isValid() && action_->isEnabled() && !action_->isSeparator() &&
               window_->Host().TakesInput();
    }

    QPointer<QAction> action_;
    QPointer<FormWindow> window_;
};

} // namespace

QAccessibleInterface* MenuItemInterface(QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    if (action == nullptr) {
        return nullptr;
    }
    // An item of a form's menu bar: the bar or one of its menus lies in the form's window.
    for (QObject* o = action->parent(); o != nullptr; o = o->parent()) {
        if (auto* window = dynamic_cast<FormWindow*>(o); window != nullptr) {
            return new MenuItemAccessible(action, window);
        }
    }
    return nullptr;
}

} // namespace vcl::qt
