// Controls: the position, size, hint, cursor, mouse events and repaint that every control has;
// windowless graphic controls that their window paints; windowed controls that have a native
// object of their own and can take the keyboard focus.
#pragma once

#include "Classes.h"
#include "Graphics.h"

#include <functional>
#include <memory>

namespace vcl {

namespace backend {
class ControlPeer;
class WindowPeer;
class PaintDevice;
} // namespace backend

// A key as the original platform numbers it (Types.h; the game's names for them are WinApi.h's).
using WORD = KeyCode;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;

class TWinControl;
class TForm;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // Positions from -MaxCoordinate to MaxCoordinate, sizes from 0 to MaxCoordinate: what a
    // window can show, and never an overflow when they are added.
    static constexpr int MaxCoordinate = 32767;

    Property<int> Left{[this] { return left_; }, [this](int v) { SetBounds(v, top_, w_, h_); }};
    Property<int> Top{[this] { return top_; }, [this](int v) { SetBounds(left_, v, w_, h_); }};
    Property<int> Width{[this] { return w_; }, [this](int v) { SetBounds(left_, top_, v, h_); }};
    Property<int> Height{[this] { return h_; }, [this](int v) { SetBounds(left_, top_, w_, v); }};
    Property<String> Hint{[this] { return hint_; }, [this](String v) { hint_ = std::move(v); }};
    Property<bool> ShowHint{[this] { return showHint_; },
                            [this](bool v) {
                                showHint_ = v;
                                parentShowHint_ = false;
                            }};
    Property<bool> ParentShowHint{[this] { return parentShowHint_; },
                                  [this](bool v) { parentShowHint_ = v; }};
    Property<TCursor> Cursor{[this] { return cursor_; }, [this](TCursor v) { cursor_ = v; }};
    Property<bool> Visible{[this] { return visible_; }, [this](bool v) { SetVisible(v); }};
    Property<TColor> Color{[this] { return color_; },
                           [this](TColor v) {
                               color_ = v;
                               parentColor_ = false;
                               ColorChanged();
                           }};
    Property<bool> ParentColor{[this] { return parentColor_; },
                               [this](bool v) { parentColor_ = v; }};
    Property<bool> ParentFont{[this] { return parentFont_; }, [this](bool v) { parentFont_ = v; }};
    // What a screen reader calls the control; empty: what the control shows, if it shows text.
    Property<String> AccessibleName{[this] { return accessibleName_; },
                                    [this](String v) { SetAccessibleName(std::move(v)); }};
    // What a screen reader says of the control after its name, if anything.
    Property<String> AccessibleDescription{
        [this] { return accessibleDescription_; },
        [this](String v) { accessibleDescription_ = std::move(v); }};
    // The control's font; a control takes its parent's font until its own is set.
    TFont* const Font{&font_};

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;

    void SetBounds(int left, int top, int width, int height);
    [[nodiscard]] TRect BoundsRect() const { return TRect{left_, top_, left_ + w_, top_ + h_}; }
    [[nodiscard]] TRect ClientRect() const { return TRect{0, 0, w_, h_}; }
    [[nodiscard]] TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    // Repaints at once; Invalidate asks for a repaint when the loop is next idle.
    void Refresh();
    void Repaint() { Refresh(); }
    virtual void Invalidate();
    [[nodiscard]] TForm* ParentForm() const;
    // Whether the control and every window it lies in are shown.
    [[nodiscard]] bool Showing() const;
    // Whether its hint is shown when the mouse rests on it: its own ShowHint, or that of the
    // nearest parent that decides.
    [[nodiscard]] bool HintShown() const;

    // What the control stands for to a screen reader: its name (AccessibleName, else its text).
    [[nodiscard]] virtual String AccessibleText() const { return accessibleName_; }
    // Whether it acts as a link does: a text that opens something when clicked. A link takes the
    // keyboard focus in its turn, after the windowed controls, though it has no native object.
    [[nodiscard]] virtual bool IsLink() const { return false; }
    // Once the command under way is over, the screen reader's focus goes to the control, which
    // says `text` after its name for as long as the focus stays there: what a command did that
    // no control's name says (a new game, its history emptied and its pegs set again).
    void Announce(const String& text);

