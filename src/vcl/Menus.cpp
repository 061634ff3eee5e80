// Menu items and the menu bar they stand on.
#include "Menus.h"

#include "Application.h"
#include "Dfm.h"

namespace vcl {

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    // Items and menus go in any order: each leaves the other sound.
    for (TMenuItem* item : items_) {
        item->parent_ = nullptr;
    }
    if (parent_ != nullptr) {
        std::erase(parent_->items_, this);
    }
}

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

void TMenuItem::Loaded() {
    // A bar holds drop-downs and commands; a line between them has no place there.
    if (parent_ != nullptr && parent_->onBar_ && IsLine()) {
        throw EBadValue("a separator cannot stand on the menu bar");
    }
}

void TMenuItem::Click() {
    if (OnClick) {
        RunCommand(this, [this] { OnClick(this); });
    }
}

TMainMenu::TMainMenu(TComponent* AOwner) : TComponent(AOwner) {
    root_.onBar_ = true;
}

TMainMenu::~TMainMenu() {
    // A window whose menu goes keeps no menu bar.
    if (auto* form = dynamic_cast<TForm*>(Owner()); form != nullptr && form->Menu() == this) {
        form->Menu = nullptr;
    }
}

bool TMainMenu::AdoptChild(TComponent* child) {
    return Items->AdoptChild(child);
}

} // namespace vcl
