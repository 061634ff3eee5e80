// Text labels, the owner-drawn list box and the push button.
#pragma once

#include "Backend.h"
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
                                 AccessibleChanged();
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
    [[nodiscard]] String AccessibleText() const override;
    // A label that is clicked under the hand pointer.
    [[nodiscard]] bool IsLink() const override;
    void Loaded() override;
    // A label that sizes itself to its text keeps it whole at every scale: the text at the
    // screen's font may be a little wider than the design's times the scale.
    [[nodiscard]] TRect ScreenBounds() const override;

protected:
    void Paint() override;
    void FontChanged() override;

private:
    void AdjustBounds();
    [[nodiscard]] unsigned Flags() const;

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

using TDrawItemEvent =
    std::function<void(TWinControl* Control, int Index, TRect& Rect, TOwnerDrawState State)>;
// What a screen reader says for one row: its index and its text.
using TItemSpeechEvent = std::function<String(int Index, const String& Text)>;

// A list of texts whose rows the owner paints, each ItemHeight pixels high, with a vertical
// scroll bar once the rows overflow. The list is the layer's on every platform: its native object
// is only a framed surface with a scroll bar, and the rows, the current row, the keys, the mouse
// and the scrolling are decided here. A selected row gets no highlight of its own: the draw
// handler decides how every row looks.
class TListBox : public TWinControl, private backend::ListHost {
public:
    explicit TListBox(TComponent* AOwner);
    ~TListBox() override;

    TStrings* const Items;
    TCanvas* const Canvas{&canvas_};
    Property<int> ItemHeight{[this] { return itemHeight_; }, [this](int v) { SetItemHeight(v); }};
    // The first row shown: from 0 to as far as the last row shows at the bottom.
    Property<int> TopIndex{[this] { return topIndex_; }, [this](int v) { SetTopIndex(v); }};
    // The current row, -1 for none.
    Property<int> ItemIndex{[this] { return itemIndex_; }, [this](int v) { SetItemIndex(v); }};
    Property<TListBoxStyle> Style{[this] { return style_; },
                                  [this](TListBoxStyle v) {
                                      style_ = v;
                                      Invalidate();
                                  }};
    TDrawItemEvent OnDrawItem;
    // The spoken text of a row; without it, the row's text itself.
    TItemSpeechEvent OnItemSpeech;

    // Where the rows are painted in the list: inside its frame and beside its scroll bar.
    [[nodiscard]] TRect RowArea() const;
    // Rows that fit wholly in the list.
    [[nodiscard]] int VisibleRows() const;
    // The rectangle of a row in the list's row area.
    [[nodiscard]] TRect ItemRect(int index) const;
    // The row under a point of the row area, or -1.
    [[nodiscard]] int ItemAtPos(int x, int y) const;
    [[nodiscard]] String ItemSpeech(int index) const;

    void Invalidate() override;
    // The arrows, Page Up and Down, Home and End move the current row, kept in view, and click
    // the list; false for a key the list does not take.
    bool FocusedKey(WORD key, TShiftState shift) override;

protected:
    std::unique_ptr<backend::ControlPeer> CreatePeer(backend::WindowPeer& window) override;
    void PeerCreated() override;
    void ScaleChanged() override;
    void BoundsChanged(const TRect& former) override;

private:
    friend class ListBoxItems;
    [[nodiscard]] backend::ListBoxPeer* List() const;
    void SetItemHeight(int v);
    void SetTopIndex(int v);
    void SetItemIndex(int v);
    void RowAdded();
    void RowsCleared();
    void MoveCurrent(int target);
    // A press on a row: it becomes the current row, and the list is clicked.
    void RowPressed(int row);
    // The native scroll bar and rows brought up to date with the list.
    void UpdateScrollBar();
    void InvalidateRow(int index);
    void DrawItem(backend::PaintDevice& device, int index, const TRect& rect,
                  TOwnerDrawState state);

    // ---- what the native list tells (backend::ListHost) ----
    void PaintRows(backend::PaintDevice& device, const TRect& dirty) override;
    void RowsMouse(MouseAction action, TMouseButton button, TShiftState shift, int x,
                   int y) override;
    void Wheel(int delta) override;
    void Scrolled(int firstRow) override;
    void FocusChanged(bool focused) override;

    std::unique_ptr<TStrings> items_;
    TCanvas canvas_;
    std::vector<String> rows_;
    int itemHeight_ = 13;
    int itemIndex_ = -1;
    int topIndex_ = 0;
    int wheel_ = 0; // the part of a notch turned and not yet scrolled
    TListBoxStyle style_ = lbStandard;
};

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

// A push button; its ModalResult ends a modal showing of its window.
class TButton : public TWinControl, private backend::ButtonHost {
public:
    explicit TButton(TComponent* AOwner);
    Property<String> Caption{[this] { return caption_; },
                             [this](const String& v) { SetCaption(v); }};
    Property<TModalResult> ModalResult{[this] { return modalResult_; },
                                       [this](TModalResult v) { modalResult_ = v; }};
    void Click() override;
    [[nodiscard]] String AccessibleText() const override;
    // Enter and Space press it.
    bool FocusedKey(WORD key, TShiftState shift) override;

protected:
    std::unique_ptr<backend::ControlPeer> CreatePeer(backend::WindowPeer& window) override;
    void PeerCreated() override;

private:
    void SetCaption(const String& v);
    // ---- what the native button tells (backend::ButtonHost) ----
    void Clicked() override;
    void FocusChanged(bool focused) override;

    String caption_;
    TModalResult modalResult_ = mrNone;
};

} // namespace vcl
