// Windows (forms) built from their stored descriptions, the application object, the running of
// handlers with their error display, and message boxes.
#pragma once

#include "Controls.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <any>
#include <deque>
#include <map>
#include <memory>
#include <type_traits>

namespace vcl {

namespace backend {
class WidgetSet;
class WindowPeer;
class PaintDevice;
} // namespace backend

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

// What the window reports of the mouse on its surface.
enum class MouseAction : std::uint8_t { Down, DoubleClick, Up };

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
    // Whether the window is laid out at its screen's scale (its design is PixelsPerInch): the
    // layer puts every place, size, font and drawing on the screen's pixels, dpi / design.
    Property<bool> Scaled{[this] { return scaled_; },
                          [this](bool v) {
                              scaled_ = v;
                              ScreenDpiChanged();
                          }};
    Property<int> PixelsPerInch{[this] { return design_; },
                                [this](int v) {
                                    design_ = std::clamp(v, 24, 960);
                                    ScreenDpiChanged();
                                }};
    // The window sees every key before the control that has the focus (OnKeyDown).
    Property<bool> KeyPreview{[this] { return keyPreview_; }, [this](bool v) { keyPreview_ = v; }};
    TPicture* const Icon{&icon_};
    TNotifyEvent OnCreate;
    TKeyEvent OnKeyDown;

    // Call after loading another icon picture.
    void IconChanged();
    void Show();
    void Hide();
    // Closes the window; the main window's closing ends the application, a modal showing ends
    // with the result mrCancel.
    void Close();
    // Shows the window modally and returns its modal result once a button or Close set one.
    TModalResult ShowModal();
    [[nodiscard]] bool Modal() const { return modal_; }
    bool AdoptChild(TComponent* child) override;
    void SetParent(TWinControl* parent) override;
    void Invalidate() override;
    [[nodiscard]] void* Handle() const override;
    [[nodiscard]] String AccessibleText() const override;
    void Loaded() override;

    // Reads the stored description (a file of the game's resources, e.g. "Unit1.dfm"), builds
    // the controls and binds them. The root object's class must be `className`.
    void LoadDescription(const String& description, const String& className);
    // Reads a description given as text; `description` names it in error messages.
    void LoadDescriptionText(const String& text, const String& description,
                             const String& className);

    // Publishing, done by a form's constructor before its description is read.
    template <class T> void Publish(const String& name, T*& field) {
        static_assert(std::is_base_of_v<TComponent, T>);
        published_[name] = Member{[&field](TComponent* c) {
                                      T* typed = dynamic_cast<T*>(c);
                                      if (typed != nullptr) {
                                          field = typed;
                                      }
                                      return typed != nullptr;
                                  },
                                  [&field] { return field != nullptr; }};
    }
    template <class F, class... A>
    void PublishHandler(const String& name, void (F::*method)(A...)) {
        F* self = static_cast<F*>(this);
        handlers_[name] = std::function<void(A...)>(
            [self, method](A... args) { (self->*method)(std::forward<A>(args)...); });
    }
    [[nodiscard]] bool BindMember(const String& name, TComponent* c) const;
    [[nodiscard]] bool HasMember(const String& name) const { return published_.contains(name); }
    // The first published member (in name order) that no object of the description bound.
    [[nodiscard]] String UnboundMember() const;
    [[nodiscard]] const std::any* FindHandler(const String& name) const;

    // The windowless control on top at a point of the surface, or null.
    [[nodiscard]] TControl* ControlAt(int x, int y) const;

    // How the window's design is put on its screen's pixels.
    [[nodiscard]] const Scaling& Scale() const { return scaling_; }

    // ---- called by the back end, in the pixels of the window's client area ----
    [[nodiscard]] backend::WindowPeer& WindowPeer() const { return *window_; }
    // Paints the part `dirty` of the surface: the background, then each windowless control.
    void PaintSurface(backend::PaintDevice& device, const TRect& dirty);
    void SurfaceMouse(MouseAction action, TMouseButton button, TShiftState shift, int x, int y);
    // The hint shown where the mouse rests, and the area it holds for; "" when none.
    [[nodiscard]] String HintAt(int x, int y, TRect& area) const;
    [[nodiscard]] TCursor CursorAt(int x, int y) const;
    // The window is now on a screen of another scale (ScreenDpi): it is laid out again.
    void ScreenDpiChanged();
    // A key pressed while this window is active; true when the window used it.
    bool KeyPressed(WORD key, TShiftState shift);
    // The focus to the first control in tab order that can take it.
    void FocusFirst();
    void CloseRequested();
    void DoCreate();

    // ---- called by the controls ----
    // A part of the surface to paint again, in the pixels of the screen.
    void InvalidateSurface(const TRect& r);
    void UpdateSurface();

    // ---- kept for the screen reader (Accessibility.cpp) ----
    // The windowless control a mouse button is held down on, or null.
    [[nodiscard]] TControl* PressedControl() const { return mouseControl_; }
    // Where the screen reader's focus is in this window, and what it is to be told once the
    // command under way is over.
    struct ScreenReaderState {
        TControl* focus = nullptr;
        int focusRow = -1;
        std::vector<TControl*> renamed;
        TListBox* rowList = nullptr;
        int row = -1;
        TListBox* cleared = nullptr;
        bool posted = false;
        // A control leaves the window: nothing is to be told of it any more.
        void Forget(const TControl* control);
    };
    [[nodiscard]] ScreenReaderState& ScreenReader() { return screenReader_; }
    [[nodiscard]] const ScreenReaderState& ScreenReader() const { return screenReader_; }

protected:
    void VisibleChanged() override;
    void ColorChanged() override;

private:
    struct Member {
        std::function<bool(TComponent*)> bind;
        std::function<bool()> bound;
    };
    void SetCaption(const String& v);
    void SetClientSize(int w, int h);
    void UpdateFrame();
    void SetMenu(TMainMenu* m);
    void SetModalResult(TModalResult v);
    [[nodiscard]] bool Centred() const;
    void FocusNext();
    [[nodiscard]] std::vector<TWinControl*> TabOrderControls() const;

    TPicture icon_;
    std::unique_ptr<backend::WindowPeer> window_;
    String caption_;
    int clientW_ = 0;
    int clientH_ = 0;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition position_ = poDesigned;
    TMainMenu* menu_ = nullptr;
    TModalResult modalResult_ = mrNone;
    Scaling scaling_;
    int design_ = 96;
    bool scaled_ = true;
    bool modal_ = false;
    bool keyPreview_ = false;
    TControl* mouseControl_ = nullptr; // the control a press went to, until its release
    ScreenReaderState screenReader_;
    std::map<String, Member, std::less<>> published_;
    std::map<String, std::any, std::less<>> handlers_;
};

// The application object: it owns the windows, runs the message loop and shows errors.
class TApplication : public TComponent {
public:
    // Made once by the layer's entry with the process's arguments.
    TApplication(int& argc, char** argv);
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    TApplication(TApplication&&) = delete;
    TApplication& operator=(TApplication&&) = delete;

    // Readies the toolkit: what it says and draws itself speaks the language of the program's
    // version block.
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
    void FormDestroyed(TForm* form);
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
