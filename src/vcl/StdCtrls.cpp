// Text labels, the owner-drawn list box and the push button.
#include "StdCtrls.h"

#include "Forms.h"
#include "LayerWidgets.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace vcl {

// ---- TLabel ----

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 65, 17);
}

String TLabel::DisplayText() const {
    if (!showAccel_) {
        return caption_;
    }
    String shown;
    for (std::size_t i = 0; i < caption_.size(); ++i) {
        if (caption_[i] == '&' && i + 1 < caption_.size()) {
            ++i; // "&&" is one "&"; "&x" marks x as the access key
        }
        shown += caption_[i];
    }
    return shown;
}

namespace {
int LabelFlags(bool wordWrap, bool showAccel) {
    return Qt::AlignLeft | Qt::AlignTop | (wordWrap ? Qt::TextWordWrap : 0) |
           (showAccel ? Qt::TextShowMnemonic : 0);
}
} // namespace

void TLabel::AdjustBounds() {
    // While its description is read the label waits for all its settings (Loaded).
    if (!autoSize_ || Loading()) {
        return;
    }
    // Every line is as high as the font's line spacing, leading included, as the original's
    // text height includes its internal leading.
    const QFontMetrics fm(Font->ToQFont());
    const QString text = QString::fromStdString(caption_);
    if (wordWrap_) {
        const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, w_), 100000),
                                        LabelFlags(true, showAccel_), text);
        SetBounds(left_, top_, w_, std::max(r.height(), fm.height()) + fm.leading());
    } else {
        const QRect r =
            fm.boundingRect(QRect(0, 0, 100000, 100000), LabelFlags(false, showAccel_), text);
        SetBounds(left_, top_, r.width(), fm.lineSpacing());
    }
}

void TLabel::Loaded() {
    AdjustBounds();
}

void TLabel::FontChanged() {
    AdjustBounds();
    Invalidate();
}

void TLabel::Paint() {}

void TLabel::PaintWidget(QPainter& painter) {
    if (!transparent_) {
        painter.fillRect(QRect(0, 0, w_, h_), ToQColor(Color));
    }
    painter.setFont(Font->ToQFont());
    painter.setPen(ToQColor(Font->Color));
    painter.drawText(QRect(0, 0, w_, h_), LabelFlags(wordWrap_, showAccel_),
                     QString::fromStdString(caption_));
}

// ---- TListBox ----

// The list's Items: the row texts, kept by the list itself.
class ListBoxItems : public TStrings {
public:
    explicit ListBoxItems(TListBox* list) : list_(list) {}
    int Add(const String& s) override {
        list_->rows_.push_back(s);
        list_->ItemsChanged();
        return static_cast<int>(list_->rows_.size()) - 1;
    }
    void Clear() override {
        list_->rows_.clear();
        list_->itemIndex_ = -1;
        list_->ItemsChanged();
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

ListBoxWidget::ListBoxWidget(TListBox* list) : list_(list) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // The toolkit's own scroll menu would speak English in a French game.
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
}

void ListBoxWidget::UpdateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const int rows = list_->VisibleRows();
    bar->setRange(0, std::max(0, list_->Items->GetCount() - rows));
    bar->setPageStep(rows);
    bar->setSingleStep(1);
}

void ListBoxWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    list_->PaintRows(painter);
}

void ListBoxWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    list_->MouseDown(ToMouseButton(event->button()),
                     ToShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
    if (event->button() == Qt::LeftButton) {
        const int row = list_->ItemAtPos(p.x(), p.y());
        if (row >= 0) {
            list_->RowClicked(row);
        }
    }
}

void ListBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
    list_->DblClick();
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        list_->MoveCaret(-1, false, false, false);
        break;
    case Qt::Key_Down:
        list_->MoveCaret(1, false, false, false);
        break;
    case Qt::Key_PageUp:
        list_->MoveCaret(-1, true, false, false);
        break;
    case Qt::Key_PageDown:
        list_->MoveCaret(1, true, false, false);
        break;
    case Qt::Key_Home:
        list_->MoveCaret(0, false, false, true);
        break;
    case Qt::Key_End:
        list_->MoveCaret(0, false, true, false);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ListBoxWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ListBoxWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ListBoxWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void ListBoxWidget::scrollContentsBy(int /*dx*/, int /*dy*/) {
    viewport()->update();
}

TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner), Items(new ListBoxItems(this)), Canvas(new TCanvas),
      list_(new ListBoxWidget(this)), items_(Items), canvas_(Canvas) {
    SetWidget(list_);
    Color = clWindow;
    ParentColor = false;
    TabStop = true;
    SetBounds(0, 0, 121, 97);
}

