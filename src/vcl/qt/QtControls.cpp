// The two windowed controls on Qt: the list box's framed surface with its scroll bar, whose rows
// the layer paints and whose keys, presses and scrolling it decides, and the push button.
#include "QtBackend.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace vcl::qt {

// ---- the list box ----

ListBoxWidget::ListBoxWidget(backend::ListHost& host, QWidget* parent)
    : QAbstractScrollArea(parent), host_(host) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // Its paint covers it whole (the rows, then the colour below the last one): nothing under it
    // is painted first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(1);
    // The player moving the bar asks the list to show another row first.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!settingBar) {
            host_.Scrolled(value);
        }
    });
}

void ListBoxWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    PainterDevice device(painter);
    host_.PaintRows(device, ToTRect(event->rect()));
}

namespace {
void Report(backend::ListHost& host, MouseAction action, const QMouseEvent* event) {
    const MouseReport m = ReportOf(*event);
    host.RowsMouse(action, m.button, m.shift, m.x, m.y);
}
} // namespace

void ListBoxWidget::mousePressEvent(QMouseEvent* event) {
    Report(host_, MouseAction::Down, event);
}

void ListBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    Report(host_, MouseAction::Up, event);
}

void ListBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    Report(host_, MouseAction::DoubleClick, event);
}

void ListBoxWidget::wheelEvent(QWheelEvent* event) {
    host_.Wheel(event->angleDelta().y());
    event->accept();
}

void ListBoxWidget::keyPressEvent(QKeyEvent* event) {
    // Its keys are the layer's, which had them first: nothing more is done with them here.
    event->ignore();
}

void ListBoxWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    host_.FocusChanged(true);
}

void ListBoxWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    host_.FocusChanged(false);
}

void ListBoxWidget::scrollContentsBy(int /*dx*/, int /*dy*/) {
    viewport()->update();
}

ListBoxPeer::ListBoxPeer(backend::ListHost& host, QWidget* parent)
    : WidgetPeer(new ListBoxWidget(host, parent)) {}

void ListBoxPeer::SetScrollBar(int rows, int visible, int first) {
    QScrollBar* bar = widget_->verticalScrollBar();
    widget_->settingBar = true;
    bar->setRange(0, std::max(0, rows - visible));
    bar->setPageStep(std::max(1, visible));
    bar->setValue(first);
    widget_->settingBar = false;
}

void ListBoxPeer::InvalidateRows(const TRect& r) {
    widget_->viewport()->update(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

TRect ListBoxPeer::RowArea() const {
    return ToTRect(widget_->viewport()->geometry());
}

// ---- the push button ----

ButtonWidget::ButtonWidget(backend::ButtonHost& host, QWidget* parent)
    : QPushButton(parent), host_(host) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { host_.Clicked(); });
}

void ButtonWidget::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    host_.FocusChanged(true);
}

void ButtonWidget::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    host_.FocusChanged(false);
}

ButtonPeer::ButtonPeer(backend::ButtonHost& host, QWidget* parent)
    : WidgetPeer(new ButtonWidget(host, parent)) {}

void ButtonPeer::SetCaption(const String& caption) {
    widget_->setText(ToQString(caption));
}

} // namespace vcl::qt
