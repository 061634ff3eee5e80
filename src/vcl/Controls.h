// Controls: the position, size, hint, cursor, mouse events and repaint that every control has;
// windowless graphic controls that paint on a canvas; windowed controls that can take the focus.
#pragma once

#include "Classes.h"
#include "Graphics.h"

#include <functional>
#include <memory>

class QWidget;
class QPainter;

namespace vcl {

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag : std::uint16_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64
};
using TShiftState = std::uint16_t;

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crHandPoint = -21;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

class TWinControl;
class TForm;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    Property<int> Left{[this] { return left_; }, [this](int v) { SetBounds(v, top_, w_, h_); }};
    Property<int> Top{[this] { return top_; }, [this](int v) { SetBounds(left_, v, w_, h_); }};
    Property<int> Width{[this] { return w_; }, [this](int v) { SetBounds(left_, top_, v, h_); }};
    Property<int> Height{[this] { return h_; }, [this](int v) { SetBounds(left_, top_, w_, v); }};
    Property<String> Hint{[this] { return hint_; },
                          [this](String v) {
                              hint_ = std::move(v);
                              UpdateHint();
                          }};
    Property<bool> ShowHint{[this] { return showHint_; },
                            [this](bool v) {
                                showHint_ = v;
                                parentShowHint_ = false;
                                UpdateHint();
                            }};
    Property<bool> ParentShowHint{[this] { return parentShowHint_; },
                                  [this](bool v) {
                                      parentShowHint_ = v;
                                      UpdateHint();
                                  }};
    Property<TCursor> Cursor{[this] { return cursor_; }, [this](TCursor v) { SetCursor(v); }};
    Property<bool> Visible{[this] { return visible_; }, [this](bool v) { SetVisible(v); }};
    Property<TColor> Color{[this] { return color_; },
                           [this](TColor v) {
                               color_ = v;
                               parentColor_ = false;
                               Invalidate();
                           }};
    Property<bool> ParentColor{[this] { return parentColor_; },
                               [this](bool v) { parentColor_ = v; }};
    Property<bool> ParentFont{[this] { return parentFont_; }, [this](bool v) { parentFont_ = v; }};
    // The control's font; a control takes its parent's font until its own is set.
    TFont* const Font;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;

    void SetBounds(int left, int top, int width, int height);
    [[nodiscard]] TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    // Repaints at once; Invalidate asks for a repaint when the loop is next idle.
    void Refresh();
    void Repaint() { Refresh(); }
    void Invalidate();
    [[nodiscard]] TRect ClientRect() const { return TRect{0, 0, w_, h_}; }
    [[nodiscard]] TForm* ParentForm() const;

    // The toolkit widget that stands for this control.
    [[nodiscard]] QWidget* Widget() const { return widget_; }

    // What the layer's widgets report; a control overrides what it handles differently.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // Paints the control through the given painter.
    virtual void PaintWidget(QPainter& painter);
    // Takes the parent's font and colour while the control keeps its parent's.
    void ParentChanged();
    void UpdateHint();

protected:
    // A control made on its own kind of widget passes it here, before it is parented.
    void SetWidget(QWidget* widget);
    // Gives up the widget without freeing it (a window frees its own).
    void ReleaseWidget() { widget_ = nullptr; }
    virtual void FontChanged() { Invalidate(); }
    virtual void BoundsChanged() {}

    int left_ = 0;
    int top_ = 0;
    int w_ = 0;
    int h_ = 0;

private:
    void SetCursor(TCursor c);
    void SetVisible(bool v);

    QWidget* widget_ = nullptr;
    TWinControl* parent_ = nullptr;
    std::unique_ptr<TFont> font_;
    String hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    bool parentFont_ = true;
    bool parentColor_ = true;
    bool visible_ = true;
    bool clicked_ = false;
    TCursor cursor_ = crDefault;
    TColor color_ = clBtnFace;
    bool settingParentFont_ = false;
};

// A windowless control: it paints itself on its canvas in Paint.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* const Canvas;
    void PaintWidget(QPainter& painter) override;

protected:
    virtual void Paint() {}

private:
    std::unique_ptr<TCanvas> canvas_;
};

// A control with a window of its own: it can hold other controls and take the keyboard focus.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    Property<int> TabOrder{[this] { return tabOrder_; }, [this](int v) { tabOrder_ = v; }};
    Property<bool> TabStop{[this] { return tabStop_; }, [this](bool v) { SetTabStop(v); }};

    [[nodiscard]] int ControlCount() const { return static_cast<int>(controls_.size()); }
    [[nodiscard]] TControl* Controls(int i) const {
        return controls_.at(static_cast<std::size_t>(i));
    }
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    // The widget that child controls live in.
    [[nodiscard]] virtual QWidget* ClientWidget() const { return Widget(); }
    void SetFocus();
    [[nodiscard]] bool Focused() const;

protected:
    virtual void SetTabStop(bool v);
    void FontChanged() override;

private:
    std::vector<TControl*> controls_;
    int tabOrder_ = -1;
    bool tabStop_ = false;
};

} // namespace vcl
