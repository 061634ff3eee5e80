// Text labels, the owner-drawn list box and the push button.
#include "StdCtrls.h"

#include "Accessibility.h"
#include "Application.h"

#include <algorithm>

namespace vcl {

// ---- TLabel ----

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 65, 17);
}

String TLabel::DisplayText() const {
    return showAccel_ ? StripAccelChars(caption_) : caption_;
}

String TLabel::AccessibleText() const {
    const String name = AccessibleName;
    return name.empty() ? DisplayText() : name;
}

bool TLabel::IsLink() const {
    return static_cast<bool>(OnClick) && static_cast<TCursor>(Cursor) == crHandPoint;
}

unsigned TLabel::Flags() const {
    return (wordWrap_ ? unsigned{tfWordBreak} : 0U) | (showAccel_ ? unsigned{tfShowAccel} : 0U);
}

void TLabel::AdjustBounds() {
    // While its description is read the label waits for all its settings (Loaded).
    if (!autoSize_ || Loading()) {
        return;
    }
    const TSize size = backend::Current().TextBlock(Font->Face(), caption_, w_, Flags());
    SetBounds(left_, top_, wordWrap_ ? w_ : size.cx, size.cy);
}

TRect TLabel::ScreenBounds() const {
    TRect r = TGraphicControl::ScreenBounds();
    if (autoSize_ && !wordWrap_ && !Scale().Identity()) {
        const TSize text =
            backend::Current().TextBlock(ScaledFace(Font->Face(), Scale()), caption_, 0, Flags());
        r.Right = std::max(r.Right, r.Left + text.cx);
        r.Bottom = std::max(r.Bottom, r.Top + text.cy);
    }
    return r;
}

void TLabel::Loaded() {
    AdjustBounds();
}

void TLabel::FontChanged() {
    AdjustBounds();
    Invalidate();
}

void TLabel::Paint() {
    if (!transparent_) {
        Canvas->Brush->Color = Color;
        Canvas->FillRect(ClientRect());
    }
    Canvas->Font->Assign(*Font);
    Canvas->TextRect(ClientRect(), caption_, Flags());
}

// ---- TListBox ----

// The list's Items: the row texts, kept by the list itself.
class ListBoxItems : public TStrings {
public:
    explicit ListBoxItems(TListBox* list) : list_(list) {}
    int Add(const String& s) override {
        list_->rows_.push_back(s);
        list_->RowAdded();
        return static_cast<int>(list_->rows_.size()) - 1;
    }
    void Clear() override {
        // A screen reader is told the rows go while they are still there to be placed.
        access::RowsRemoving(*list_);
        list_->rows_.clear();
        list_->RowsCleared();
    }
    [[nodiscard]] int GetCount() const override { return static_cast<int>(list_->rows_.size()); }
    [[nodiscard]] const String& Get(int index) const override {
        if (index < 0 || index >= GetCount()) {
            throw Exception("List index out of bounds (" + std::to_string(index) + ")");
        }
        return list_->rows_[static_cast<std::size_t>(index)];
    }

private:
    TListBox* list_;
};

TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner), Items(new ListBoxItems(this)), items_(Items) {
    Color = clWindow;
    ParentColor = false;
    TabStop = true;
    SetBounds(0, 0, 121, 97);
}

TListBox::~TListBox() = default;

backend::ListBoxPeer* TListBox::List() const {
    return static_cast<backend::ListBoxPeer*>(Peer());
}

std::unique_ptr<backend::ControlPeer> TListBox::CreatePeer(backend::WindowPeer& window) {
    return backend::Current().CreateListBox(*this, window);
}

void TListBox::PeerCreated() {
    TWinControl::PeerCreated();
    UpdateScrollBar();
}

void TListBox::ScaleChanged() {
    TWinControl::ScaleChanged();
    UpdateScrollBar();
}

void TListBox::BoundsChanged(const TRect& former) {
    TWinControl::BoundsChanged(former);
    UpdateScrollBar();
}

void TListBox::Invalidate() {
    if (List() != nullptr) {
        const TRect area = List()->RowArea();
        List()->InvalidateRows({0, 0, area.Width(), area.Height()});
    }
}

void TListBox::InvalidateRow(int index) {
    if (List() != nullptr && index >= 0) {
        List()->InvalidateRows(Scale()(ItemRect(index)));
    }
}

TRect TListBox::RowArea() const {
    if (List() == nullptr) {
        return ClientRect();
    }
    // The native frame, in the screen's pixels, around the rows' area.
    return Scale().Back(List()->RowArea());
}

