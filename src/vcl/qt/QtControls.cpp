// The two windowed controls on Qt: the owner-drawn list box and the push button.
#include "QtBackend.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace vcl::qt {

// ---- the list box ----

ListBoxWidget::ListBoxWidget(TListBox& list, QWidget* parent)
    : QAbstractScrollArea(parent), list_(list) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

int ListBoxWidget::VisibleRows() const {
    return std::max(1, viewport()->height() / std::max(1, itemHeight));
}

void ListBoxWidget::UpdateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const int rows = VisibleRows();
    bar->setRange(0, std::max(0, list_.Items->GetCount() - rows));
    bar->setPageStep(rows);
    bar->setSingleStep(1);
}

void ListBoxWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    PainterDevice device(painter);
    const int count = list_.Items->GetCount();
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    const int width = viewport()->width();
    const bool focused = hasFocus();
    const int caret = itemIndex >= 0 ? itemIndex : 0;
    int bottom = 0;
    for (int i = top; i < count && (i - top) * itemHeight < height; ++i) {
        const TRect rect{0, (i - top) * itemHeight, width, (i - top + 1) * itemHeight};
        TOwnerDrawState state = 0;
        state |= i == itemIndex ? odSelected : 0;
        state |= focused && i == caret ? odFocused : 0;
        list_.DrawItem(device, i, rect, state);
        bottom = rect.Bottom;
    }
    if (bottom < height) {
        painter.fillRect(QRect(0, bottom, width, height - bottom), background);
    }
}

void ListBoxWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    list_.MouseDown(ToMouseButton(event->button()),
                    ToShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
    if (event->button() == Qt::LeftButton) {
        list_.RowPressed(list_.ItemAtPos(p.x(), p.y()));
    }
}

void ListBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
    list_.DblClick();
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event) {
    // The layer decides what the list does with its keys; the others go on to the window.
    if (list_.NavigationKey(VirtualKey(*event))) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ListBoxWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    list_.DoEnter();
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

ListBoxPeer::ListBoxPeer(TListBox& list, QWidget* parent)
    : WidgetPeer(new ListBoxWidget(list, parent)) {}

void ListBoxPeer::SetItemHeight(int height) {
    widget_->itemHeight = height;
    widget_->UpdateScrollRange();
    widget_->viewport()->update();
}

void ListBoxPeer::SetColor(Rgb color) {
    widget_->background = ToQColor(color);
    widget_->viewport()->update();
}

void ListBoxPeer::RowAdded(int /*index*/) {
    widget_->UpdateScrollRange();
    widget_->viewport()->update();
}

void ListBoxPeer::RowsCleared() {
    widget_->itemIndex = -1;
    widget_->UpdateScrollRange();
    widget_->viewport()->update();
}

int ListBoxPeer::TopIndex() const {
    return widget_->verticalScrollBar()->value();
}

void ListBoxPeer::SetTopIndex(int index) {
    widget_->UpdateScrollRange();
    widget_->verticalScrollBar()->setValue(index); // the bar keeps it within the rows
    widget_->viewport()->update();
}

int ListBoxPeer::ItemIndex() const {
    return widget_->itemIndex;
}

void ListBoxPeer::SetItemIndex(int index) {
    widget_->itemIndex = index;
    widget_->viewport()->update();
}

TRect ListBoxPeer::RowArea() const {
    const QRect r = widget_->viewport()->geometry();
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// ---- the push button ----

ButtonPeer::ButtonPeer(TButton& button, QWidget* parent) : WidgetPeer(new QPushButton(parent)) {
    widget_->setAutoDefault(false);
    QObject::connect(widget_, &QPushButton::clicked, widget_, [&button] { button.Click(); });
}

void ButtonPeer::SetCaption(const String& caption) {
    widget_->setText(ToQString(caption));
}

} // namespace vcl::qt
