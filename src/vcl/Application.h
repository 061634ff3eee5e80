// The application object: it owns the windows, runs the message loop, runs the commands one at
// a time and shows errors.
#pragma once

#include "Backend.h"
#include "Forms.h"

#include <deque>
#include <functional>
#include <memory>

namespace vcl {

namespace backend {
// The widget set of the running application; throws when there is none.
WidgetSet& Current();
} // namespace backend

// The application object: it owns the windows, runs the message loop and shows errors.
class TApplication : public TComponent {
public:
    // Made once by the layer's entry with the process's arguments and the widget set `make`
    // gives for them.
    TApplication(int& argc, char** argv, backend::WidgetSetMaker make);
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    TApplication(TApplication&&) = delete;
    TApplication& operator=(TApplication&&) = delete;

    // Readies the toolkit: what it says and draws itself speaks the language of the program's
    // version block, in the look the game was drawn for.
    void Initialize();
    // Creates a window owned by the application; the first one becomes the main window.
    template <class T> void CreateForm(T*& reference) {
        auto form = std::make_unique<T>(this);
        form->LoadDescription(T::Description, T::ClassName);
        reference = form.release();
        if (mainForm_ == nullptr) {
            mainForm_ = reference;
        }
        reference->DoCreate();
    }
    // Shows the main window and runs the message loop until the main window closes.
    void Run();
    // Handles every pending message, then returns.
    void ProcessMessages();
    // Runs `call` from the message loop once what is under way has returned, showing what it
    // throws with the error display.
    void Post(std::function<void()> call);
    // Ends the message loop.
    void Terminate();
    [[nodiscard]] bool Terminated() const { return terminated_; }
    // The standard error display: a message box with the exception's message, which is also
    // written to standard error.
    void ShowException(const std::exception& e);
    // The same, once what is under way (a paint, a handler) has returned.
    void QueueException(const std::exception& e);
    [[nodiscard]] TForm* MainForm() const { return mainForm_; }
    // The window shown modally (the one made last, if two are); null when none is.
    [[nodiscard]] TForm* ModalForm() const;
    // Whether a message box is up: no window of the game takes input meanwhile.
    [[nodiscard]] bool MessageBoxShown() const { return boxes_ > 0; }
    // A modal box with the text and one OK button, captioned with the title; `error` gives it the
    // error sign. The window that had the keys has them back once it goes.
    void ShowBox(const String& text, bool error);
    void FormDestroyed(TForm* form);
    // Whether the window is one of the application's still (a call posted for it may outlive it).
    [[nodiscard]] bool HasForm(const TForm* form) const;
    // An entry of the program's version block ("FileVersion", "FileDescription"...), or "".
    [[nodiscard]] String VersionInfo(const String& key) const;
    // The program's own file.
    [[nodiscard]] String ExeName() const;
    [[nodiscard]] backend::WidgetSet& WidgetSet() const { return *widgetSet_; }

    // The executable's file name without its extension.
    Property<String> Title{[this] { return title_; }, [this](String v) { title_ = std::move(v); }};

    // Runs a command handler (a click, a menu command). A command that arrives while another
    // one runs (its handler let the window handle pending input) waits until that one has
    // returned, then runs in its turn: commands never nest, however fast they come.
    void RunCommand(const std::function<void()>& command);
    // A modal loop plays its own commands; those waiting outside it wait on.
    class ModalLevel {
    public:
        explicit ModalLevel(TApplication& app);
        ~ModalLevel();
        ModalLevel(const ModalLevel&) = delete;
        ModalLevel& operator=(const ModalLevel&) = delete;
        ModalLevel(ModalLevel&&) = delete;
        ModalLevel& operator=(ModalLevel&&) = delete;

    private:
        TApplication& app_;
        bool running_;
        std::deque<std::function<void()>> waiting_;
    };
    // While a modal window or a message box is up: when it goes, the window that was active
    // before it (else the main one) is made active again, window manager or not, and the
    // screen reader's focus is told where it is in that window.
    class Returning {
    public:
        explicit Returning(TApplication& app);
        ~Returning();
        Returning(const Returning&) = delete;
        Returning& operator=(const Returning&) = delete;
        Returning(Returning&&) = delete;
        Returning& operator=(Returning&&) = delete;

    private:
        TApplication& app_;
        TForm* active_;
    };

private:
    void ShowNextError();

    std::unique_ptr<backend::WidgetSet> widgetSet_;
    TForm* mainForm_ = nullptr;
    String title_;
    bool terminated_ = false;
    bool commandRunning_ = false;
    std::deque<std::function<void()>> waitingCommands_;
    std::deque<String> errors_;
    bool showingError_ = false;
    int boxes_ = 0;
};

// The one application object, made by the layer's entry before WinMain runs.
extern TApplication* Application;

// Runs a handler, showing any exception that escapes it with the standard error display.
void SafeCall(const std::function<void()>& call);
// Runs a command handler through the application (see TApplication::RunCommand).
void RunCommand(TObject* sender, const std::function<void()>& command);

// A modal box with the text, one OK button and the application's title as caption.
void ShowMessage(const String& text);

} // namespace vcl
