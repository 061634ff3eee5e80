// A form's window on Qt: the top-level widget with its menu bar, and the surface that the form
// paints its windowless controls on and that reports the mouse, hints and cursor.
#include "QtBackend.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

namespace vcl::qt {

namespace {
// Buttons other than right and middle come out as mbLeft, Qt::NoButton included.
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
} // namespace

// Packs the modifiers and the held buttons into one set of bits: Shift held while the left button
// is down gives ssShift | ssLeft. A caller with no mouse event, such as the key filter, passes {}
// for the buttons.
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

// button() is the button that caused the event, buttons() those still down after it. On a release
// of the left button the report therefore names mbLeft while its shift state no longer holds
// ssLeft. The position is the surface's own, rounded to whole pixels.
MouseReport ReportOf(const QMouseEvent& event) {
    const QPoint p = event.position().toPoint();
    return {ToMouseButton(event.button()), ToShiftState(event.modifiers(), event.buttons()), p.x(),
            p.y()};
}

// ---- the surface ----

Surface::Surface(backend::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true); // the cursor follows the control under the mouse
    // Qt does not clear the background before paintEvent, so the host's Paint has to cover the
    // whole area it is given; a pixel it leaves out would keep old content.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The area is noted in pending_ as well as handed to Qt, because PaintPending needs to know what
// still waits and the widget offers no way to ask.
void Surface::Invalidate(const QRect& rect) {
    pending_ += rect;
    update(rect);
}

void Surface::PaintPending() {
    // Everything that waits, the places that moved controls left included, painted now.
    if (isVisible() && !pending_.isEmpty()) {
        // repaint() runs paintEvent before it returns, and that takes the area out of pending_. A
        // hidden surface is skipped and keeps its pending area.
        repaint(pending_);
    }
}

void Surface::paintEvent(QPaintEvent* event) {
    // Taken off before the host paints, so that an area invalidated during Paint stays pending
    // instead of being lost.
    pending_ -= event->region();
    QPainter painter(this);
    PainterDevice device(painter);
    // The rectangle bounds the whole region: two small dirty corners give one that spans
    // everything between them. Qt clips the drawing to the region itself.
    host_.Paint(device, ToTRect(event->rect()));
}

namespace {
void Report(backend::WindowHost& host, MouseAction action, const QMouseEvent* event) {
    const MouseReport m = ReportOf(*event);
    host.Mouse(action, m.button, m.shift, m.x, m.y);
}
} // namespace

void Surface::mousePressEvent(QMouseEvent* event) {
    Report(host_, MouseAction::Down, event);
}

void Surface::mouseReleaseEvent(QMouseEvent* event) {
    Report(host_, MouseAction::Up, event);
}

// Qt sends this in place of the second press, so the host sees Down, Up, DoubleClick, Up, and no
// second Down.
void Surface::mouseDoubleClickEvent(QMouseEvent* event) {
    Report(host_, MouseAction::DoubleClick, event);
}

// A move only chooses the cursor; it is not passed to the host's Mouse. Cursors other than the
// hand and the arrow fall back to the one inherited from the window.
void Surface::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    switch (host_.CursorAt(p.x(), p.y())) {
    case crHandPoint:
        setCursor(Qt::PointingHandCursor);
        break;
    case crArrow:
        setCursor(Qt::ArrowCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

bool Surface::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        TRect area;
        const String hint = host_.HintAt(help->pos().x(), help->pos().y(), area);
        if (hint.empty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // The tip goes away once the mouse leaves the area that HintAt filled in, so the next
            // control gets a question of its own.
            QToolTip::showText(help->globalPos(), ToQString(hint), this,
                               QRect(area.Left, area.Top, area.Width(), area.Height()));
        }
        return true;
    }
    return QWidget::event(event);
}

// ---- the window ----

FormWindow::FormWindow(backend::WindowHost& host) : surface(new Surface(host, this)), host_(host) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(surface);
    setFocusPolicy(Qt::NoFocus);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The caption's close box: the window decides, as a Close command would.
    event->ignore();
    host_.CloseRequested();
}

WindowPeer::WindowPeer(backend::WindowHost& host) : window_(new FormWindow(host)) {
    window_->surface->show();
}

WindowPeer::~WindowPeer() {
    // The surface and the menu bar are the window's children and go with it.
    delete window_;
}

void WindowPeer::SetCaption(const String& caption) {
    window_->setWindowTitle(ToQString(caption));
}

// The size is that of the surface alone; the window grows around it. A 640 by 480 client area
// under a menu bar 25 high makes a window of 640 by 505, frame not counted.
void WindowPeer::SetClientSize(int width, int height) {
    window_->surface->setFixedSize(width, height);
    window_->adjustSize();
}

void WindowPeer::SetFrame(const backend::FrameStyle& frame) {
    using Kind = backend::FrameStyle::Kind;
    // Read first, because setWindowFlags hides the window; without the show() at the end a visible
    // form would vanish when its frame changes.
    const bool wasVisible = window_->isVisible();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    fixed_ = !frame.resizable;
    if (frame.closeBox) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (frame.minimizeBox) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (frame.maximizeBox) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    if (frame.kind == Kind::None) {
        // Replaces the flags gathered so far, so a frameless window has no title or boxes,
        // whatever the frame asks for.
        flags = Qt::Window | Qt::FramelessWindowHint;
    }
    window_->setWindowFlags(flags);
    window_->layout()->setSizeConstraint(fixed_ ? QLayout::SetFixedSize
                                                : QLayout::SetDefaultConstraint);
    if (wasVisible) {
        window_->show();
    }
}

