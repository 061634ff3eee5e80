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

namespace vcl::qt {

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

// ---- the surface ----

Surface::Surface(TForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true); // the cursor follows the control under the mouse
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::Invalidate(const QRect& rect) {
    pending_ += rect;
    update(rect);
}

void Surface::PaintPending() {
    // Everything that waits, the places that moved controls left included, painted now.
    if (isVisible() && !pending_.isEmpty()) {
        repaint(pending_);
    }
}

void Surface::paintEvent(QPaintEvent* event) {
    pending_ -= event->region();
    QPainter painter(this);
    PainterDevice device(painter);
    const QRect r = event->rect();
    form_.PaintSurface(device, TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
}

namespace {
void Report(TForm& form, MouseAction action, QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    form.SurfaceMouse(action, ToMouseButton(event->button()),
                      ToShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
}
} // namespace

void Surface::mousePressEvent(QMouseEvent* event) {
    Report(form_, MouseAction::Down, event);
}

void Surface::mouseReleaseEvent(QMouseEvent* event) {
    Report(form_, MouseAction::Up, event);
}

void Surface::mouseDoubleClickEvent(QMouseEvent* event) {
    Report(form_, MouseAction::DoubleClick, event);
}

void Surface::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    switch (form_.CursorAt(p.x(), p.y())) {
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
        const String hint = form_.HintAt(help->pos().x(), help->pos().y(), area);
        if (hint.empty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), ToQString(hint), this,
                               QRect(area.Left, area.Top, area.Width(), area.Height()));
        }
        return true;
    }
    return QWidget::event(event);
}

// ---- the window ----

FormWindow::FormWindow(TForm& form) : surface(new Surface(form, this)), form_(form) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(surface);
    setFocusPolicy(Qt::NoFocus);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The caption's close box: the window decides, as a Close command would.
    event->ignore();
    SafeCall([this] { form_.CloseRequested(); });
}

WindowPeer::WindowPeer(TForm& form) : window_(new FormWindow(form)) {
    window_->surface->show();
}

WindowPeer::~WindowPeer() {
    delete window_;
}

void WindowPeer::SetCaption(const String& caption) {
    window_->setWindowTitle(ToQString(caption));
}

void WindowPeer::SetClientSize(int width, int height) {
    window_->surface->setFixedSize(width, height);
    window_->adjustSize();
}

void WindowPeer::SetFrame(TFormBorderStyle borderStyle, TBorderIcons borderIcons) {
    const bool wasVisible = window_->isVisible();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    const bool tool = borderStyle == bsToolWindow || borderStyle == bsSizeToolWin;
    fixed_ = borderStyle != bsSizeable && borderStyle != bsSizeToolWin;
    if ((borderIcons & biSystemMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // A tool window has only its close box; other windows their minimise and maximise.
        if (!tool && (borderIcons & biMinimize) != 0) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (!tool && !fixed_ && (borderIcons & biMaximize) != 0) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (borderStyle == bsNone) {
        flags = Qt::Window | Qt::FramelessWindowHint;
    }
    window_->setWindowFlags(flags);
    window_->layout()->setSizeConstraint(fixed_ ? QLayout::SetFixedSize
                                                : QLayout::SetDefaultConstraint);
    if (wasVisible) {
        window_->show();
    }
}

namespace {
void AddItems(QWidget* menu, QMenuBar* bar, TMenuItem* parent) {
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        const QString caption = ToQString(item->Caption);
        QAction* action = nullptr;
        if (item->IsLine()) {
            action = static_cast<QMenu*>(menu)->addSeparator();
        } else if (item->Count() > 0) {
            QMenu* sub = bar != nullptr ? bar->addMenu(caption)
                                        : static_cast<QMenu*>(menu)->addMenu(caption);
            action = sub->menuAction();
            AddItems(sub, nullptr, item);
        } else {
            action = bar != nullptr ? bar->addAction(caption)
                                    : static_cast<QMenu*>(menu)->addAction(caption);
            QObject::connect(action, &QAction::triggered, action, [item] { item->Click(); });
        }
        item->SetHandle(action);
    }
}
} // namespace

void WindowPeer::SetMenu(TMainMenu* menu) {
    auto* layout = static_cast<QVBoxLayout*>(window_->layout());
    if (window_->menuBar == nullptr && menu != nullptr) {
        auto* bar = new QMenuBar(window_);
        bar->setNativeMenuBar(false); // the bar stays inside the window, above the client area
        layout->insertWidget(0, bar);
        window_->menuBar = bar;
    }
    if (window_->menuBar != nullptr) {
        window_->menuBar->clear();
        if (menu != nullptr) {
            AddItems(window_->menuBar, window_->menuBar, menu->Items);
        }
        window_->menuBar->setVisible(menu != nullptr);
    }
    window_->adjustSize();
}

void WindowPeer::SetIcon(const Bitmap& icon) {
    if (icon.Empty()) {
        window_->setWindowIcon(QIcon());
        return;
    }
    const QImage image(reinterpret_cast<const uchar*>(icon.pixels.data()), icon.width, icon.height,
                       QImage::Format_ARGB32);
    window_->setWindowIcon(QIcon(QPixmap::fromImage(image.copy())));
}

void WindowPeer::Place(bool centred, int left, int top) {
    window_->adjustSize();
    if (centred) {
        if (QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
            const QRect area = screen->availableGeometry();
            const QSize size = window_->frameGeometry().size().expandedTo(window_->size());
            window_->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        }
    } else {
        window_->move(left, top);
    }
}

void WindowPeer::Show(bool centred, int left, int top) {
    if (!window_->isVisible()) {
        Place(centred, left, top);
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

void WindowPeer::BeginModal(bool centred, int left, int top) {
    opener_ = QApplication::activeWindow();
    window_->setWindowModality(Qt::ApplicationModal);
    Show(centred, left, top);
}

void WindowPeer::EndModal() {
    // Hidden while still modal, so that the toolkit lets the other windows take input again; a
    // visible window's modality cannot change.
    window_->hide();
    window_->setWindowModality(Qt::NonModal);
    // The window that opened this one is the active one again, with its focus where it was,
    // once the window system has taken the hidden window's activation away.
    QPointer<QWidget> opener = opener_;
    if (opener != nullptr && opener != window_) {
        QTimer::singleShot(0, opener, [opener] {
            if (opener != nullptr && opener->isVisible()) {
                opener->activateWindow();
            }
        });
    }
}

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