TListBox::~TListBox() = default;

int TListBox::VisibleRows() const {
    return std::max(1, list_->viewport()->height() / std::max(1, itemHeight_));
}

TRect TListBox::ItemRect(int index) const {
    const int y = (index - GetTopIndex()) * itemHeight_;
    return TRect{0, y, list_->viewport()->width(), y + itemHeight_};
}

int TListBox::ItemAtPos(int x, int y) const {
    if (x < 0 || y < 0 || x >= list_->viewport()->width() || y >= list_->viewport()->height()) {
        return -1;
    }
    const int row = GetTopIndex() + y / std::max(1, itemHeight_);
    return row < static_cast<int>(rows_.size()) ? row : -1;
}

void TListBox::SetItemHeight(int v) {
    itemHeight_ = std::max(1, v);
    ItemsChanged();
}

int TListBox::GetTopIndex() const {
    return list_->verticalScrollBar()->value();
}

void TListBox::SetTopIndex(int v) {
    list_->UpdateScrollRange();
    list_->verticalScrollBar()->setValue(v); // the bar keeps it within the rows
    list_->viewport()->update();
}

void TListBox::SetItemIndex(int v) {
    itemIndex_ = v >= 0 && v < static_cast<int>(rows_.size()) ? v : -1;
    list_->viewport()->update();
}

void TListBox::ItemsChanged() {
    list_->UpdateScrollRange();
    list_->viewport()->update();
}

void TListBox::RowClicked(int index) {
    SetItemIndex(index);
    Click();
}

void TListBox::MoveCaret(int delta, bool page, bool toEnd, bool toStart) {
    const int count = static_cast<int>(rows_.size());
    if (count == 0) {
        return;
    }
    int target = itemIndex_ < 0 ? 0 : itemIndex_ + (page ? delta * VisibleRows() : delta);
    if (toEnd) {
        target = count - 1;
    }
    if (toStart) {
        target = 0;
    }
    target = std::clamp(target, 0, count - 1);
    SetItemIndex(target);
    // Keep the caret row in view.
    if (target < GetTopIndex()) {
        SetTopIndex(target);
    } else if (target >= GetTopIndex() + VisibleRows()) {
        SetTopIndex(target - VisibleRows() + 1);
    }
    Click();
}

void TListBox::DrawItem(int index, TRect rect, TOwnerDrawState state) {
    const bool selected = (state & odSelected) != 0;
    // What the list sets up before its owner draws, as the original does.
    Canvas->Font->Assign(*Font);
    Canvas->Brush->Color = selected ? clHighlight : static_cast<TColor>(Color);
    if (selected) {
        Canvas->Font->Color = clHighlightText;
    }
    if (OnDrawItem && style_ != lbStandard) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    Canvas->FillRect(rect);
    Canvas->TextOut(rect.Left + 2, rect.Top, rows_[static_cast<std::size_t>(index)]);
    if ((state & odFocused) != 0) {
        Canvas->DrawFocusRect(rect);
    }
}

void TListBox::PaintRows(QPainter& painter) {
    Canvas->BeginPaint(&painter);
    const int count = static_cast<int>(rows_.size());
    const int top = GetTopIndex();
    const int height = list_->viewport()->height();
    const bool focused = list_->hasFocus();
    const int caret = itemIndex_ >= 0 ? itemIndex_ : 0;
    int bottom = 0;
    SafeCall([&] {
        for (int i = top; i < count && (i - top) * itemHeight_ < height; ++i) {
            TRect rect = ItemRect(i);
            TOwnerDrawState state = 0;
            state |= i == itemIndex_ ? odSelected : 0;
            state |= focused && i == caret ? odFocused : 0;
            DrawItem(i, rect, state);
            bottom = rect.Bottom;
        }
    });
    Canvas->EndPaint();
    if (bottom < height) {
        painter.fillRect(QRect(0, bottom, list_->viewport()->width(), height - bottom),
                         ToQColor(Color));
    }
}

// ---- TButton ----

ButtonWidget::ButtonWidget(TButton* button) : button_(button) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { button_->Click(); });
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    SetWidget(new ButtonWidget(this));
    TabStop = true;
    SetBounds(0, 0, 75, 25);
}

void TButton::SetCaption(const String& v) {
    caption_ = v;
    static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(v));
}

void TButton::FontChanged() {
    Widget()->setFont(Font->ToQFont());
}

void TButton::Click() {
    // The window's modal result first, so that the handler may still change it.
    if (TForm* form = ParentForm(); form != nullptr && modalResult_ != mrNone) {
        form->ModalResult = modalResult_;
    }
    TWinControl::Click();
}

} // namespace vcl