void WindowPeer::SetOwner(backend::WindowPeer* owner) {
    // A window that belongs to another is its transient window: the window manager keeps it
    // above that one and lists it under it, not in the task bar of its own.
    owner_ = owner != nullptr ? static_cast<WindowPeer*>(owner)->Window() : nullptr;
}

namespace {
// `bar` is given for the top level only. Each submenu is filled by a call with a null bar, where
// `menu` is the QMenu that takes the entries.
void AddItems(QWidget* menu, QMenuBar* bar, const std::vector<backend::MenuEntry>& entries,
              backend::WindowHost& host) {
    for (const backend::MenuEntry& entry : entries) {
        const QString caption = ToQString(entry.caption);
        if (entry.line) {
            static_cast<QMenu*>(menu)->addSeparator();
        } else if (!entry.items.empty()) {
            QMenu* sub = bar != nullptr ? bar->addMenu(caption)
                                        : static_cast<QMenu*>(menu)->addMenu(caption);
            AddItems(sub, nullptr, entry.items, host);
        } else {
            QAction* action = bar != nullptr ? bar->addAction(caption)
                                             : static_cast<QMenu*>(menu)->addAction(caption);
            // Copied, since the entry belongs to the caller's list and may be gone when the player
            // chooses the item. The host is held by reference and must outlive the action.
            const int command = entry.command;
            QObject::connect(action, &QAction::triggered, action,
                             [&host, command] { host.MenuChosen(command); });
        }
    }
}
} // namespace

void WindowPeer::SetMenu(const std::vector<backend::MenuEntry>& entries) {
    auto* layout = static_cast<QVBoxLayout*>(window_->layout());
    if (window_->menuBar == nullptr && !entries.empty()) {
        auto* bar = new QMenuBar(window_);
        bar->setNativeMenuBar(false); // the bar stays inside the window, above the client area
        layout->insertWidget(0, bar);
        window_->menuBar = bar;
    }
    if (window_->menuBar != nullptr) {
        window_->menuBar->clear();
        AddItems(window_->menuBar, window_->menuBar, entries, window_->Host());
        // An emptied menu hides the bar rather than deleting it, and adjustSize then takes its
        // height off the window.
        window_->menuBar->setVisible(!entries.empty());
    }
    window_->adjustSize();
}

void WindowPeer::SetIcon(const Bitmap& icon) {
    if (icon.Empty()) {
        window_->setWindowIcon(QIcon());
        return;
    }
    // This image only borrows the icon's pixels, in rows of width * 4 bytes; copy() below gives
    // the window's icon its own.
    const QImage image(reinterpret_cast<const uchar*>(icon.pixels.data()), icon.width, icon.height,
                       QImage::Format_ARGB32);
    window_->setWindowIcon(QIcon(QPixmap::fromImage(image.copy())));
}

void WindowPeer::Place(bool centred, int left, int top) {
    window_->adjustSize();
    if (centred) {
        if (QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
            const QRect area = screen->availableGeometry();
            // The frame may not be known before the first show, so the size is at least the
            // widget's own. On an available area of 1920 by 1040 at 0,0, whose centre is 959,519,
            // a window of 800 by 600 goes to 559,219.
            const QSize size = window_->frameGeometry().size().expandedTo(window_->size());
            window_->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        }
    } else {
        window_->move(left, top);
    }
}

void WindowPeer::Show(bool centred, int left, int top) {
    // A window already on screen stays where the player has moved it and is only raised and
    // activated.
    if (!window_->isVisible()) {
        Place(centred, left, top);
        if (owner_ != nullptr) {
            // windowHandle() is null until the native window exists; winId() creates it, for both
            // windows. An owner set while this window is visible takes effect at the next Show
            // after a Hide.
            window_->winId();
            owner_->winId();
            window_->windowHandle()->setTransientParent(owner_->windowHandle());
        }
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void WindowPeer::Hide() {
    window_->hide();
}

bool WindowPeer::Visible() const {
    return window_->isVisible();
}

// Modality has to be set before the window is shown. This returns at once; the waiting is done by
// the widget set's RunModal.
void WindowPeer::BeginModal(bool centred, int left, int top) {
    window_->setWindowModality(Qt::ApplicationModal);
    Show(centred, left, top);
}

void WindowPeer::EndModal() {
    // Hidden while still modal, so that the toolkit lets the other windows take input again; a
    // visible window's modality cannot change.
    window_->hide();
    window_->setWindowModality(Qt::NonModal);
}

void WindowPeer::Activate() {
    // At once, and again once the window system has taken a hidden window's activation away
    // (without a window manager, nothing else gives it back).
    window_->raise();
    window_->activateWindow();
    QPointer<QWidget> window = window_;
    // Runs at the next turn of the event loop. By then the window may be deleted, hidden or
    // already active, so each is checked again.
    QTimer::singleShot(0, window, [window] {
        if (window != nullptr && window->isVisible() && !window->isActiveWindow()) {
            window->activateWindow();
        }
    });
}

void WindowPeer::FocusClient() {
    // No widget of the window keeps the keys; they come to the window itself.
    if (QWidget* focused = window_->focusWidget(); focused != nullptr) {
        focused->clearFocus();
    }
}

// The rectangle is in the surface's coordinates, below any menu bar. It is painted at a later turn
// of the loop, or at once when Update is called.
void WindowPeer::Invalidate(const TRect& r) {
    window_->surface->Invalidate(QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void WindowPeer::Update() {
    window_->surface->PaintPending();
}

bool WindowPeer::Active() const {
    return window_->isActiveWindow();
}

void WindowPeer::AccessibleEvent(access::Event event, const access::Element& element) {
    TellScreenReader(window_->surface, event, element);
}

} // namespace vcl::qt
