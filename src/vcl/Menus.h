// The menu bar of a window and its items.
#pragma once

#include "Classes.h"
#include "Controls.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace vcl {

// A menu item: "&" marks its access key, "-" makes a separator; an item with items of its own
// opens a drop-down, one without is a command.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    Property<String> Caption{[this] { return caption_; },
                             [this](String v) { caption_ = std::move(v); }};
    TNotifyEvent OnClick;

    void Add(TMenuItem* item);
    bool AdoptChild(TComponent* child) override;
    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] TMenuItem* Items(int i) const { return items_.at(static_cast<std::size_t>(i)); }
    [[nodiscard]] TMenuItem* Parent() const { return parent_; }
    [[nodiscard]] bool IsLine() const { return caption_ == "-"; }
    // Runs the item's command as if the player chose it.
    void Click();

    // The toolkit action standing for this item once its menu is built.
    [[nodiscard]] QAction* Action() const { return action_; }
    void SetAction(QAction* a) { action_ = a; }

private:
    String caption_;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    QAction* action_ = nullptr;
};

// The items of a window's menu bar.
class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;
    TMenuItem* const Items; // the invisible root whose items stand on the bar

    bool AdoptChild(TComponent* child) override;
    // Builds the toolkit's menu bar for these items (a bar that stays inside the window).
    void Build(QMenuBar* bar);

private:
    std::unique_ptr<TMenuItem> root_;
};

} // namespace vcl
