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

namespace backend {
class ListBoxPeer;
}

// A list of texts whose rows the owner paints, each ItemHeight pixels high, with a vertical
// scroll bar once the rows overflow. A selected row gets no highlight of its own: the draw
// handler decides how every row looks.
class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* AOwner);
    ~TListBox() override;

    TStrings* const Items;
    TCanvas* const Canvas{&canvas_};
    Property<int> ItemHeight{[this] { return itemHeight_; }, [this](int v) { SetItemHeight(v); }};
    Property<int> TopIndex{[this] { return GetTopIndex(); }, [this](int v) { SetTopIndex(v); }};
    Property<int> ItemIndex{[this] { return GetItemIndex(); }, [this](int v) { SetItemIndex(v); }};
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

    // Called by the native list: paints one row on the device.
    void DrawItem(backend::PaintDevice& device, int index, const TRect& rect,
                  TOwnerDrawState state);
    // What the list does with a key and a press where the toolkit's list leaves it to the layer
    // (on Windows the system's list box does the same by itself). The arrows, Page Up and Down,
    // Home and End move the current row, kept in view, and click the list; false for a key the
    // list does not take.
    bool NavigationKey(WORD key);
    // A press on a row: it becomes the current row, and the list is clicked.
    void RowPressed(int row);

protected:
    std::unique_ptr<backend::ControlPeer> CreatePeer(backend::WindowPeer& window) override;
    void PeerCreated() override;
    void ScaleChanged() override;
    void ColorChanged() override;

private:
    friend class ListBoxItems;
    [[nodiscard]] backend::ListBoxPeer* List() const;
    void SetItemHeight(int v);
    [[nodiscard]] int GetTopIndex() const;
    void SetTopIndex(int v);
    [[nodiscard]] int GetItemIndex() const;
    void SetItemIndex(int v);
    void RowAdded();
    void RowsCleared();
    void MoveCurrent(int target);

    std::unique_ptr<TStrings> items_;
    TCanvas canvas_;
    std::vector<String> rows_;
    int itemHeight_ = 13;
    int itemIndex_ = -1; // until the native list holds them
    int topIndex_ = 0;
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
    [[nodiscard]] String AccessibleText() const override;

protected:
    std::unique_ptr<backend::ControlPeer> CreatePeer(backend::WindowPeer& window) override;
    void PeerCreated() override;

private:
    void SetCaption(const String& v);
    String caption_;
    TModalResult modalResult_ = mrNone;
};

} // namespace vcl
