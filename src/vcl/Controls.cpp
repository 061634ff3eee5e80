// Controls: geometry, parent, font and colour inheritance, hints, repaint, the mouse events that
// become the game's mouse-down and click handlers, and the native objects of windowed controls.
#include "Controls.h"

#include "Accessibility.h"
#include "Application.h"
#include "Backend.h"

#include <algorithm>

namespace vcl {

// ---- TControl ----

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    // Runs on a change of this control's font. A change made directly ends the following of the
    // parent's font; one made by ParentChanged does not, since that raises settingParentFont_
    // around its Assign.
    font_.OnChange = [this] {
        if (!settingParentFont_) {
            parentFont_ = false;
        }
        FontChanged();
    };
}

TControl::~TControl() {
    if (parent_ != nullptr) {
        parent_->RemoveControl(this);
        parent_ = nullptr;
    }
}

// Positions are clamped to MaxCoordinate either way and sizes to 0 and up, so a width of -10 is
// stored as 0. BoundsChanged runs only when the clamped rectangle differs from the former one.
void TControl::SetBounds(int left, int top, int width, int height) {
    const TRect former = BoundsRect();
    left_ = std::clamp(left, -MaxCoordinate, MaxCoordinate);
    top_ = std::clamp(top, -MaxCoordinate, MaxCoordinate);
    w_ = std::clamp(width, 0, MaxCoordinate);
    h_ = std::clamp(height, 0, MaxCoordinate);
    if (former != BoundsRect()) {
        BoundsChanged(former);
    }
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) {
        return;
    }
    if (parent_ != nullptr) {
        // Must come before the removal: a graphic control finds the form to repaint through
        // parent_.
        Invalidate();
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->InsertControl(this);
        ParentChanged();
        Invalidate();
    }
}

void TControl::ParentChanged() {
    if (parent_ == nullptr) {
        return;
    }
    if (parentFont_) {
        // Without this flag the copied font would count as the control's own, and the control
        // would stop following its parent after the first copy.
        settingParentFont_ = true;
        font_.Assign(*parent_->Font);
        settingParentFont_ = false;
    }
    if (parentColor_) {
        color_ = parent_->Color;
    }
}

bool TControl::HintShown() const {
    // A control that follows its parent shows hints when the nearest one that decides does.
    const TControl* decides = this;
    // A control without a parent decides for itself, even if it is set to follow.
    while (decides->parentShowHint_ && decides->parent_ != nullptr) {
        decides = decides->parent_;
    }
    return decides->showHint_;
}

void TControl::SetAccessibleName(String v) {
    accessibleName_ = std::move(v);
    AccessibleChanged();
}

void TControl::AccessibleChanged() {
    access::NameChanged(*this);
}

void TControl::Announce(const String& text) {
    access::Announced(*this, text);
}

void TControl::SetVisible(bool v) {
    if (v == visible_) {
        return;
    }
    if (!v) {
        // Done while visible_ is still true, because a graphic control's Invalidate does nothing
        // once it is hidden.
        Invalidate(); // the place it leaves
    }
    visible_ = v;
    VisibleChanged();
}

void TControl::Refresh() {
    Invalidate();
    if (Showing()) {
        UpdateNow();
    }
}

void TControl::Invalidate() {}

// Climbs the parents, each of which must be visible, and ends at a control without a parent, which
// counts only if it is a visible form. A control outside any form is therefore never showing.
bool TControl::Showing() const {
    if (!visible_) {
        return false;
    }
    if (parent_ != nullptr) {
        return parent_->Showing();
    }
    const auto* form = dynamic_cast<const TForm*>(this);
    return form != nullptr && form->Visible();
}

const Scaling& TControl::Scale() const {
    static const Scaling none;
    const TForm* form = ParentForm();
    return form != nullptr ? form->Scale() : none;
}

// The search starts with the control itself, so a form gets itself back; callers that want another
// control's form compare the result with this.
TForm* TControl::ParentForm() const {
    for (const TControl* c = this; c != nullptr; c = c->parent_) {
        if (const auto* form = dynamic_cast<const TForm*>(c); form != nullptr) {
            return const_cast<TForm*>(form);
        }
    }
    return nullptr;
}

void TControl::Click() {
    if (OnClick) {
        RunCommand(this, [this] { OnClick(this); });
    }
}

void TControl::DblClick() {
    if (OnDblClick) {
        RunCommand(this, [this] { OnDblClick(this); });
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The second press of a double click does not arm clicked_, so press, release, double press,
    // release calls Click once, at the first release.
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
        // Cleared wherever the release falls, so a press dragged off the control is spent and a
        // later release alone cannot click.
        clicked_ = false;
        if (ClientRect().Contains(x, y)) {
            Click();
        }
    }
}

// ---- TGraphicControl ----

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TGraphicControl::~TGraphicControl() {
    // The window shows what was under the control.
    SetParent(nullptr);
}

void TGraphicControl::Invalidate() {
    TForm* form = ParentForm();
    if (form != nullptr && Visible()) {
        form->InvalidateSurface(ScreenBounds());
    }
}

void TGraphicControl::UpdateNow() {
    if (TForm* form = ParentForm(); form != nullptr) {
        form->UpdateSurface();
    }
}

