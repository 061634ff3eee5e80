// Windows (forms) built from their stored descriptions: their frames, their surfaces where the
// windowless controls are painted and clicked, their keys and their modal showing. The
// application object that owns them is Application.h.
#pragma once

#include "Backend.h"
#include "Controls.h"
#include "Menus.h"
#include "StdCtrls.h"

#include <any>
#include <map>
#include <memory>
#include <type_traits>

namespace vcl {

namespace access {
class FormReader;
}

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

// The frame and caption buttons a window of this border style and these icons has, as every
// platform shows them: a tool window has only its close box, a dialog's frame no minimise or
// maximise box, a window that cannot be resized no maximise box; without the system's menu
// there is no caption button at all.
[[nodiscard]] backend::FrameStyle FrameOf(TFormBorderStyle style, TBorderIcons icons,
                                          bool inTaskBar);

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
                              Rescale();
                          }};
    Property<int> PixelsPerInch{[this] { return design_; },
                                [this](int v) {
                                    design_ = std::clamp(v, 24, 960);
                                    Rescale();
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
    // The application's main window: the one whose closing ends the game.
    [[nodiscard]] bool IsMainForm() const;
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
    // The hint shown where the mouse rests (a point of the screen's pixels), and the area it
    // holds for; "" when none.
    [[nodiscard]] String HintAt(int x, int y, TRect& area) const;
    [[nodiscard]] TCursor CursorAt(int x, int y) const;

    // How the window's design is put on its screen's pixels.
    [[nodiscard]] const Scaling& Scale() const { return scaling_; }
    // The focus to the first control in tab order that can take it.
    void FocusFirst();
    // The control that has the window's keys: a link that took the focus (it has no native
    // object), else the windowed control that has it; null when none has.
    [[nodiscard]] TControl* FocusedControl() const;
    // Whether the window takes input now: it shows, and no modal window nor message box is
    // above it. A screen reader's actions are refused while it does not.
    [[nodiscard]] bool TakesInput() const;
    void DoCreate();
    // The native window, for the layer's controls and its model of the window for screen
    // readers.
    [[nodiscard]] backend::WindowPeer& WindowPeer() const { return *window_; }

    // ---- called by the controls ----
    // A part of the surface to paint again, in the pixels of the screen.
    void InvalidateSurface(const TRect& r);
    void UpdateSurface();
    // A control leaves the window: nothing of the window keeps it.
    void ControlLeaving(const TControl* c);
    // A windowed control took the keys: no link has them any more.
    void WindowedFocused();

    // ---- kept for the screen reader (Accessibility.cpp) ----
    // The windowless control a mouse button is held down on, or null.
    [[nodiscard]] TControl* PressedControl() const { return mouseControl_; }
    // Where the screen reader's focus is in this window, and what it is to be told once the
    // command under way is over.
    struct ScreenReaderState {
        const TControl* focus = nullptr;
        int focusRow = -1;
        // The windowed control that had the keys when the focus last moved: while the keys come
        // back to it (its window active again), the screen reader's focus stays where it was.
        const TControl* keys = nullptr;
        // What the control the focus was sent to says after its name, while the focus is there.
        const TControl* announced = nullptr;
        String announcement;
        // Told during the command under way.
        std::vector<TControl*> renamed;
        TListBox* rowList = nullptr;
        int row = -1;
        TListBox* cleared = nullptr;
        TControl* announce = nullptr;
        String announceText;
        // The keys came back to the window: the screen reader is told again where its focus is,
        // after the platform has told of the control that took the keys.
        bool returned = false;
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
    // Every control Tab goes through, in its turn: the windowed ones by their tab order, then
    // the links in the order they were made.
    [[nodiscard]] std::vector<TControl*> FocusOrder() const;
    void FocusOn(TControl* c);
    // Where a focused link's dotted frame is drawn, in the design's pixels.
    [[nodiscard]] static TRect FocusFrameOf(const TControl& c);
    // The scale of the window's screen or design changed: it is laid out again.
    void Rescale();

    // ---- what the native window tells (through Host, a backend::WindowHost) ----
    class Host;
    void PaintSurface(backend::PaintDevice& device, const TRect& dirty);
    void SurfaceMouse(MouseAction action, TMouseButton button, TShiftState shift, int x, int y);
    bool WindowKey(KeyCode key, TShiftState shift);
    void MenuChosen(int command);

    TPicture icon_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<backend::WindowPeer> window_;
    std::unique_ptr<access::FormReader> reader_;
    String caption_;
    int clientW_ = 0;
    int clientH_ = 0;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition position_ = poDesigned;
    TMainMenu* menu_ = nullptr;
    std::vector<TMenuItem*> commands_; // the menu's commands, by their number less one
    TModalResult modalResult_ = mrNone;
    Scaling scaling_;
    int design_ = 96;
    bool scaled_ = true;
    bool modal_ = false;
    bool keyPreview_ = false;
    TControl* mouseControl_ = nullptr; // the control a press went to, until its release
    TControl* focusedLink_ = nullptr;  // the link that has the keys, if one has
    ScreenReaderState screenReader_;
    std::map<String, Member, std::less<>> published_;
    std::map<String, std::any, std::less<>> handlers_;
};

} // namespace vcl
