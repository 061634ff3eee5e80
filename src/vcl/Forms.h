// Windows (forms) built from their stored descriptions, the application object and message
// boxes.
#pragma once

#include "Controls.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <any>
#include <map>
#include <memory>
#include <type_traits>

class QWidget;

namespace vcl {

enum TFormBorderStyle : std::uint8_t {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
enum TBorderIcon : std::uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = std::uint8_t;
enum TPosition : std::uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

class FormWindow;

// A window. Its controls, texts and settings come from its stored description, read when the
// window is created: each control made by class name, bound to the published member of the
// same name, each event to the published handler of the name the description gives; then the
// creation handler runs.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    Property<String> Caption{[this] { return caption_; },
                             [this](const String& v) { SetCaption(v); }};
    Property<int> ClientWidth{[this] { return clientW_; },
                              [this](int v) { SetClientSize(v, clientH_); }};
    Property<int> ClientHeight{[this] { return clientH_; },
                               [this](int v) { SetClientSize(clientW_, v); }};
    Property<TFormBorderStyle> BorderStyle{[this] { return borderStyle_; },
                                           [this](TFormBorderStyle v) {
                                               borderStyle_ = v;
                                               UpdateFrame();
                                           }};
    Property<TBorderIcons> BorderIcons{[this] { return borderIcons_; },
                                       [this](TBorderIcons v) {
                                           borderIcons_ = v;
                                           UpdateFrame();
                                       }};
    Property<TPosition> Position{[this] { return position_; },
                                 [this](TPosition v) { position_ = v; }};
    Property<TMainMenu*> Menu{[this] { return menu_; }, [this](TMainMenu* m) { SetMenu(m); }};
    Property<TModalResult> ModalResult{[this] { return modalResult_; },
                                       [this](TModalResult v) { SetModalResult(v); }};
    TPicture* const Icon;
    TNotifyEvent OnCreate;

    // Call after loading another icon picture.
    void IconChanged();
    void Show();
    void Hide();
    // Closes the window; the main window's closing ends the application, a modal showing ends
    // with the result mrCancel.
    void Close();
    // Shows the window modally and returns its modal result once a button or Close set one.
    TModalResult ShowModal();
    [[nodiscard]] bool Showing() const;

    [[nodiscard]] QWidget* ClientWidget() const override;
    // The top-level window of the toolkit (the menu bar and the client area).
    [[nodiscard]] QWidget* Window() const;
    bool AdoptChild(TComponent* child) override;

    // Reads the stored description (a file of the game's resources, e.g. "Unit1.dfm"), builds
    // the controls and binds them. The root object's class must be `className`.
    void LoadDescription(const String& description, const String& className);
    // Reads a description given as text; `description` names it in error messages.
    void LoadDescriptionText(const String& text, const String& description,
                             const String& className);

    // Publishing, done by a form's constructor before its description is read.
    template <class T> void Publish(const String& name, T*& field) {
        static_assert(std::is_base_of_v<TComponent, T>);
        published_[name] = [&field](TComponent* c) {
            T* typed = dynamic_cast<T*>(c);
            if (typed != nullptr) {
                field = typed;
            }
            return typed != nullptr;
        };
    }
    template <class F, class... A>
    void PublishHandler(const String& name, void (F::*method)(A...)) {
        F* self = static_cast<F*>(this);
        handlers_[name] = std::function<void(A...)>(
            [self, method](A... args) { (self->*method)(std::forward<A>(args)...); });
    }
    [[nodiscard]] bool BindMember(const String& name, TComponent* c) const;
    [[nodiscard]] bool HasMember(const String& name) const { return published_.contains(name); }
    [[nodiscard]] const std::any* FindHandler(const String& name) const;

    // Called by the layer's window.
    void CloseRequested();
    void DoCreate();

private:
    void SetCaption(const String& v);
    void SetClientSize(int w, int h);
    void UpdateFrame();
    void SetMenu(TMainMenu* m);
    void SetModalResult(TModalResult v);
    void PlaceOnScreen();

    FormWindow* window_;
    std::unique_ptr<TPicture> icon_;
    String caption_;
    int clientW_ = 0;
    int clientH_ = 0;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition position_ = poDesigned;
    TMainMenu* menu_ = nullptr;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    std::function<void()> endModal_;
    std::map<String, std::function<bool(TComponent*)>> published_;
    std::map<String, std::any> handlers_;
};

// The application object: it owns the windows, runs the message loop and shows errors.
class TApplication : public TComponent {
public:
    // Made once by the layer's entry with the process's arguments.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void Initialize();
    // Creates a window owned by the application; the first one becomes the main window.
    template <class T> void CreateForm(T*& reference) {
        T* form = new T(this);
        reference = form;
        form->LoadDescription(T::Description, T::ClassName);
        if (mainForm_ == nullptr) {
            mainForm_ = form;
        }
        form->DoCreate();
    }
    // Shows the main window and runs the message loop until the main window closes.
    void Run();
    // Handles every pending message, then returns.
    void ProcessMessages();
    // Ends the message loop.
    void Terminate();
    [[nodiscard]] bool Terminated() const { return terminated_; }
    // The standard error display: a message box with the exception's message.
    void ShowException(const std::exception& e);
    [[nodiscard]] TForm* MainForm() const { return mainForm_; }
    // An entry of the program's version block ("FileVersion", "FileDescription"...), or "".
    [[nodiscard]] String VersionInfo(const String& key) const;

    // The executable's file name without its extension.
    Property<String> Title{[this] { return title_; }, [this](String v) { title_ = std::move(v); }};

private:
    TForm* mainForm_ = nullptr;
    String title_;
    bool terminated_ = false;
};

// The one application object, made by the layer's entry before WinMain runs.
extern TApplication* Application; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Runs a handler, showing any exception that escapes it with the standard error display.
void SafeCall(const std::function<void()>& call);

// A modal box with the text, one OK button and the application's title as caption.
void ShowMessage(const String& text);

} // namespace vcl
