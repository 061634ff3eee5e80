// What a screen reader finds in the game's windows on Qt (AT-SPI on Linux): the windows as frames
// and dialogs, the windowless controls as static texts, links and buttons, the history list as a
// list of its rows; and what it is told when a selector or the history changes.
//
// Windowless controls have no widget: the surface they are painted on stands for them with
// children of its own, one interface for each control that means something to a player, made
// when first asked for and deleted when the control goes or the surface does.
//
// How a change reaches the player's ears, as Orca 43 takes what Qt 6.4 sends (found by running
// Orca on the game under Xvfb and reading its debug log):
// - A renamed control is not heard: Qt sends the object's path in place of the new name with the
//   name-change event, and Orca drops it ("bad content sent to speak()"). Orca speaks what takes
//   the focus, so the window moves the reader's focus (a focus event, no keyboard focus) to what
//   changed: the selector after its new colour, the new history row, the list itself once
//   emptied. The painted focus frame and the keyboard focus stay where they are.
// - Orca ignores a focus event for the object it already has in focus. A selector pressed twice
//   in a row would be heard once, so a renamed control is given a new interface (a new object for
//   the screen reader) before its focus event.
// - Several changes in one command are told once it is over, and only the one that tells most:
//   the emptied list for a new game, which also recolours every selector; the newest row; the one
//   selector that changed. Each is told as the event loop next turns, after the command's paints.
#include "ExtCtrls.h"
#include "QtBackend.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <map>
#include <vector>

namespace vcl::qt {

namespace {

// Whether the control is one of its window's controls still (it may have gone since).
bool Placed(const TForm& form, const TControl* control) {
    for (int i = 0; i < form.ControlCount(); ++i) {
        if (form.Controls(i) == control) {
            return true;
        }
    }
    return false;
}

bool Acts(const TControl& c) {
    return static_cast<bool>(c.OnClick) || static_cast<bool>(c.OnMouseDown);
}

// What a windowless control is to a screen reader; NoRole: nothing, it only decorates.
QAccessible::Role RoleOf(const TControl& c) {
    if (dynamic_cast<const TLabel*>(&c) != nullptr) {
        if (c.OnClick && c.Cursor() == crHandPoint) {
            return QAccessible::Link;
        }
        return c.AccessibleText().empty() ? QAccessible::NoRole : QAccessible::StaticText;
    }
    if (Acts(c)) {
        return QAccessible::Button;
    }
    if (c.AccessibleText().empty()) {
        return QAccessible::NoRole;
    }
    return dynamic_cast<const TImage*>(&c) != nullptr ? QAccessible::Graphic
                                                      : QAccessible::StaticText;
}

bool Exposed(const TControl& c) {
    return dynamic_cast<const TGraphicControl*>(&c) != nullptr && c.Visible() &&
           RoleOf(c) != QAccessible::NoRole;
}

// Whether a press on the window would reach it: no other window is modal above it.
bool TakesInput(const QWidget* widget) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal == nullptr || modal == widget->window();
}

// The reader's focus and what is to be told of one window, kept beside its surface.
class Reader : public QObject {
public:
    explicit Reader(Surface* surface) : QObject(surface), surface_(surface) {}

    static Reader& Of(Surface* surface) {
        auto* reader = surface->findChild<Reader*>(QString(), Qt::FindDirectChildrenOnly);
        return reader != nullptr ? *reader : *new Reader(surface);
    }
    static Reader* Of(const QWidget* child) {
        auto* surface = child != nullptr ? dynamic_cast<Surface*>(child->parentWidget()) : nullptr;
        return surface != nullptr ? &Of(surface) : nullptr;
    }

    // The windowless control that has the reader's focus, or null; else the list row that has
    // it (row -1: the list itself).
    TControl* control = nullptr;
    QPointer<ListBoxWidget> list;
    int row = -1;

    void Renamed(TControl* c) {
        renamed_.push_back(c);
        Later();
    }
    void RowCurrent(ListBoxWidget* l, int index) {
        rowList_ = l;
        rowPending_ = index;
        Later();
    }
    void Cleared(ListBoxWidget* l) {
        cleared_ = l;
        Later();
    }
    // The keyboard focus came back to the list: the reader's focus is where it is.
    void ListFocused(ListBoxWidget* l) {
        control = nullptr;
        list = l;
        row = -1;
    }

private:
    void Later() {
        if (!posted_) {
            posted_ = true;
            QMetaObject::invokeMethod(
                this, [this] { Tell(); }, Qt::QueuedConnection);
        }
    }
    void Tell();

