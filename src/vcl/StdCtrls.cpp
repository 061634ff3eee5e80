// Text labels, the owner-drawn list box and the push button.
#include "StdCtrls.h"

#include "Accessibility.h"
#include "Backend.h"
#include "Forms.h"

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
            backend::Current().TextBlock(Font->Face().Scaled(Scale()), caption_, 0, Flags());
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
    backend::ListBoxPeer* list = List();
    list->SetItemHeight(Scale().Length(itemHeight_));
    list->SetColor(ColorToRgb(Color));
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        list->RowAdded(i);
    }
    TWinControl::PeerCreated();
    list->SetTopIndex(topIndex_);
    list->SetItemIndex(itemIndex_);
}

void TListBox::ScaleChanged() {
    if (List() != nullptr) {
        List()->SetItemHeight(Scale().Length(itemHeight_));
    }
    TWinControl::ScaleChanged();
}

void TListBox::ColorChanged() {
    if (List() != nullptr) {
        List()->SetColor(ColorToRgb(Color));
    }
    Invalidate();
}

TRect TListBox::RowArea() const {
    return List() != nullptr ? Scale().Back(List()->RowArea()) : ClientRect();
}

int TListBox::VisibleRows() const {
    return std::max(1, RowArea().Height() / std::max(1, itemHeight_));
}

TRect TListBox::ItemRect(int index) const {
    const int y = (index - GetTopIndex()) * itemHeight_;
    return TRect{0, y, RowArea().Width(), y + itemHeight_};
}

int TListBox::ItemAtPos(int x, int y) const {
    const TRect area = RowArea();
    if (x < 0 || y < 0 || x >= area.Width() || y >= area.Height()) {
        return -1;
    }
    const int row = GetTopIndex() + y / std::max(1, itemHeight_);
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
    if (List() != nullptr) {
        List()->SetItemHeight(Scale().Length(itemHeight_));
    }
}

int TListBox::GetTopIndex() const {
    return List() != nullptr ? List()->TopIndex() : topIndex_;
}

void TListBox::SetTopIndex(int v) {
    // Kept within the rows: the last row can be the first one shown, no further.
    topIndex_ = std::clamp(v, 0, std::max(0, static_cast<int>(rows_.size()) - 1));
    if (List() != nullptr) {
        List()->SetTopIndex(v);
    }
}

int TListBox::GetItemIndex() const {
    return List() != nullptr ? List()->ItemIndex() : itemIndex_;
}

void TListBox::SetItemIndex(int v) {
    itemIndex_ = v >= 0 && v < static_cast<int>(rows_.size()) ? v : -1;
    if (List() != nullptr) {
        List()->SetItemIndex(itemIndex_);
    }
}

void TListBox::RowAdded() {
    const int index = static_cast<int>(rows_.size()) - 1;
    if (List() != nullptr) {
        List()->RowAdded(index);
    }
    access::RowAdded(*this, index);
}

void TListBox::RowsCleared() {
    itemIndex_ = -1;
    topIndex_ = 0;
    if (List() != nullptr) {
        List()->RowsCleared();
    }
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

bool TListBox::NavigationKey(WORD key) {
    const int current = GetItemIndex();
    auto step = [current](int delta) { return current < 0 ? 0 : current + delta; };
    switch (key) {
    case VK_UP:
        MoveCurrent(step(-1));
        return true;
    case VK_DOWN:
        MoveCurrent(step(1));
        return true;
    case VK_PRIOR:
        MoveCurrent(step(-VisibleRows()));
        return true;
    case VK_NEXT:
        MoveCurrent(step(VisibleRows()));
        return true;
    case VK_HOME:
        MoveCurrent(0);
        return true;
    case VK_END:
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
    const int top = GetTopIndex();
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

void TButton::Click() {
    // The window's modal result first, so that the handler may still change it.
    if (TForm* form = ParentForm(); form != nullptr && modalResult_ != mrNone) {
        form->ModalResult = modalResult_;
    }
    TWinControl::Click();
}

} // namespace vcl
