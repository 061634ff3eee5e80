// The application object: its windows, its message loop, the running of handlers and commands
// one at a time, the error display and message boxes.
#include "Application.h"

#include "Accessibility.h"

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

// An exception must not unwind into the toolkit's code that made the call, so it stops here. It is
// queued rather than shown, because the call may be a paint or a handler still under way. With no
// application object it is dropped.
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

// ---- the application ----

TApplication::TApplication(int& argc, char** argv, backend::WidgetSetMaker make)
    : TComponent(nullptr) {
    Application = this;
    try {
        widgetSet_ = make(argc, argv);
    } catch (...) {
        // A constructor that throws never has its destructor run, so the global is taken back
        // here, or it would point at a dead object.
        Application = nullptr;
        throw;
    }
    title_ = FileStem(widgetSet_->ExecutablePath());
    if (title_.empty()) {
        title_ = widgetSet_->VersionValue("InternalName");
    }
}

// The windows go first, while the widget set that made their native objects and the global they
// may reach it through still exist.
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
    // A language outside the table gives "", and the toolkit then keeps its own language.
    if (const String locale = LocaleOf(VersionInfo("Language")); !locale.empty()) {
        widgetSet_->SetLanguage(locale);
    }
    // What the toolkit draws itself (the menu bar, message boxes) in the classic look the
    // pictures were drawn for, with no menu that slides open, its text in the windows' own face
    // at 9 points.
    backend::Look look;
    // 9 points at 96 dots per inch are 9 * 96 / 72 = 12 pixels.
    look.font = FontFace{StandInFace("MS Sans Serif"), -12};
    widgetSet_->SetLook(look);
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

// Only addresses are compared and `form` is never looked into, so a pointer to a window already
// destroyed may be asked about. Null gives false.
bool TApplication::HasForm(const TForm* form) const {
    for (int i = 0; i < ComponentCount(); ++i) {
        if (Components(i) == form) {
            return true;
        }
    }
    return false;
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

void TApplication::Post(std::function<void()> call) {
    widgetSet_->Post([call = std::move(call)] { SafeCall(call); });
}

// The flag is set before the loops are woken, so that whatever runs next sees it: RunCommand stops
// taking waiting commands and Returning activates no window. Quit ends the main loop, and
// WakeModal makes a modal one test its end condition again.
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
    ShowBox(text, true);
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
    // Only the first error of an empty queue posts the display. If B arrives while A waits or is
    // shown, the loop in ShowNextError reaches B by itself.
    if (errors_.size() == 1 && !showingError_) {
        Post([this] { ShowNextError(); });
    }
}

void TApplication::ShowNextError() {
    showingError_ = true;
    while (!errors_.empty()) {
        const String text = errors_.front();
        ShowBox(text, true);
        // The text leaves the queue only after its box has closed, so that QueueException still
        // finds it there and drops a repeat.
        errors_.pop_front();
    }
    showingError_ = false;
}

// If A is running and lets B and C arrive, both calls return at once with their commands queued;
// when A returns, the outermost call runs B, then C. SafeCall keeps a throwing command from
// leaving commandRunning_ set.
void TApplication::RunCommand(const std::function<void()>& command) {
    if (commandRunning_) {
        waitingCommands_.push_back(command);
        return;
    }
    commandRunning_ = true;
    SafeCall(command);
    while (!waitingCommands_.empty() && !terminated_) {
        // Taken out of the queue before it runs, since the command may itself add to the queue.
        const std::function<void()> next = std::move(waitingCommands_.front());
        waitingCommands_.pop_front();
        SafeCall(next);
    }
    // Commands are left here only after Terminate, and they are dropped.
    waitingCommands_.clear();
    commandRunning_ = false;
}

// A command that opens a modal window is still running while that window is up. Were
// commandRunning_ left true, a click in the window would wait for that command, which itself waits
// for the window to close. So the level starts with an empty queue and no command running.
TApplication::ModalLevel::ModalLevel(TApplication& app) : app_(app), running_(app.commandRunning_) {
    waiting_.swap(app.waitingCommands_);
    app.commandRunning_ = false;
}

// Levels must end in the reverse order of their making, as each puts back the state it found.
TApplication::ModalLevel::~ModalLevel() {
    app_.waitingCommands_.swap(waiting_);
    app_.commandRunning_ = running_;
}

namespace {
TForm* ActiveForm(const TApplication& app) {
    for (int i = 0; i < app.ComponentCount(); ++i) {
        if (auto* form = dynamic_cast<TForm*>(app.Components(i));
            form != nullptr && form->Visible && form->WindowPeer().Active()) {
            return form;
        }
    }
    return app.MainForm();
}
} // namespace

TApplication::Returning::Returning(TApplication& app) : app_(app), active_(ActiveForm(app)) {}

TApplication::Returning::~Returning() {
    // The window may have gone meanwhile, or be hidden.
    if (app_.HasForm(active_) && active_->Visible && !app_.Terminated()) {
        // An exception leaving a destructor would end the program, so it goes to the error queue.
        SafeCall([this] {
            active_->WindowPeer().Activate();
            access::FocusReturned(*active_);
        });
    }
}

void TApplication::ShowBox(const String& text, bool error) {
    // Made before the box, to note which window is active, and destroyed after boxes_ is back
    // down, so MessageBoxShown no longer counts this box when that window is activated.
    const Returning back(*this);
    ++boxes_;
    try {
        widgetSet_->ShowMessageBox(title_, text, error);
    } catch (...) {
        --boxes_;
        throw;
    }
    --boxes_;
}

void ShowMessage(const String& text) {
    if (Application != nullptr) {
        Application->ShowBox(text, false);
    }
}

} // namespace vcl