int TListBox::VisibleRows() const {
    return std::max(1, RowArea().Height() / std::max(1, itemHeight_));
}

TRect TListBox::ItemRect(int index) const {
    const int y = (index - topIndex_) * itemHeight_;
    return TRect{0, y, RowArea().Width(), y + itemHeight_};
}

int TListBox::ItemAtPos(int x, int y) const {
    const TRect area = RowArea();
    if (x < 0 || y < 0 || x >= area.Width() || y >= area.Height()) {
        return -1;
    }
    const int row = topIndex_ + y / std::max(1, itemHeight_);
    return row < static_cast<int>(rows_.size()) ? row : -1;
}

String TListBox::ItemSpeech(int index) const {
    const String& text = Items->Strings[index];
    String spoken;
    if (OnItemSpeech) {
        SafeCall([&] { spoken = OnItemSpeech(index, text); });
        return spoken;
    }
    return text;
}

void TListBox::SetItemHeight(int v) {
    itemHeight_ = std::clamp(v, 1, MaxCoordinate);
    UpdateScrollBar();
    Invalidate();
}

void TListBox::SetTopIndex(int v) {
    // Kept within the rows: the last row at the bottom is as far as the list scrolls.
    const int last = std::max(0, static_cast<int>(rows_.size()) - VisibleRows());
    const int top = std::clamp(v, 0, last);
    if (top == topIndex_) {
        return;
    }
    topIndex_ = top;
    UpdateScrollBar();
    Invalidate();
}

void TListBox::SetItemIndex(int v) {
    const int index = v >= 0 && v < static_cast<int>(rows_.size()) ? v : -1;
    if (index == itemIndex_) {
        return;
    }
    InvalidateRow(itemIndex_);
    itemIndex_ = index;
    InvalidateRow(itemIndex_);
}

void TListBox::UpdateScrollBar() {
    if (List() != nullptr) {
        // The rows that fit may change as the list does; the first one shown stays within them.
        topIndex_ =
            std::clamp(topIndex_, 0, std::max(0, static_cast<int>(rows_.size()) - VisibleRows()));
        List()->SetScrollBar(static_cast<int>(rows_.size()), VisibleRows(), topIndex_);
    }
}

void TListBox::RowAdded() {
    // The newest row is the current one, as a screen reader hears it: the keys go on from it.
    const int index = static_cast<int>(rows_.size()) - 1;
    UpdateScrollBar();
    SetItemIndex(index);
    access::RowAdded(*this, index);
}

void TListBox::RowsCleared() {
    itemIndex_ = -1;
    topIndex_ = 0;
    UpdateScrollBar();
    Invalidate();
    access::RowsCleared(*this);
}

void TListBox::DrawItem(backend::PaintDevice& device, int index, const TRect& rect,
                        TOwnerDrawState state) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) {
        return;
    }
    // The handler draws in the design's pixels, the row where the design puts it.
    canvas_.BeginPaint(&device, Scale());
    const bool selected = (state & odSelected) != 0;
    // What the list sets up before its owner draws, as the original does.
    canvas_.Font->Assign(*Font);
    canvas_.Brush->Color = selected ? clHighlight : static_cast<TColor>(Color);
    if (selected) {
        canvas_.Font->Color = clHighlightText;
    }
    TRect r = Scale().Back(rect);
    SafeCall([&] {
        if (OnDrawItem && style_ != lbStandard) {
            OnDrawItem(this, index, r, state);
            return;
        }
        canvas_.FillRect(r);
        canvas_.TextOut(r.Left + 2, r.Top, rows_[static_cast<std::size_t>(index)]);
        if ((state & odFocused) != 0) {
            canvas_.DrawFocusRect(r);
        }
    });
    canvas_.EndPaint();
}

void TListBox::PaintRows(backend::PaintDevice& device, const TRect& dirty) {
    // Each row from the first shown, in the screen's pixels of the rows' area, then the list's
    // own colour below the last one. The focus frame is on the current row, or on the first one
    // while there is none.
    const int count = static_cast<int>(rows_.size());
    const TRect area = List() != nullptr ? List()->RowArea() : TRect{};
    const int width = area.Width();
    const bool focused = Focused();
    const int caret = itemIndex_ >= 0 ? itemIndex_ : 0;
    int bottom = 0;
    for (int i = topIndex_; i < count && bottom < area.Height(); ++i) {
        const TRect rect = Scale()(ItemRect(i));
        bottom = rect.Bottom;
        if (rect.Intersect(dirty).Empty()) {
            continue;
        }
        TOwnerDrawState state = 0;
        state |= i == itemIndex_ ? odSelected : 0;
        state |= focused && i == caret ? odFocused : 0;
        device.BeginPart(rect);
        DrawItem(device, i, {0, 0, rect.Width(), rect.Height()}, state);
        device.EndPart();
    }
    if (bottom < area.Height()) {
        SafeCall([&] { device.FillRect({0, bottom, width, area.Height()}, ColorToRgb(Color)); });
    }
}

