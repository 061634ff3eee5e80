// Windows, the application object, the running of handlers and commands, the error display and
// message boxes.
#include "Forms.h"

#include "Accessibility.h"
#include "Backend.h"

#include <algorithm>
#include <cstdio>

namespace vcl {

// The one application object, as the original has.
TApplication* Application = nullptr;

backend::WidgetSet& backend::Current() {
    if (Application == nullptr) {
        throw Exception("no application object: the toolkit is not running");
    }
    return Application->WidgetSet();
}

namespace {
String MessageOf(const std::exception* e) {
    return e != nullptr ? String(e->what()) : String("Unknown error");
}
} // namespace

void SafeCall(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        if (Application != nullptr) {
            Application->QueueException(e);
        }
    } catch (...) {
        if (Application != nullptr) {
            Application->QueueException(Exception(MessageOf(nullptr)));
        }
    }
}

void RunCommand(TObject* /*sender*/, const std::function<void()>& command) {
    if (Application != nullptr) {
        Application->RunCommand(command);
    } else {
        SafeCall(command);
    }
}

// ---- TForm ----

TForm::TForm(TComponent* AOwner)
    : TWinControl(AOwner), window_(backend::Current().CreateWindowPeer(*this)) {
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

void TForm::ScreenDpiChanged() {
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

void TForm::UpdateFrame() {
    if (!Loading()) {
        window_->SetFrame(borderStyle_, borderIcons_);
    }
}

void TForm::Loaded() {
    scaling_ = Scaling{scaled_ ? window_->ScreenDpi() : design_, design_};
    window_->SetFrame(borderStyle_, borderIcons_);
    window_->SetClientSize(scaling_(clientW_), scaling_(clientH_));
    for (int i = 0; i < ControlCount(); ++i) {
        Controls(i)->ScaleChanged();
    }
}

void TForm::SetMenu(TMainMenu* m) {
    menu_ = m;
    window_->SetMenu(m);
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
        if (modal_) {
            window_->BeginModal(Centred(), left_, top_);
            access::WindowOpened(*this);
        } else {
            window_->Show(Centred(), left_, top_);
        }
    } else if (modal_) {
        window_->EndModal();
    } else {
        window_->Hide();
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

void TForm::CloseRequested() {
    Close();
}

TModalResult TForm::ShowModal() {
    if (modal_ || Visible) {
        throw Exception("Cannot make a visible window modal");
    }
    modal_ = true;
    modalResult_ = mrNone;
    {
        TApplication::ModalLevel level(*Application);
        Visible = true;
        backend::Current().RunModal(
            [this] { return modalResult_ != mrNone || Application->Terminated(); });
        Visible = false;
    }
    modal_ = false;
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

void TForm::ScreenReaderState::Forget(const TControl* control) {
    if (focus == control) {
        focus = nullptr;
        focusRow = -1;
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
    device.FillRect(dirty, ColorToRgb(Color));
    // In creation order: a later control paints over an earlier one.
    const TRect part = scaling_.Back(dirty);
    for (int i = 0; i < ControlCount(); ++i) {
        auto* control = dynamic_cast<TGraphicControl*>(Controls(i));
        if (control != nullptr && control->Visible() &&
            !control->BoundsRect().Intersect(part).Empty()) {
            control->PaintOn(device);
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

bool TForm::KeyPressed(WORD key, TShiftState shift) {
    if (keyPreview_ && OnKeyDown) {
        WORD k = key;
        SafeCall([&] { OnKeyDown(this, k, shift); });
        if (k == 0) {
            return true;
        }
    }
    if (key == VK_RETURN && (shift & (ssAlt | ssCtrl)) == 0) {
        // Enter on a focused push button presses it, as on the original platform.
        for (int i = 0; i < ControlCount(); ++i) {
            if (auto* button = dynamic_cast<TButton*>(Controls(i));
                button != nullptr && button->Focused()) {
                button->Click();
                return true;
            }
        }
    }
    if (key == VK_TAB && (shift & (ssAlt | ssCtrl)) == 0) {
        FocusNext();
        return true;
    }
    return false;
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

void TForm::FocusNext() {
    const std::vector<TWinControl*> order = TabOrderControls();
    if (order.empty()) {
        return;
    }
    auto focused =
        std::find_if(order.begin(), order.end(), [](TWinControl* w) { return w->Focused(); });
    auto next = focused == order.end() || focused + 1 == order.end() ? order.begin() : focused + 1;
    (*next)->SetFocus();
}

void TForm::FocusFirst() {
    const std::vector<TWinControl*> order = TabOrderControls();
    if (!order.empty()) {
        order.front()->SetFocus();
    }
}

// ---- the application ----

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
    Application = this;
    try {
        widgetSet_ = backend::MakeWidgetSet(argc, argv);
    } catch (...) {
        Application = nullptr;
        throw;
    }
    title_ = PathUtf8(Utf8Path(widgetSet_->ExecutablePath()).stem());
    if (title_.empty()) {
        title_ = widgetSet_->VersionValue("InternalName");
    }
}

TApplication::~TApplication() {
    DestroyComponents();
    widgetSet_.reset();
    Application = nullptr;
}

namespace {
// The locale of a language of the version block (a Windows language identifier), or "".
String LocaleOf(const String& language) {
    static constexpr std::pair<std::string_view, std::string_view> locales[] = {
        {"1036", "fr_FR"}, // French (France)
        {"1033", "en_US"}, // English (United States)
    };
    for (const auto& [id, locale] : locales) {
        if (id == language) {
            return String(locale);
        }
    }
    return {};
}
} // namespace

void TApplication::Initialize() {
    if (const String locale = LocaleOf(VersionInfo("Language")); !locale.empty()) {
        widgetSet_->SetLanguage(locale);
    }
}

String TApplication::VersionInfo(const String& key) const {
    return widgetSet_->VersionValue(key);
}

String TApplication::ExeName() const {
    return widgetSet_->ExecutablePath();
}

TForm* TApplication::ModalForm() const {
    for (int i = ComponentCount() - 1; i >= 0; --i) {
        if (auto* form = dynamic_cast<TForm*>(Components(i)); form != nullptr && form->Modal()) {
            return form;
        }
    }
    return nullptr;
}

void TApplication::FormDestroyed(TForm* form) {
    if (mainForm_ == form) {
        mainForm_ = nullptr;
    }
}

void TApplication::Run() {
    if (mainForm_ == nullptr || terminated_) {
        return;
    }
    mainForm_->Show();
    widgetSet_->Run();
}

void TApplication::ProcessMessages() {
    widgetSet_->ProcessMessages();
}

void TApplication::Terminate() {
    terminated_ = true;
    widgetSet_->Quit();
    widgetSet_->WakeModal();
}

namespace {
String Sentence(String text) {
    if (text.empty() || text.back() != '.') {
        text += '.';
    }
    return text;
}
} // namespace

void TApplication::ShowException(const std::exception& e) {
    const String text = Sentence(e.what());
    std::fputs((title_ + ": " + text + "\n").c_str(), stderr);
    std::fflush(stderr);
    widgetSet_->ShowMessageBox(title_, text, true);
}

void TApplication::QueueException(const std::exception& e) {
    const String text = Sentence(e.what());
    std::fputs((title_ + ": " + text + "\n").c_str(), stderr);
    std::fflush(stderr);
    // The same error again while it waits or is shown is the same message: once is enough.
    if (std::find(errors_.begin(), errors_.end(), text) != errors_.end()) {
        return;
    }
    errors_.push_back(text);
    if (errors_.size() == 1 && !showingError_) {
        widgetSet_->Post([this] { ShowNextError(); });
    }
}

void TApplication::ShowNextError() {
    showingError_ = true;
    while (!errors_.empty()) {
        const String text = errors_.front();
        widgetSet_->ShowMessageBox(title_, text, true);
        errors_.pop_front();
    }
    showingError_ = false;
}

void TApplication::RunCommand(const std::function<void()>& command) {
    if (commandRunning_) {
        waitingCommands_.push_back(command);
        return;
    }
    commandRunning_ = true;
    SafeCall(command);
    while (!waitingCommands_.empty() && !terminated_) {
        const std::function<void()> next = std::move(waitingCommands_.front());
        waitingCommands_.pop_front();
        SafeCall(next);
    }
    waitingCommands_.clear();
    commandRunning_ = false;
}

TApplication::ModalLevel::ModalLevel(TApplication& app) : app_(app), running_(app.commandRunning_) {
    waiting_.swap(app.waitingCommands_);
    app.commandRunning_ = false;
}

TApplication::ModalLevel::~ModalLevel() {
    app_.waitingCommands_.swap(waiting_);
    app_.commandRunning_ = running_;
}

void ShowMessage(const String& text) {
    if (Application != nullptr) {
        Application->WidgetSet().ShowMessageBox(Application->Title, text, false);
    }
}

} // namespace vcl