    // What the window reports; a control overrides what it handles differently.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // Takes the parent's font and colour while the control keeps its parent's.
    void ParentChanged();
    // Its window's scale changed: its native object, if it has one, takes it.
    virtual void ScaleChanged() {}
    // How its window's design is put on the screen's pixels (none outside a window).
    [[nodiscard]] const Scaling& Scale() const;

protected:
    // Paints at once what waits to be painted of the control's window.
    virtual void UpdateNow() {}
    virtual void FontChanged() { Invalidate(); }
    virtual void ColorChanged() { Invalidate(); }
    virtual void BoundsChanged(const TRect& /*former*/) {}
    virtual void VisibleChanged() { Invalidate(); }
    // Its name for a screen reader may have changed.
    virtual void AccessibleChanged();

    int left_ = 0;
    int top_ = 0;
    int w_ = 0;
    int h_ = 0;

private:
    void SetVisible(bool v);
    void SetAccessibleName(String v);

    TFont font_;
    TWinControl* parent_ = nullptr;
    String hint_;
    String accessibleName_;
    String accessibleDescription_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    bool parentFont_ = true;
    bool parentColor_ = true;
    bool visible_ = true;
    bool clicked_ = false;
    bool settingParentFont_ = false;
    TCursor cursor_ = crDefault;
    TColor color_ = clBtnFace;
};

// A windowless control: its window paints it, calling Paint with its canvas on the paint under
// way, and finds it under the mouse.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* const Canvas{&canvas_};

    void Invalidate() override;
    // Called by its window's paint: the control's turn on the device.
    void PaintOn(backend::PaintDevice& device);
    // Where it is painted, in the screen's pixels: its place on the window's scale.
    [[nodiscard]] virtual TRect ScreenBounds() const;

protected:
    virtual void Paint() {}
    void UpdateNow() override;
    void BoundsChanged(const TRect& former) override;

private:
    TCanvas canvas_;
    TRect painted_{}; // where it was last painted, to be painted over when it moves
};

// A control with a native object of its own: it can hold other controls and take the keyboard
// focus. Its native object is made once it is placed in a window, and goes when it leaves it.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    Property<int> TabOrder{[this] { return tabOrder_; }, [this](int v) { tabOrder_ = v; }};
    Property<bool> TabStop{[this] { return tabStop_; }, [this](bool v) { SetTabStop(v); }};

    [[nodiscard]] int ControlCount() const { return static_cast<int>(controls_.size()); }
    [[nodiscard]] TControl* Controls(int i) const {
        return controls_.at(static_cast<std::size_t>(i));
    }
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    // Frees every control placed in this one, as the original does: a window takes its
    // controls with it, whoever owns them.
    void DestroyControls();

    void SetParent(TWinControl* parent) override;
    void Invalidate() override;
    void ScaleChanged() override;
    void SetFocus();
    [[nodiscard]] bool Focused() const;
    // A key pressed while it has the keyboard focus; true when it used it.
    virtual bool FocusedKey(WORD /*key*/, TShiftState /*shift*/) { return false; }
    [[nodiscard]] bool CanFocus() const { return tabStop_ && Visible() && peer_ != nullptr; }
    // The native object (a QWidget*, an HWND), or null before the control is placed.
    [[nodiscard]] virtual void* Handle() const;
    [[nodiscard]] backend::ControlPeer* Peer() const { return peer_.get(); }

protected:
    void UpdateNow() override;
    // The native object of this kind of control, made in the window's native window.
    virtual std::unique_ptr<backend::ControlPeer> CreatePeer(backend::WindowPeer& window);
    // Gives a new native object everything the control holds.
    virtual void PeerCreated();
    void FontChanged() override;
    void BoundsChanged(const TRect& former) override;
    void VisibleChanged() override;
    virtual void SetTabStop(bool v);
    // The native control took or lost the keyboard focus.
    void NoteFocus(bool focused);
    // Gives the native object the control's name for screen readers.
    void AccessibleChanged() override;

private:
    std::vector<TControl*> controls_;
    std::unique_ptr<backend::ControlPeer> peer_;
    int tabOrder_ = -1;
    bool tabStop_ = false;
};

} // namespace vcl
