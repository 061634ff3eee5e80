// Controls on toolkit widgets: geometry, parent, font and colour inheritance, hints, cursor and
// the mouse events that become the game's mouse-down and click handlers.
#include "Controls.h"

#include "Forms.h"
#include "LayerWidgets.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vcl {

TMouseButton ToMouseButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

TShiftState ToShiftState(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s = 0;
    s |= m.testFlag(Qt::ShiftModifier) ? ssShift : 0;
    s |= m.testFlag(Qt::AltModifier) ? ssAlt : 0;
    s |= m.testFlag(Qt::ControlModifier) ? ssCtrl : 0;
    s |= b.testFlag(Qt::LeftButton) ? ssLeft : 0;
    s |= b.testFlag(Qt::RightButton) ? ssRight : 0;
    s |= b.testFlag(Qt::MiddleButton) ? ssMiddle : 0;
    return s;
}

// ---- the windowless control's widget ----

ControlWidget::ControlWidget(TControl* control) : control_(control) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground, false);
}

void ControlWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    SafeCall([&] { control_->PaintWidget(painter); });
}

void ControlWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    control_->MouseDown(ToMouseButton(event->button()),
                        ToShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    control_->MouseUp(ToMouseButton(event->button()),
                      ToShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click: a mouse-down and a double click, but no click.
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        control_->DblClick();
    }
    control_->MouseDown(
        ToMouseButton(event->button()),
        static_cast<TShiftState>(ToShiftState(event->modifiers(), event->buttons()) | ssDouble),
        p.x(), p.y());
}

// ---- TControl ----

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), Font(new TFont), font_(Font) {
    Font->OnChange = [this] {
        if (!settingParentFont_) {
            parentFont_ = false;
        }
        FontChanged();
    };
}

TControl::~TControl() {
    if (parent_ != nullptr) {
        parent_->RemoveControl(this);
    }
    delete widget_; // NOLINT(cppcoreguidelines-owning-memory): the control owns its widget
}

void TControl::SetWidget(QWidget* widget) {
    widget_ = widget;
    widget_->hide();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    w_ = std::max(0, width);
    h_ = std::max(0, height);
    BoundsChanged();
    if (widget_ != nullptr && parent_ != nullptr) {
        widget_->setGeometry(left_, top_, w_, h_);
    }
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) {
        return;
    }
    if (parent_ != nullptr) {
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    if (parent_ == nullptr) {
        if (widget_ != nullptr) {
            widget_->hide();
            widget_->setParent(nullptr);
        }
        return;
    }
    parent_->InsertControl(this);
    if (widget_ != nullptr) {
        widget_->setParent(parent_->ClientWidget());
        widget_->setGeometry(left_, top_, w_, h_);
        // Windowless controls stack in creation order, all under the windowed ones.
        if (dynamic_cast<TWinControl*>(this) == nullptr) {
            for (int i = 0; i < parent_->ControlCount(); ++i) {
                TControl* sibling = parent_->Controls(i);
                if (dynamic_cast<TWinControl*>(sibling) != nullptr && sibling->Widget()) {
                    widget_->stackUnder(sibling->Widget());
                    break;
                }
            }
        }
        widget_->setVisible(visible_);
    }
    ParentChanged();
}

void TControl::ParentChanged() {
    if (parent_ == nullptr) {
        return;
    }
    if (parentFont_) {
        settingParentFont_ = true;
        Font->Assign(*parent_->Font);
        settingParentFont_ = false;
    }
    if (parentColor_) {
        color_ = parent_->Color;
    }
    UpdateHint();
}

void TControl::UpdateHint() {
    if (widget_ == nullptr) {
        return;
    }
    // A control that follows its parent shows hints when the nearest one that decides does.
    const TControl* decides = this;
    while (decides->parentShowHint_ && decides->parent_ != nullptr) {
        decides = decides->parent_;
    }
    const bool show = decides->showHint_;
    widget_->setToolTip(show ? QString::fromStdString(hint_) : QString());
}

void TControl::SetCursor(TCursor c) {
    cursor_ = c;
    if (widget_ == nullptr) {
        return;
    }
    switch (c) {
    case crHandPoint:
        widget_->setCursor(Qt::PointingHandCursor);
        break;
    case crArrow:
        widget_->setCursor(Qt::ArrowCursor);
        break;
    default:
        widget_->unsetCursor();
        break;
    }
}

void TControl::SetVisible(bool v) {
    visible_ = v;
    if (widget_ != nullptr && parent_ != nullptr) {
        widget_->setVisible(v);
    }
}

void TControl::Refresh() {
    if (widget_ != nullptr && widget_->isVisible()) {
        widget_->repaint();
    }
}

void TControl::Invalidate() {
    if (widget_ != nullptr) {
        widget_->update();
    }
}

TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->parent_ != nullptr) {
        c = c->parent_;
    }
    return dynamic_cast<TForm*>(
        const_cast<TControl*>(c)); // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

void TControl::Click() {
    if (OnClick) {
        SafeCall([this] { OnClick(this); });
    }
}

void TControl::DblClick() {
    if (OnDblClick) {
        SafeCall([this] { OnDblClick(this); });
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && (shift & ssDouble) == 0) {
        clicked_ = true;
    }
    if (OnMouseDown) {
        SafeCall([&] { OnMouseDown(this, button, shift, x, y); });
    }
}

void TControl::MouseUp(TMouseButton button, TShiftState /*shift*/, int x, int y) {
    // A click is a left press and release on the control.
    if (button == mbLeft && clicked_) {
        clicked_ = false;
        if (x >= 0 && y >= 0 && x < w_ && y < h_) {
            Click();
        }
    }
}

void TControl::PaintWidget(QPainter& /*painter*/) {}

// ---- TGraphicControl ----

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), Canvas(new TCanvas), canvas_(Canvas) {
    SetWidget(new ControlWidget(this));
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::PaintWidget(QPainter& painter) {
    Canvas->BeginPaint(&painter);
    Paint();
    Canvas->EndPaint();
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

void TWinControl::InsertControl(TControl* c) {
    controls_.push_back(c);
}

void TWinControl::RemoveControl(TControl* c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
}

void TWinControl::FontChanged() {
    for (TControl* c : controls_) {
        c->ParentChanged();
    }
    Invalidate();
}

void TWinControl::SetFocus() {
    if (Widget() != nullptr) {
        Widget()->setFocus(Qt::OtherFocusReason);
    }
}

bool TWinControl::Focused() const {
    return Widget() != nullptr && Widget()->hasFocus();
}

void TWinControl::SetTabStop(bool v) {
    tabStop_ = v;
    if (Widget() != nullptr) {
        Widget()->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

} // namespace vcl
