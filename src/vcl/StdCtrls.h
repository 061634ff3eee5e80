// Text labels, the owner-drawn list box and the push button.
#pragma once

#include "Controls.h"

#include <vector>

namespace vcl {

// A text label. "&&" in the caption shows one "&"; it sizes itself to its text unless told not
// to, keeping its position (and, when the text wraps, its width).
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner);

    Property<String> Caption{[this] { return caption_; },
                             [this](String v) {
                                 caption_ = std::move(v);
                                 AdjustBounds();
                                 Invalidate();
                             }};
    Property<bool> WordWrap{[this] { return wordWrap_; },
                            [this](bool v) {
                                wordWrap_ = v;
                                AdjustBounds();
                            }};
    Property<bool> Transparent{[this] { return transparent_; },
                               [this](bool v) {
                                   transparent_ = v;
                                   Invalidate();
                               }};
    Property<bool> AutoSize{[this] { return autoSize_; },
                            [this](bool v) {
                                autoSize_ = v;
                                AdjustBounds();
                            }};
    Property<bool> ShowAccelChar{[this] { return showAccel_; },
                                 [this](bool v) {
                                     showAccel_ = v;
                                     AdjustBounds();
                                 }};

    // The caption as shown, with "&&" made one "&" and single "&" markers dropped.
    [[nodiscard]] String DisplayText() const;
    void Loaded() override;

protected:
    void Paint() override;
    void PaintWidget(QPainter& painter) override;
    void FontChanged() override;

private:
    void AdjustBounds();

    String caption_;
    bool wordWrap_ = false;
    bool transparent_ = false;
    bool autoSize_ = true;
    bool showAccel_ = true;
};

enum TListBoxStyle : std::uint8_t {
    lbStandard,
    lbOwnerDrawFixed,
    lbOwnerDrawVariable,
    lbVirtual,
    lbVirtualOwnerDraw
};

enum TOwnerDrawStateFlag : std::uint16_t {
    odSelected = 0x01,
    odGrayed = 0x02,
    odDisabled = 0x04,
    odChecked = 0x08,
    odFocused = 0x10,
    odDefault = 0x20,
};
using TOwnerDrawState = std::uint16_t;

class TListBox;
using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect& Rect, TOwnerDrawState State)>;

class ListBoxWidget;

// A list of texts whose rows the owner paints, each ItemHeight pixels high, with a vertical
// scroll bar once the rows overflow. A selected row gets no highlight of its own: the draw
// handler decides how every row looks.
class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* AOwner);
    ~TListBox() override;

    TStrings* const Items;
    TCanvas* const Canvas;
    Property<int> ItemHeight{[this] { return itemHeight_; }, [this](int v) { SetItemHeight(v); }};
    Property<int> TopIndex{[this] { return GetTopIndex(); }, [this](int v) { SetTopIndex(v); }};
    Property<int> ItemIndex{[this] { return itemIndex_; }, [this](int v) { SetItemIndex(v); }};
    Property<TListBoxStyle> Style{[this] { return style_; },
                                  [this](TListBoxStyle v) {
                                      style_ = v;
                                      Invalidate();
                                  }};
    Property<bool> IntegralHeight{[this] { return integralHeight_; },
                                  [this](bool v) { integralHeight_ = v; }};
    Property<bool> ExtendedSelect{[this] { return extendedSelect_; },
                                  [this](bool v) { extendedSelect_ = v; }};
    TDrawItemEvent OnDrawItem;

    // Rows that fit wholly in the list's client area.
    [[nodiscard]] int VisibleRows() const;
    // The rectangle of a row in the list's client coordinates.
    [[nodiscard]] TRect ItemRect(int index) const;
    // The row under a point of the client area, or -1.
    [[nodiscard]] int ItemAtPos(int x, int y) const;

    // Called by the list's widget.
    void PaintRows(QPainter& painter);
    void ItemsChanged();
    void RowClicked(int index);
    using TControl::DblClick;
    void MoveCaret(int delta, bool page, bool toEnd, bool toStart);

private:
    friend class ListBoxItems;
    void SetItemHeight(int v);
    [[nodiscard]] int GetTopIndex() const;
    void SetTopIndex(int v);
    void SetItemIndex(int v);
    void DrawItem(int index, TRect rect, TOwnerDrawState state);

    ListBoxWidget* list_;
    std::unique_ptr<TStrings> items_;
    std::unique_ptr<TCanvas> canvas_;
    std::vector<String> rows_;
    int itemHeight_ = 13;
    int itemIndex_ = -1;
    TListBoxStyle style_ = lbStandard;
    bool integralHeight_ = false;
    bool extendedSelect_ = true;
};

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

// A push button; its ModalResult ends a modal showing of its window.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    Property<String> Caption{[this] { return caption_; },
                             [this](const String& v) { SetCaption(v); }};
    Property<TModalResult> ModalResult{[this] { return modalResult_; },
                                       [this](TModalResult v) { modalResult_ = v; }};
    void Click() override;

protected:
    void FontChanged() override;

private:
    void SetCaption(const String& v);
    String caption_;
    TModalResult modalResult_ = mrNone;
};

} // namespace vcl