    Surface* surface_;
    std::vector<TControl*> renamed_;
    QPointer<ListBoxWidget> rowList_;
    int rowPending_ = -1;
    QPointer<ListBoxWidget> cleared_;
    bool posted_ = false;
};

void Send(QAccessibleInterface* iface, QAccessible::Event type) {
    if (iface != nullptr && QAccessible::isActive()) {
        QAccessibleEvent event(iface, type);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- a windowless control ----

class ControlAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ControlAccessible(Surface* surface, TControl* control) : surface_(surface), control_(control) {}
    ~ControlAccessible() override = default;
    ControlAccessible(const ControlAccessible&) = delete;
    ControlAccessible& operator=(const ControlAccessible&) = delete;
    ControlAccessible(ControlAccessible&&) = delete;
    ControlAccessible& operator=(ControlAccessible&&) = delete;

    // The control, or null once it or its window has gone.
    [[nodiscard]] TControl* Control() const {
        return surface_ != nullptr && Placed(surface_->Form(), control_) ? control_ : nullptr;
    }

    [[nodiscard]] bool isValid() const override { return Control() != nullptr; }
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override {
        return surface_ != nullptr ? surface_->window()->windowHandle() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override {
        return nullptr;
    }
    [[nodiscard]] QAccessibleInterface* parent() const override {
        return surface_ != nullptr ? QAccessible::queryAccessibleInterface(surface_.data())
                                   : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override {
        return -1;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        const TControl* c = Control();
        return c != nullptr && t == QAccessible::Name ? ToQString(c->AccessibleText()) : QString();
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    [[nodiscard]] QRect rect() const override {
        const TControl* c = Control();
        if (c == nullptr) {
            return {};
        }
        return {surface_->mapToGlobal(QPoint(c->Left, c->Top)), QSize(c->Width, c->Height)};
    }
    [[nodiscard]] QAccessible::Role role() const override {
        const TControl* c = Control();
        return c != nullptr ? RoleOf(*c) : QAccessible::NoRole;
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s;
        const TControl* c = Control();
        if (c == nullptr) {
            s.invalid = true;
            return s;
        }
        s.invisible = !c->Showing();
        s.offscreen = s.invisible;
        if (Acts(*c)) {
            s.focusable = true;
            s.focused = Reader::Of(surface_.data()).control == c && surface_->isActiveWindow();
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        const TControl* c = Control();
        if (type == QAccessible::ActionInterface && c != nullptr && Acts(*c)) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    // What a click does, once the screen reader's call has returned: a command may show a
    // message box, whose loop must not hold the reader waiting for its answer.
    void doAction(const QString& name) override {
        if (name != pressAction() || Control() == nullptr || !TakesInput(surface_)) {
            return;
        }
        QPointer<Surface> surface = surface_;
        TControl* control = control_;
        QMetaObject::invokeMethod(
            surface.data(),
            [surface, control] {
                if (surface == nullptr || !Placed(surface->Form(), control)) {
                    return;
                }
                const int x = control->Width / 2;
                const int y = control->Height / 2;
                control->MouseDown(mbLeft, 0, x, y);
                if (Placed(surface->Form(), control)) {
                    control->MouseUp(mbLeft, 0, x, y);
                }
            },
            Qt::QueuedConnection);
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString& /*name*/) const override {
        return {};
    }

private:
    QPointer<Surface> surface_;
    TControl* control_;
};

// ---- the surface: the window's controls, windowless or not, in creation order ----

class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(Surface* surface)
        : QAccessibleWidget(surface, QAccessible::Client) {}
    ~SurfaceAccessible() override {
        for (const auto& [control, id] : made_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    SurfaceAccessible(const SurfaceAccessible&) = delete;
    SurfaceAccessible& operator=(const SurfaceAccessible&) = delete;
    SurfaceAccessible(SurfaceAccessible&&) = delete;
    SurfaceAccessible& operator=(SurfaceAccessible&&) = delete;

    [[nodiscard]] int childCount() const override { return static_cast<int>(Children().size()); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        const auto children = Children();
        return index >= 0 && index < static_cast<int>(children.size())
                   ? children[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        const auto children = Children();
        const auto it = std::find(children.begin(), children.end(), child);
        return it == children.end() ? -1 : static_cast<int>(it - children.begin());
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        // The control on top: the windowed ones are above all, then the latest made.
        const auto children = Children();
        QAccessibleInterface* top = nullptr;
        for (QAccessibleInterface* child : children) {
            if (child->rect().contains(x, y) && (top == nullptr || top->object() == nullptr)) {
                top = child;
            }
        }
        return top;
    }

    // The interface of a windowless control, made when first asked for; null if it is none.
    [[nodiscard]] QAccessibleInterface* ChildFor(TControl* control) const {
        if (!Exposed(*control)) {
            return nullptr;
        }
        if (auto it = made_.find(control); it != made_.end()) {
            return QAccessible::accessibleInterface(it->second);
        }
        auto* iface = new ControlAccessible(static_cast<Surface*>(widget()), control);
        made_[control] = QAccessible::registerAccessibleInterface(iface);
        return iface;
    }
    // A new interface for the control: a new object for the screen reader.
    QAccessibleInterface* Renew(TControl* control) {
        if (auto it = made_.find(control); it != made_.end()) {
            QAccessible::deleteAccessibleInterface(it->second);
            made_.erase(it);
        }
        return ChildFor(control);
    }

private:
    [[nodiscard]] std::vector<QAccessibleInterface*> Children() const {
        const TForm& form = static_cast<Surface*>(widget())->Form();
        // Controls that have gone take their interfaces with them.
        for (auto it = made_.begin(); it != made_.end();) {
            if (!Placed(form, it->first)) {
                QAccessible::deleteAccessibleInterface(it->second);
                it = made_.erase(it);
            } else {
                ++it;
            }
        }
        std::vector<QAccessibleInterface*> children;
        for (int i = 0; i < form.ControlCount(); ++i) {
            TControl* c = form.Controls(i);
            if (auto* windowed = dynamic_cast<TWinControl*>(c); windowed != nullptr) {
                auto* w = static_cast<QWidget*>(windowed->Handle());
                if (w != nullptr && !w->isHidden()) {
                    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w)) {
                        children.push_back(iface);
                    }
                }
            } else if (QAccessibleInterface* iface = ChildFor(c)) {
                children.push_back(iface);
            }
        }
        return children;
    }

    mutable std::map<TControl*, QAccessible::Id> made_;
};

// ---- the history list and its rows ----

class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(ListBoxWidget* list, int index) : list_(list), index_(index) {}
    ~RowAccessible() override = default;
    RowAccessible(const RowAccessible&) = delete;
    RowAccessible& operator=(const RowAccessible&) = delete;
    RowAccessible(RowAccessible&&) = delete;
    RowAccessible& operator=(RowAccessible&&) = delete;

    [[nodiscard]] int Index() const { return index_; }
    [[nodiscard]] ListBoxWidget* List() const { return list_; }

    [[nodiscard]] bool isValid() const override {
        return list_ != nullptr && index_ < list_->List().Items->GetCount();
    }
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override {
        return list_ != nullptr ? list_->window()->windowHandle() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override {
        return nullptr;
    }
    [[nodiscard]] QAccessibleInterface* parent() const override {
        return list_ != nullptr ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override {
        return -1;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        return isValid() && t == QAccessible::Name ? ToQString(list_->List().ItemSpeech(index_))
                                                   : QString();
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    [[nodiscard]] QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const int y = (index_ - list_->verticalScrollBar()->value()) * list_->itemHeight;
        return {list_->viewport()->mapToGlobal(QPoint(0, y)),
                QSize(list_->viewport()->width(), list_->itemHeight)};
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::ListItem; }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = index_ == list_->itemIndex;
        const int top = list_->verticalScrollBar()->value();
        s.offscreen = index_ < top || index_ >= top + list_->VisibleRows() || !list_->isVisible();
        s.invisible = !list_->isVisible();
        const Reader* reader = Reader::Of(list_.data());
        s.focused = reader != nullptr && reader->control == nullptr && reader->list == list_ &&
                    reader->row == index_ && list_->isActiveWindow();
        return s;
    }

private:
    QPointer<ListBoxWidget> list_;
    int index_;
};

class ListAccessible : public QAccessibleWidget {
public:
    explicit ListAccessible(ListBoxWidget* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~ListAccessible() override { Clear(false); }
    ListAccessible(const ListAccessible&) = delete;
    ListAccessible& operator=(const ListAccessible&) = delete;
    ListAccessible(ListAccessible&&) = delete;
    ListAccessible& operator=(ListAccessible&&) = delete;

    [[nodiscard]] ListBoxWidget* List() const { return static_cast<ListBoxWidget*>(widget()); }

    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return ToQString(List()->List().AccessibleText());
        }
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] int childCount() const override { return List()->List().Items->GetCount(); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        if (static_cast<int>(rows_.size()) <= index) {
            rows_.resize(static_cast<std::size_t>(index) + 1, 0);
        }
        QAccessible::Id& id = rows_[static_cast<std::size_t>(index)];
        if (id == 0) {
            id = QAccessible::registerAccessibleInterface(new RowAccessible(List(), index));
        }
        return QAccessible::accessibleInterface(id);
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* row = dynamic_cast<const RowAccessible*>(child);
        return row != nullptr && row->List() == List() && row->isValid() ? row->Index() : -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = List()->viewport()->mapFromGlobal(QPoint(x, y));
        const int row = List()->List().ItemAtPos(p.x(), p.y());
        return row >= 0 ? child(row) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* focusChild() const override {
        const Reader* reader = Reader::Of(List());
        if (reader != nullptr && reader->control == nullptr && reader->list == List() &&
            reader->row >= 0) {
            return child(reader->row);
        }
        return nullptr;
    }

    // The rows' interfaces go; those the screen reader knows of are told gone first.
    void Clear(bool tell) {
        for (const QAccessible::Id id : rows_) {
            if (id != 0) {
                if (tell) {
                    Send(QAccessible::accessibleInterface(id), QAccessible::ObjectDestroyed);
                }
                QAccessible::deleteAccessibleInterface(id);
            }
        }
        rows_.clear();
    }

private:
    mutable std::vector<QAccessible::Id> rows_;
};

// ---- the windows ----

class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(FormWindow* window)
        : QAccessibleWidget(window, QAccessible::Window) {}

    [[nodiscard]] TForm& Form() const { return static_cast<FormWindow*>(widget())->Form(); }
    [[nodiscard]] QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return ToQString(Form().AccessibleText());
        }
        return QAccessibleWidget::text(t);
    }
    // A window shown modally is a dialog, as the about window is.
    [[nodiscard]] QAccessible::Role role() const override {
        return Form().Modal() ? QAccessible::Dialog : QAccessible::Window;
    }
    [[nodiscard]] QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.modal = Form().Modal();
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

SurfaceAccessible* SurfaceInterface(Surface* surface) {
    return dynamic_cast<SurfaceAccessible*>(QAccessible::queryAccessibleInterface(surface));
}

ListAccessible* ListInterface(ListBoxWidget* list) {
    return dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(list));
}

void Reader::Tell() {
    posted_ = false;
    std::vector<TControl*> renamed;
    renamed.swap(renamed_);
    QPointer<ListBoxWidget> cleared = cleared_;
    QPointer<ListBoxWidget> rowList = rowList_;
    const int rowPending = rowPending_;
    cleared_ = nullptr;
    rowList_ = nullptr;
    rowPending_ = -1;
    // Several controls renamed at once: a new game, which the emptied list tells.
    renamed.erase(std::unique(renamed.begin(), renamed.end()), renamed.end());
    if (cleared != nullptr) {
        control = nullptr;
        list = cleared;
        row = -1;
        Send(QAccessible::queryAccessibleInterface(cleared.data()), QAccessible::Focus);
    } else if (rowList != nullptr && rowPending >= 0 &&
               rowPending < rowList->List().Items->GetCount()) {
        control = nullptr;
        list = rowList;
        row = rowPending;
        // A row's object is made only for a screen reader that listens: a long game without
        // one keeps none.
        if (ListAccessible* iface =
                QAccessible::isActive() ? ListInterface(rowList.data()) : nullptr) {
            Send(iface->child(rowPending), QAccessible::Focus);
        }
    } else if (renamed.size() == 1 && Placed(surface_->Form(), renamed.front()) &&
               Exposed(*renamed.front()) && Acts(*renamed.front())) {
        control = renamed.front();
        if (SurfaceAccessible* iface =
                QAccessible::isActive() ? SurfaceInterface(surface_) : nullptr) {
            Send(iface->Renew(control), QAccessible::Focus);
        }
    }
}

} // namespace

void InstallAccessibility() {
    QAccessible::installFactory(Factory);
}

void ReaderControlChanged(Surface* surface, TControl* control) {
    if (dynamic_cast<TGraphicControl*>(control) == nullptr) {
        return;
    }
    if (SurfaceAccessible* iface = QAccessible::isActive() ? SurfaceInterface(surface) : nullptr) {
        Send(iface->ChildFor(control), QAccessible::NameChanged);
    }
    Reader::Of(surface).Renamed(control);
}

void ReaderRowAdded(ListBoxWidget* list, int index) {
    if (QAccessible::isActive()) {
        if (ListAccessible* iface = ListInterface(list)) {
            Send(iface->child(index), QAccessible::ObjectCreated);
        }
    }
    if (Reader* reader = Reader::Of(list)) {
        reader->RowCurrent(list, index);
    }
}

void ReaderRowsCleared(ListBoxWidget* list) {
    if (ListAccessible* iface = ListInterface(list)) {
        iface->Clear(true);
    }
    if (Reader* reader = Reader::Of(list)) {
        reader->Cleared(list);
    }
}

void ReaderCurrentRow(ListBoxWidget* list, int index) {
    if (Reader* reader = Reader::Of(list)) {
        reader->RowCurrent(list, index);
    }
}

void ReaderListFocused(ListBoxWidget* list) {
    if (Reader* reader = Reader::Of(list)) {
        reader->ListFocused(list);
    }
}

void ReaderNameChanged(QWidget* widget) {
    Send(QAccessible::queryAccessibleInterface(widget), QAccessible::NameChanged);
}

} // namespace vcl::qt