void TListBox::RowsMouse(MouseAction action, TMouseButton button, TShiftState shift, int x, int y) {
    const int designX = Scale().Back(x);
    const int designY = Scale().Back(y);
    if (action == MouseAction::Up) {
        MouseUp(button, shift, designX, designY);
        return;
    }
    SetFocus();
    const bool twice = action == MouseAction::DoubleClick;
    MouseDown(button, twice ? static_cast<TShiftState>(shift | ssDouble) : shift, designX, designY);
    if (button == mbLeft) {
        RowPressed(ItemAtPos(designX, designY));
    }
    if (twice) {
        DblClick();
    }
}

void TListBox::Wheel(int delta) {
    // Three rows a notch, as both desktops scroll a list; a part of a notch waits for the rest.
    wheel_ += delta;
    const int notches = wheel_ / 120;
    wheel_ -= notches * 120;
    if (notches != 0) {
        SetTopIndex(topIndex_ - 3 * notches);
    }
}

void TListBox::Scrolled(int firstRow) {
    SetTopIndex(firstRow);
}

void TListBox::FocusChanged(bool focused) {
    NoteFocus(focused);
}

bool TListBox::FocusedKey(WORD key, TShiftState shift) {
    if ((shift & (ssAlt | ssCtrl)) != 0) {
        return false;
    }
    const int current = itemIndex_;
    auto step = [current](int delta) { return current < 0 ? 0 : current + delta; };
    switch (key) {
    case key::Up:
        MoveCurrent(step(-1));
        return true;
    case key::Down:
        MoveCurrent(step(1));
        return true;
    case key::PageUp:
        MoveCurrent(step(-VisibleRows()));
        return true;
    case key::PageDown:
        MoveCurrent(step(VisibleRows()));
        return true;
    case key::Home:
        MoveCurrent(0);
        return true;
    case key::End:
        MoveCurrent(static_cast<int>(rows_.size()) - 1);
        return true;
    default:
        return false;
    }
}

void TListBox::MoveCurrent(int target) {
    const int count = static_cast<int>(rows_.size());
    if (count == 0) {
        return;
    }
    target = std::clamp(target, 0, count - 1);
    SetItemIndex(target);
    // The current row stays in view.
    const int top = topIndex_;
    if (target < top) {
        SetTopIndex(target);
    } else if (target >= top + VisibleRows()) {
        SetTopIndex(target - VisibleRows() + 1);
    }
    access::CurrentRowMoved(*this, target);
    Click();
}

void TListBox::RowPressed(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        return;
    }
    SetItemIndex(row);
    access::CurrentRowMoved(*this, row);
    Click();
}

// ---- TButton ----

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    SetBounds(0, 0, 75, 25);
}

std::unique_ptr<backend::ControlPeer> TButton::CreatePeer(backend::WindowPeer& window) {
    return backend::Current().CreateButton(*this, window);
}

void TButton::PeerCreated() {
    static_cast<backend::ButtonPeer*>(Peer())->SetCaption(caption_);
    TWinControl::PeerCreated();
}

void TButton::SetCaption(const String& v) {
    caption_ = v;
    if (Peer() != nullptr) {
        static_cast<backend::ButtonPeer*>(Peer())->SetCaption(v);
    }
    AccessibleChanged();
}

String TButton::AccessibleText() const {
    const String name = AccessibleName;
    return name.empty() ? StripAccelChars(caption_) : name;
}

bool TButton::FocusedKey(WORD key, TShiftState shift) {
    if ((shift & (ssAlt | ssCtrl)) != 0 || (key != key::Return && key != key::Space)) {
        return false;
    }
    Click();
    return true;
}

void TButton::Clicked() {
    Click();
}

void TButton::FocusChanged(bool focused) {
    NoteFocus(focused);
}

void TButton::Click() {
    // The window's modal result first, so that the handler may still change it.
    if (TForm* form = ParentForm(); form != nullptr && modalResult_ != mrNone) {
        form->ModalResult = modalResult_;
    }
    TWinControl::Click();
}

} // namespace vcl