void TGraphicControl::BoundsChanged(const TRect& former) {
    if (TForm* form = ParentForm(); form != nullptr && Visible()) {
        // Where it was painted (a label's text may reach past its place) and where it goes.
        form->InvalidateSurface(painted_);
        form->InvalidateSurface(Scale()(former));
        form->InvalidateSurface(ScreenBounds());
    }
}

TRect TGraphicControl::ScreenBounds() const {
    return Scale()(BoundsRect());
}

void TGraphicControl::PaintOn(backend::PaintDevice& device) {
    painted_ = ScreenBounds();
    device.BeginPart(painted_);
    canvas_.BeginPaint(&device, Scale(), TPoint{left_, top_});
    // An error in the painting ends this control's paint where it got to; it is shown once the
    // paint is over.
    SafeCall([this] { Paint(); });
    // SafeCall keeps a painting error from leaving this method, so the canvas and the device part
    // are closed after a failed paint too.
    canvas_.EndPaint();
    device.EndPart();
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // Children go first, since each one's destructor calls RemoveControl here and needs controls_
    // alive.
    DestroyControls();
    peer_.reset();
}

void TWinControl::DestroyControls() {
    while (!controls_.empty()) {
        // The loop ends only because the child's destructor takes it off controls_ through
        // RemoveControl. The back is read anew each round, as a child may own siblings that are
        // deleted with it.
        delete controls_.back(); // it leaves this list, and its owner's, as it goes
    }
}

void TWinControl::InsertControl(TControl* c) {
    controls_.push_back(c);
}

void TWinControl::RemoveControl(TControl* c) {
    // The form is told while c is still in the list.
    if (TForm* form = ParentForm(); form != nullptr) {
        form->ControlLeaving(c);
    }
    // Controls mostly leave from the end: the newest first.
    if (!controls_.empty() && controls_.back() == c) {
        controls_.pop_back();
        return;
    }
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
}

void TWinControl::SetParent(TWinControl* parent) {
    if (parent == Parent()) {
        return;
    }
    // The native object is made from a form's window, so the old one is dropped before the move
    // and another is made from the new parent's form. While the base method runs there is no peer,
    // and font changes reach only the stored state until PeerCreated.
    peer_.reset();
    TControl::SetParent(parent);
    TForm* form = parent != nullptr ? parent->ParentForm() : nullptr;
    if (form != nullptr && form != this) {
        peer_ = CreatePeer(form->WindowPeer());
        if (peer_ != nullptr) {
            PeerCreated();
        }
    }
}

std::unique_ptr<backend::ControlPeer> TWinControl::CreatePeer(backend::WindowPeer& /*window*/) {
    return nullptr;
}

// Needs a non-null peer_. Hands over the state gathered while there was none; visibility comes
// last, so the font and place are set before the control appears.
void TWinControl::PeerCreated() {
    peer_->SetFont(ScaledFace(Font->Face(), Scale()));
    peer_->SetBounds(Scale()(BoundsRect()));
    peer_->SetTabStop(tabStop_);
    peer_->SetAccessibleName(AccessibleText());
    peer_->SetVisible(Visible());
}

void TWinControl::Invalidate() {
    if (peer_ != nullptr) {
        peer_->Invalidate();
    }
}

void TWinControl::UpdateNow() {
    if (peer_ != nullptr) {
        peer_->Update();
    }
}

void TWinControl::FontChanged() {
    // Each child copies the font only if it follows its parent, and its own FontChanged then
    // carries it further down.
    for (TControl* c : controls_) {
        c->ParentChanged();
    }
    if (peer_ != nullptr) {
        peer_->SetFont(ScaledFace(Font->Face(), Scale()));
    }
    Invalidate();
}

void TWinControl::BoundsChanged(const TRect& /*former*/) {
    if (peer_ != nullptr) {
        peer_->SetBounds(Scale()(BoundsRect()));
    }
}

void TWinControl::VisibleChanged() {
    if (peer_ != nullptr) {
        peer_->SetVisible(Visible());
    }
}

void TWinControl::NoteFocus(bool focused) {
    if (focused) {
        // ParentForm returns the form itself when the form takes the focus, and that is not a
        // windowed control on it.
        if (TForm* form = ParentForm(); form != nullptr && form != this) {
            form->WindowedFocused();
        }
        access::FocusReceived(*this);
    }
    Invalidate();
}

void TWinControl::AccessibleChanged() {
    if (peer_ != nullptr) {
        peer_->SetAccessibleName(AccessibleText());
    }
    TControl::AccessibleChanged();
}

// The stored font and bounds stay unscaled, so each new scale is worked out from the original
// values and rounding does not add up.
void TWinControl::ScaleChanged() {
    if (peer_ != nullptr) {
        peer_->SetFont(ScaledFace(Font->Face(), Scale()));
        peer_->SetBounds(Scale()(BoundsRect()));
    }
}

// Without a native object the request is dropped, not kept for later.
void TWinControl::SetFocus() {
    if (peer_ != nullptr) {
        peer_->SetFocus();
    }
}

bool TWinControl::Focused() const {
    return peer_ != nullptr && peer_->Focused();
}

void* TWinControl::Handle() const {
    return peer_ != nullptr ? peer_->Handle() : nullptr;
}

void TWinControl::SetTabStop(bool v) {
    // Kept here as well, so that PeerCreated can pass it to a peer made later.
    tabStop_ = v;
    if (peer_ != nullptr) {
        peer_->SetTabStop(v);
    }
}

} // namespace vcl
