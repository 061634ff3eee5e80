// The menu bar of a window and its items.
#pragma once

#include "Classes.h"
#include "Controls.h"

namespace vcl {

class TMainMenu;

// A menu item: "&" marks its access key, "-" makes a separator; an item with items of its own
// opens a drop-down, one without is a command.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;
    Property<String> Caption{[this] { return caption_; },
                             [this](String v) { caption_ = std::move(v); }};
    TNotifyEvent OnClick;

    void Add(TMenuItem* item);
    bool AdoptChild(TComponent* child) override;
    void Loaded() override;
    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] TMenuItem* Items(int i) const { return items_.at(static_cast<std::size_t>(i)); }
    [[nodiscard]] TMenuItem* Parent() const { return parent_; }
    [[nodiscard]] bool IsLine() const { return caption_ == "-"; }
    // Runs the item's command as if the player chose it.
    void Click();

private:
    friend class TMainMenu;
    String caption_;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    bool onBar_ = false;
};

// The items of a window's menu bar.
class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;
    TMenuItem* const Items{&root_}; // the invisible root whose items stand on the bar

    bool AdoptChild(TComponent* child) override;

private:
    TMenuItem root_{nullptr};
};

} // namespace vcl
