// Menu items and the menu bar built from them.
#include "Menus.h"

#include "Forms.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vcl {

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

void TMenuItem::Add(TMenuItem* item) {
    item->parent_ = this;
    items_.push_back(item);
}

bool TMenuItem::AdoptChild(TComponent* child) {
    auto* item = dynamic_cast<TMenuItem*>(child);
    if (item != nullptr) {
        Add(item);
    }
    return item != nullptr;
}

bool TMainMenu::AdoptChild(TComponent* child) {
    return Items->AdoptChild(child);
}

void TMenuItem::Click() {
    if (OnClick) {
        SafeCall([this] { OnClick(this); });
    }
}

TMainMenu::TMainMenu(TComponent* AOwner)
    : TComponent(AOwner), Items(new TMenuItem(nullptr)), root_(Items) {}

TMainMenu::~TMainMenu() = default;

namespace {
void AddItems(QWidget* menu, QMenuBar* bar, TMenuItem* parent) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        const QString caption = QString::fromStdString(item->Caption);
        QAction* action = nullptr;
        if (item->IsLine()) {
            action = static_cast<QMenu*>(menu)->addSeparator();
        } else if (item->Count() > 0) {
            QMenu* sub = bar != nullptr ? bar->addMenu(caption)
                                        : static_cast<QMenu*>(menu)->addMenu(caption);
            action = sub->menuAction();
            AddItems(sub, nullptr, item);
        } else {
            action = bar != nullptr ? bar->addAction(caption)
                                    : static_cast<QMenu*>(menu)->addAction(caption);
            QObject::connect(action, &QAction::triggered, action, [item] { item->Click(); });
        }
        item->SetAction(action);
    }
}
} // namespace

void TMainMenu::Build(QMenuBar* bar) {
    bar->clear();
    AddItems(bar, bar, Items);
}

} // namespace vcl
