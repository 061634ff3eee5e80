// Windows: their frames, their surfaces where the windowless controls are painted, clicked and
// hinted, their keys, their menus and their modal showing.
#include "Forms.h"

#include "Accessibility.h"
#include "Application.h"
#include "Dfm.h"

#include <algorithm>

namespace vcl {

backend::FrameStyle FrameOf(TFormBorderStyle style, TBorderIcons icons, bool inTaskBar) {
    using Kind = backend::FrameStyle::Kind;
    backend::FrameStyle frame;
    frame.kind = style == bsNone                                   ? Kind::None
                 : style == bsDialog                               ? Kind::Dialog
                 : style == bsToolWindow || style == bsSizeToolWin ? Kind::Tool
                                                                   : Kind::Normal;
    frame.resizable = style == bsSizeable || style == bsSizeToolWin;
    frame.closeBox = frame.kind != Kind::None && (icons & biSystemMenu) != 0;
    frame.minimizeBox = frame.closeBox && frame.kind == Kind::Normal && (icons & biMinimize) != 0;
    frame.maximizeBox = frame.minimizeBox && frame.resizable && (icons & biMaximize) != 0;
    frame.inTaskBar = inTaskBar;
    return frame;
}

// ---- TForm ----

// What a form's native window tells the form.
class TForm::Host final : public backend::WindowHost {
public:
    explicit Host(TForm& form) : form_(form) {}
    void Paint(backend::PaintDevice& device, const TRect& dirty) override {
        form_.PaintSurface(device, dirty);
    }
    void Mouse(MouseAction action, TMouseButton button, TShiftState shift, int x, int y) override {
        form_.SurfaceMouse(action, button, shift, x, y);
    }
    [[nodiscard]] String HintAt(int x, int y, TRect& area) const override {
        return form_.HintAt(x, y, area);
    }
    [[nodiscard]] TCursor CursorAt(int x, int y) const override { return form_.CursorAt(x, y); }
    bool KeyDown(KeyCode key, TShiftState shift) override { return form_.WindowKey(key, shift); }
    void MenuChosen(int command) override { form_.MenuChosen(command); }
    void CloseRequested() override {
        SafeCall([this] { form_.Close(); });
    }
    void FocusEntered() override {
        // A link keeps the keys it had; else the first control in tab order takes them.
        if (form_.focusedLink_ == nullptr) {
            SafeCall([this] { form_.FocusFirst(); });
        }
    }
    void ScreenScaleChanged() override {
        SafeCall([this] { form_.Rescale(); });
    }
    [[nodiscard]] backend::ReaderHost& Reader() override { return *form_.reader_; }
    [[nodiscard]] bool TakesInput() const override { return form_.TakesInput(); }

private:
    TForm& form_;
};

TForm::TForm(TComponent* AOwner)
    : TWinControl(AOwner), host_(std::make_unique<Host>(*this)),
      window_(backend::Current().CreateWindowPeer(*host_)), reader_(access::MakeReader(*this)) {
    Color = clBtnFace;
    Visible = false;
    UpdateFrame();
}

TForm::~TForm() {
    // Its controls first (whoever owns them), then what it owns, then the window itself.
    DestroyControls();
    DestroyComponents();
    if (Application != nullptr) {
        Application->FormDestroyed(this);
    }
    window_.reset();
    reader_.reset();
}

void* TForm::Handle() const {
    return window_->Handle();
}

String TForm::AccessibleText() const {
    const String name = AccessibleName;
    return name.empty() ? caption_ : name;
}

void TForm::SetParent(TWinControl* /*parent*/) {
    throw Exception("a window cannot be placed in another control");
}

bool TForm::AdoptChild(TComponent* child) {
    if (auto* form = dynamic_cast<TForm*>(child); form != nullptr) {
        return false;
    }
    if (auto* control = dynamic_cast<TControl*>(child); control != nullptr) {
        control->SetParent(this);
        return true;
    }
    // Menus and other components without a window belong to the form without a parent.
    return dynamic_cast<TMainMenu*>(child) != nullptr;
}

void TForm::SetCaption(const String& v) {
    caption_ = v;
    window_->SetCaption(v);
}

void TForm::SetClientSize(int w, int h) {
    clientW_ = std::clamp(w, 0, MaxCoordinate);
    clientH_ = std::clamp(h, 0, MaxCoordinate);
    // While its description is read the window takes its frame and size once, at the end.
    if (!Loading()) {
        window_->SetClientSize(scaling_(clientW_), scaling_(clientH_));
    }
}

void TForm::Rescale() {
    window_->SetScaledByLayer(scaled_);
    const Scaling scaling{scaled_ ? window_->ScreenDpi() : design_, design_};
    if (scaling == scaling_) {
        return;
    }
    scaling_ = scaling;
    if (Loading()) {
        return; // laid out once, when the whole description is read
    }
    // Every native object takes its place, size and font on the new scale.
    window_->SetClientSize(scaling_(clientW_), scaling_(clientH_));
    for (int i = 0; i < ControlCount(); ++i) {
        Controls(i)->ScaleChanged();
    }
    Invalidate();
}

bool TForm::IsMainForm() const {
    // The first window made, while it is being made too.
    return Application == nullptr || Application->MainForm() == nullptr ||
           Application->MainForm() == this;
}

void TForm::UpdateFrame() {
    if (!Loading()) {
        window_->SetFrame(FrameOf(borderStyle_, borderIcons_, IsMainForm()));
    }
}

void TForm::Loaded() {
    window_->SetScaledByLayer(scaled_);
    scaling_ = Scaling{scaled_ ? window_->ScreenDpi() : design_, design_};
    window_->SetFrame(FrameOf(borderStyle_, borderIcons_, IsMainForm()));
    window_->SetClientSize(scaling_(clientW_), scaling_(clientH_));
    for (int i = 0; i < ControlCount(); ++i) {
        Controls(i)->ScaleChanged();
    }
}

namespace {
// The entries of a menu's items, each command numbered after those before it.
std::vector<backend::MenuEntry> EntriesOf(const TMenuItem* parent,
                                          std::vector<TMenuItem*>& commands) {
    std::vector<backend::MenuEntry> entries;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        backend::MenuEntry entry;
        entry.caption = item->Caption;
        entry.line = item->IsLine();
        if (item->Count() > 0) {
            entry.items = EntriesOf(item, commands);
        } else if (!entry.line) {
            commands.push_back(item);
            entry.command = static_cast<int>(commands.size());
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
} // namespace

void TForm::SetMenu(TMainMenu* m) {
    menu_ = m;
    commands_.clear();
    window_->SetMenu(m != nullptr ? EntriesOf(m->Items, commands_)
                                  : std::vector<backend::MenuEntry>{});
}

void TForm::MenuChosen(int command) {
    // A command that reaches a window under a modal one (a screen reader's, from the menu bar's
    // own objects) runs nothing.
    if (!TakesInput()) {
        return;
    }
    if (command >= 1 && command <= static_cast<int>(commands_.size())) {
        commands_[static_cast<std::size_t>(command - 1)]->Click();
    }
}

void TForm::SetModalResult(TModalResult v) {
    modalResult_ = v;
    if (modal_ && v != mrNone) {
        backend::Current().WakeModal();
    }
}

bool TForm::Centred() const {
    return position_ == poScreenCenter || position_ == poDesktopCenter ||
           position_ == poMainFormCenter || position_ == poOwnerFormCenter;
}

void TForm::IconChanged() {
    window_->SetIcon(Icon->Image());
}

void TForm::VisibleChanged() {
    if (Visible) {
        // The other windows of the game belong to the main one: above it, and without a button
        // of their own in the task bar.
        TForm* main = Application != nullptr ? Application->MainForm() : nullptr;
        window_->SetOwner(main != nullptr && main != this ? &main->WindowPeer() : nullptr);
        if (modal_) {
            window_->BeginModal(Centred(), left_, top_);
            access::WindowOpened(*this);
        } else {
            window_->Show(Centred(), left_, top_);
        }
        // The keys go to the first control in tab order, unless one of its controls has them.
        const std::vector<TWinControl*> order = TabOrderControls();
        if (std::none_of(order.begin(), order.end(), [](TWinControl* w) { return w->Focused(); })) {
            FocusFirst();
        }
    } else if (modal_) {
        window_->EndModal();
    } else {
        window_->Hide();
    }
    if (!Visible && focusedLink_ != nullptr) {
        // Shown again, the window gives the keys to its first control again.
        focusedLink_ = nullptr;
    }
}

void TForm::ColorChanged() {
    for (int i = 0; i < ControlCount(); ++i) {
        Controls(i)->ParentChanged();
    }
    Invalidate();
}

void TForm::Show() {
    Visible = true;
}

void TForm::Hide() {
    Visible = false;
}

void TForm::Close() {
    if (modal_) {
        ModalResult = mrCancel;
        return;
    }
    Hide();
    if (Application != nullptr && Application->MainForm() == this) {
        Application->Terminate();
    }
}

TModalResult TForm::ShowModal() {
    if (modal_ || Visible) {
        throw Exception("Cannot make a visible window modal");
    }
    modal_ = true;
    modalResult_ = mrNone;
    {
        // The window that had the keys gets them back afterwards, with the screen reader's
        // focus where it was.
        TApplication::ModalLevel level(*Application);
        TApplication::Returning back(*Application);
        Visible = true;
        backend::Current().RunModal(
            [this] { return modalResult_ != mrNone || Application->Terminated(); });
        Visible = false;
        modal_ = false;
    }
    return modalResult_;
}

void TForm::DoCreate() {
    if (OnCreate) {
        SafeCall([this] { OnCreate(this); });
    }
}

bool TForm::BindMember(const String& name, TComponent* c) const {
    auto it = published_.find(name);
    return it != published_.end() && it->second.bind(c);
}

String TForm::UnboundMember() const {
    for (const auto& [name, member] : published_) {
        if (!member.bound()) {
            return name;
        }
    }
    return {};
}

const std::any* TForm::FindHandler(const String& name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

void TForm::LoadDescription(const String& description, const String& className) {
    const auto text = backend::Current().Resource("forms/" + description);
    if (!text) {
        throw EReadError(description + ": no such window description in the program");
    }
    LoadDescriptionText(*text, description, className);
}

void TForm::LoadDescriptionText(const String& text, const String& description,
                                const String& className) {
    ReadDescription(*this, text, description, className);
}

void TForm::ScreenReaderState::Forget(const TControl* control) {
    if (focus == control) {
        focus = nullptr;
        focusRow = -1;
    }
    if (keys == control) {
        keys = nullptr;
    }
    if (announced == control) {
        announced = nullptr;
        announcement.clear();
    }
    if (announce == control) {
        announce = nullptr;
    }
    std::erase(renamed, control);
    if (rowList == control) {
        rowList = nullptr;
    }
    if (cleared == control) {
        cleared = nullptr;
    }
}

// ---- the surface: windowless controls painted, hit and hinted ----

void TForm::Invalidate() {
    window_->Invalidate(scaling_(TRect{0, 0, clientW_, clientH_}));
}

void TForm::InvalidateSurface(const TRect& r) {
    const TRect part = r.Intersect(scaling_(TRect{0, 0, clientW_, clientH_}));
    if (!part.Empty()) {
        window_->Invalidate(part);
    }
}

void TForm::UpdateSurface() {
    if (Visible) {
        window_->Update();
    }
}

void TForm::PaintSurface(backend::PaintDevice& device, const TRect& dirty) {
    SafeCall([&] { device.FillRect(dirty, ColorToRgb(Color)); });
    // In creation order: a later control paints over an earlier one.
    const TRect part = scaling_.Back(dirty);
    for (int i = 0; i < ControlCount(); ++i) {
        auto* control = dynamic_cast<TGraphicControl*>(Controls(i));
        if (control != nullptr && control->Visible() &&
            !control->BoundsRect().Intersect(part).Empty()) {
            control->PaintOn(device);
        }
    }
    // The link that has the keys shows the dotted focus frame around its text.
    if (focusedLink_ != nullptr && focusedLink_->Visible()) {
        const TRect frame = scaling_(FocusFrameOf(*focusedLink_));
        if (!frame.Intersect(dirty).Empty()) {
            SafeCall([&] {
                device.BeginPart(scaling_(TRect{0, 0, clientW_, clientH_}));
                device.DrawFocusRect(frame);
                device.EndPart();
            });
        }
    }
}

TControl* TForm::ControlAt(int x, int y) const {
    for (int i = ControlCount() - 1; i >= 0; --i) {
        TControl* c = Controls(i);
        if (dynamic_cast<TGraphicControl*>(c) != nullptr && c->Visible() &&
            c->BoundsRect().Contains(x, y)) {
            return c;
        }
    }
    return nullptr;
}

void TForm::SurfaceMouse(MouseAction action, TMouseButton button, TShiftState shift, int screenX,
                         int screenY) {
    const int x = scaling_.Back(screenX);
    const int y = scaling_.Back(screenY);
    switch (action) {
    case MouseAction::Down:
    case MouseAction::DoubleClick: {
        TControl* c = ControlAt(x, y);
        mouseControl_ = c;
        if (c == nullptr) {
            return;
        }
        if (action == MouseAction::DoubleClick) {
            // The second press of a double click: a double click and a mouse-down, no click.
            if (button == mbLeft) {
                c->DblClick();
            }
            c->MouseDown(button, static_cast<TShiftState>(shift | ssDouble), x - c->Left,
                         y - c->Top);
        } else {
            c->MouseDown(button, shift, x - c->Left, y - c->Top);
        }
        return;
    }
    case MouseAction::Up: {
        TControl* c = mouseControl_;
        mouseControl_ = nullptr;
        // The control may have gone while the button was down.
        for (int i = 0; c != nullptr && i < ControlCount(); ++i) {
            if (Controls(i) == c) {
                c->MouseUp(button, shift, x - c->Left, y - c->Top);
                return;
            }
        }
        return;
    }
    }
}

String TForm::HintAt(int x, int y, TRect& area) const {
    TControl* c = ControlAt(scaling_.Back(x), scaling_.Back(y));
    if (c == nullptr || !c->HintShown()) {
        return {};
    }
    area = scaling_(c->BoundsRect());
    return c->Hint;
}

TCursor TForm::CursorAt(int x, int y) const {
    TControl* c = ControlAt(scaling_.Back(x), scaling_.Back(y));
    return c != nullptr ? static_cast<TCursor>(c->Cursor) : static_cast<TCursor>(Cursor);
}

TRect TForm::FocusFrameOf(const TControl& c) {
    // One pixel around the text, as a focused link's frame is drawn.
    const TRect b = c.BoundsRect();
    return {b.Left - 1, b.Top - 1, b.Right + 1, b.Bottom + 1};
}

bool TForm::TakesInput() const {
    if (!Visible || Application == nullptr) {
        return Visible;
    }
    if (Application->MessageBoxShown()) {
        return false;
    }
    const TForm* modal = Application->ModalForm();
    return modal == nullptr || modal == this;
}

TControl* TForm::FocusedControl() const {
    if (focusedLink_ != nullptr) {
        return focusedLink_;
    }
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* w = dynamic_cast<TWinControl*>(Controls(i)); w != nullptr && w->Focused()) {
            return w;
        }
    }
    return nullptr;
}

void TForm::ControlLeaving(const TControl* c) {
    screenReader_.Forget(c);
    if (focusedLink_ == c) {
        focusedLink_ = nullptr;
    }
    if (mouseControl_ == c) {
        mouseControl_ = nullptr;
    }
}

void TForm::WindowedFocused() {
    if (focusedLink_ != nullptr) {
        InvalidateSurface(scaling_(FocusFrameOf(*focusedLink_)));
        focusedLink_ = nullptr;
    }
}

bool TForm::WindowKey(KeyCode key, TShiftState shift) {
    bool used = false;
    SafeCall([&] {
        // The window sees it first; a key it sets to 0 goes no further.
        if (keyPreview_ && OnKeyDown) {
            WORD k = key;
            OnKeyDown(this, k, shift);
            if (k == 0) {
                used = true;
                return;
            }
        }
        // Then the control that has the focus, then Tab moves the focus on. A link is followed
        // with Enter or Space, as a link of a page is.
        const bool plain = (shift & (ssAlt | ssCtrl)) == 0;
        if (focusedLink_ != nullptr) {
            if (plain && (key == key::Return || key == key::Space)) {
                focusedLink_->Click();
                used = true;
                return;
            }
        } else {
            for (TWinControl* w : TabOrderControls()) {
                if (w->Focused()) {
                    used = w->FocusedKey(key, shift);
                    break;
                }
            }
        }
        if (!used && key == key::Tab && (shift & (ssAlt | ssCtrl)) == 0) {
            FocusNext();
            used = true;
        }
    });
    return used;
}

std::vector<TWinControl*> TForm::TabOrderControls() const {
    std::vector<TWinControl*> order;
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* w = dynamic_cast<TWinControl*>(Controls(i)); w != nullptr && w->CanFocus()) {
            order.push_back(w);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    return order;
}

std::vector<TControl*> TForm::FocusOrder() const {
    std::vector<TControl*> order;
    for (TWinControl* w : TabOrderControls()) {
        order.push_back(w);
    }
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (dynamic_cast<TWinControl*>(c) == nullptr && c->IsLink() && c->Visible()) {
            order.push_back(c);
        }
    }
    return order;
}

void TForm::FocusNext() {
    const std::vector<TControl*> order = FocusOrder();
    if (order.empty()) {
        return;
    }
    auto focused = std::find(order.begin(), order.end(), FocusedControl());
    auto next = focused == order.end() || focused + 1 == order.end() ? order.begin() : focused + 1;
    FocusOn(*next);
}

void TForm::FocusOn(TControl* c) {
    if (auto* w = dynamic_cast<TWinControl*>(c); w != nullptr) {
        w->SetFocus();
        return;
    }
    if (c == focusedLink_) {
        return;
    }
    WindowedFocused();
    focusedLink_ = c;
    window_->FocusClient();
    InvalidateSurface(scaling_(FocusFrameOf(*c)));
    access::FocusReceived(*c);
}

void TForm::FocusFirst() {
    const std::vector<TWinControl*> order = TabOrderControls();
    if (!order.empty()) {
        order.front()->SetFocus();
    }
}

} // namespace vcl
