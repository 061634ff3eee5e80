// The window tests' seam on Qt: the offscreen platform's windows, grabbed, clicked and read
// through the toolkit as the window system would deliver and show them.
#include "QtBackend.h"
#include "Seam.h"
#include "WinApi.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <cstdlib>

#include <map>

namespace seam {

namespace {

// Drives the Qt widgets behind the forms: a form's handle is its FormWindow, whose surface is the
// client area the tests see. Points arrive in the screen's pixels, become Qt's units in Logical
// and are shifted from surface to window by InWindow before a mouse event is made. Pictures and
// sizes go back in the screen's pixels through FromQImage and OnScreen. Clicks, keys and wheel
// turns are handled before the call returns, while PostClick leaves its events queued. Message
// boxes are answered from a timer, which runs whenever an event loop turns, a modal box's own
// included.
vcl::qt::FormWindow* WindowOf(vcl::TForm* form) {
    return static_cast<vcl::qt::FormWindow*>(form->Handle());
}

QWidget* Surface(vcl::TForm* form) {
    return WindowOf(form)->surface;
}

Image FromQImage(const QImage& source) {
    // One known format, 32 bits a pixel, is what lets the rows below be read as QRgb whatever the
    // source held.
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    Image image;
    image.width = rgb.width();
    image.height = rgb.height();
    image.pixels.resize(static_cast<std::size_t>(image.width) *
                        static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < image.width; ++x) {
            // The top byte, which this format keeps at 0xFF, is cleared to give 0x00RRGGBB;
            // otherwise Image::operator== would not match pictures built elsewhere.
            image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x)] = line[x] & 0xFFFFFFU;
        }
    }
    return image;
}

Qt::MouseButton QtButton(MouseButton button) {
    switch (button) {
    case MouseButton::Right:
        return Qt::RightButton;
    case MouseButton::Middle:
        return Qt::MiddleButton;
    case MouseButton::Left:
        break;
    }
    return Qt::LeftButton;
}

// The seam's points are the screen's pixels; Qt places the mouse in its own, each as many of the
// screen's as the desktop's scale.
double Ratio(const QWidget* widget) {
    return widget->devicePixelRatioF();
}
QPoint Logical(vcl::TForm* form, int x, int y) {
    const double r = Ratio(WindowOf(form));
    // Rounding down picks the Qt pixel that covers the point: at a ratio of 1.5, x 100 becomes 66.
    return {static_cast<int>(std::floor(x / r)), static_cast<int>(std::floor(y / r))};
}
QRect Logical(vcl::TForm* form, const vcl::TRect& area) {
    const double r = Ratio(WindowOf(form));
    const int left = static_cast<int>(std::floor(area.Left / r));
    const int top = static_cast<int>(std::floor(area.Top / r));
    // The far edges round up and the near ones down, so the whole area is covered. At a ratio of
    // 1.5, 10 to 20 becomes 6 to 14, which is 8 of Qt's pixels or 12 of the screen's, a little
    // more than was asked.
    return {left, top, static_cast<int>(std::ceil(area.Right / r)) - left,
            static_cast<int>(std::ceil(area.Bottom / r)) - top};
}
int OnScreen(const QWidget* widget, int v) {
    // Rounds halves up below zero as well: at a ratio of 1.5, 3 becomes 5 and -1 becomes -1, where
    // lround would give -2.
    return static_cast<int>(std::floor(v * Ratio(widget) + 0.5));
}

QPoint InWindow(vcl::TForm* form, int x, int y) {
    // The surface need not start at the window's corner (a menu bar can stand above it), so the
    // point is moved into the window's coordinates.
    return Surface(form)->mapTo(WindowOf(form), Logical(form, x, y));
}

} // namespace

namespace {
// The window tests show their windows on Qt's offscreen platform, in a runtime folder of their
// own, unless the environment says otherwise (a benchmark on the X server).
std::unique_ptr<vcl::backend::WidgetSet> OffscreenUnlessTold(int& argc, char** argv) {
    // The last argument 0 keeps a value already in the environment. Both variables are set before
    // the widget set is made, since Qt picks its platform when its application object starts.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_RUNTIME_DIR", FOLVANE_TEST_RUNTIME, 0);
    return vcl::backend::MakePlatformWidgetSet(argc, argv);
}
} // namespace

vcl::backend::WidgetSetMaker BackEnd() {
    return OffscreenUnlessTold;
}

Image Grab(vcl::TForm* form) {
    ProcessEvents();
    // grab() has the widget paint itself into a pixmap, so a PaintCounter alive on the surface
    // counts this paint too.
    return FromQImage(Surface(form)->grab().toImage());
}

Image GrabPart(vcl::TForm* form, const vcl::TRect& area) {
    ProcessEvents();
    return FromQImage(Surface(form)->grab(Logical(form, area)).toImage());
}

Image ScreenAsIs(vcl::TForm* form) {
    QWidget* window = WindowOf(form);
    // Takes the whole window as it stands, without asking for a new paint; the client area is cut
    // out of it below.
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
    // The client area in the screen's pixels.
    const QPoint origin = Surface(form)->mapTo(window, QPoint(0, 0));
    const QSize size = Surface(form)->size();
    // copy() counts in the image's own pixels, so the place and size are scaled first: at a ratio
    // of 1.5, a surface 200 wide that starts at y 20 is cut 300 wide from y 30.
    const QRect client(OnScreen(window, origin.x()), OnScreen(window, origin.y()),
                       OnScreen(window, size.width()), OnScreen(window, size.height()));
    return FromQImage(screen.copy(client));
}

void Click(vcl::TForm* form, int x, int y, MouseButton button) {
    // Sent to the native window, not to a widget, so that Qt itself finds the widget under the
    // point and holds the click back when a modal window blocks this one.
    QTest::mouseClick(WindowOf(form)->windowHandle(), QtButton(button), Qt::NoModifier,
                      InWindow(form, x, y));
    ProcessEvents();
}

void DoubleClick(vcl::TForm* form, int x, int y, MouseButton button) {
    QTest::mouseDClick(WindowOf(form)->windowHandle(), QtButton(button), Qt::NoModifier,
                       InWindow(form, x, y));
    ProcessEvents();
}

void PostClick(vcl::TForm* form, int x, int y) {
    QWidget* window = WindowOf(form);
    const QPoint p = InWindow(form, x, y);
    // The target is chosen now, not when the events arrive. Where no child lies under the point,
    // the window itself takes them.
    QWidget* target = window->childAt(p);
    if (target == nullptr) {
        target = window;
    }
    const QPointF local = target->mapFrom(window, p);
    const QPointF global = target->mapToGlobal(local);
    // The queue takes ownership of posted events, so they are made with new and not deleted here.
    QCoreApplication::postEvent(target,
                                new QMouseEvent(QEvent::MouseButtonPress, local, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // The buttons still held after the release are none, whereas the press above lists the left
    // one as down.
    QCoreApplication::postEvent(target,
                                new QMouseEvent(QEvent::MouseButtonRelease, local, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void TurnWheel(vcl::TForm* form, int x, int y, int notches) {
    QWidget* window = WindowOf(form);
    const QPoint p = InWindow(form, x, y);
    QWidget* target = window->childAt(p);
    // With no widget under the point nothing is sent, and pending events stay unhandled.
    if (target == nullptr) {
        return;
    }
    const QPointF local = target->mapFrom(window, p);
    // The turn goes in as an angle, 120 for a notch, with the pixel distance left empty: two
    // notches away from the player make 240.
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns and takes no ownership, so the event can live on the
    // stack.
    QApplication::sendEvent(target, &wheel);
    ProcessEvents();
}

void PressKey(vcl::TForm* form, vcl::WORD key, vcl::TShiftState shift) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (shift & vcl::ssShift) != 0);
    modifiers.setFlag(Qt::ControlModifier, (shift & vcl::ssCtrl) != 0);
    modifiers.setFlag(Qt::AltModifier, (shift & vcl::ssAlt) != 0);
    // Stays unknown for a key that none of the cases below covers, and is sent as such.
    Qt::Key qtKey = Qt::Key_unknown;
    if (key >= '0' && key <= '9') {
        qtKey = static_cast<Qt::Key>(Qt::Key_0 + (key - '0'));
    } else if (key >= vcl::VK_NUMPAD0 && key <= vcl::VK_NUMPAD0 + 9) {
        // Qt has no separate codes for the keypad's digits: VK_NUMPAD0 + 5 becomes Key_5, told
        // from the upper row by the modifier alone.
        qtKey = static_cast<Qt::Key>(Qt::Key_0 + (key - vcl::VK_NUMPAD0));
        modifiers |= Qt::KeypadModifier;
    } else if (key >= 'A' && key <= 'Z') {
        qtKey = static_cast<Qt::Key>(Qt::Key_A + (key - 'A'));
    } else if (key >= vcl::VK_F1 && key < vcl::VK_F1 + 12) {
        qtKey = static_cast<Qt::Key>(Qt::Key_F1 + (key - vcl::VK_F1));
    } else {
        // The other keys the game and its list know, by their virtual key codes.
        static const std::map<vcl::WORD, Qt::Key> kOthers{
            {vcl::VK_RETURN, Qt::Key_Return}, {vcl::VK_ESCAPE, Qt::Key_Escape},
            {vcl::VK_TAB, Qt::Key_Tab},       {vcl::VK_SPACE, Qt::Key_Space},
            {vcl::VK_UP, Qt::Key_Up},         {vcl::VK_DOWN, Qt::Key_Down},
            {vcl::VK_PRIOR, Qt::Key_PageUp},  {vcl::VK_NEXT, Qt::Key_PageDown},
            {vcl::VK_HOME, Qt::Key_Home},     {vcl::VK_END, Qt::Key_End}};
        if (const auto it = kOthers.find(key); it != kOthers.end()) {
            qtKey = it->second;
        }
    }
    QWidget* window = WindowOf(form);
    // With no focus widget in the window, the window itself gets the key.
    QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
    QTest::keyClick(target, qtKey, modifiers);
    ProcessEvents();
}

void ProcessEvents() {
    QCoreApplication::processEvents();
}

void ProcessEventsFor(int milliseconds) {
    // Keeps the event loop turning for the whole time, so timers such as the watcher's fire
    // meanwhile.
    QTest::qWait(milliseconds);
}

void After(int milliseconds, std::function<void()> call) {
    // The application object is the context, so the call is dropped if that object goes first.
    QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(call));
}

struct MessageWatcher::Native {
    QTimer timer;
};

MessageWatcher::MessageWatcher(std::vector<Message>* notes,
                               std::function<void(const Message&)> onEach, bool closeMenus)
    : notes_(notes), onEach_(std::move(onEach)), closeMenus_(closeMenus),
      native_(std::make_unique<Native>()) {
    // A message box runs its own loop and holds up the code that opened it, so it is answered from
    // a timer that fires inside that loop. The lambda keeps a bare this, which stays valid because
    // the watcher cannot be moved and owns the timer.
    QObject::connect(&native_->timer, &QTimer::timeout, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Reported before the button is clicked, so that onEach runs while the box is still
            // up.
            Saw({box->windowTitle().toStdString(), box->text().toStdString()});
            box->button(QMessageBox::Ok)->click();
        }
        if (closeMenus_) {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                menu->close();
            }
        }
    });
    // At one look every 5 ms, the 60 ms that MessagesDuring waits leave room for about twelve.
    native_->timer.start(5);
}

// Defined here, where Native is complete. Destroying it stops the timer; no events are handled on
// the way out.
MessageWatcher::~MessageWatcher() = default;

void ChooseMenuItem(vcl::TMenuItem* item) {
    // The item's action, where the item stands in the window's menu bar and drop-downs.
    const vcl::TComponent* owner = item;
    while (owner != nullptr && dynamic_cast<const vcl::TForm*>(owner) == nullptr) {
        owner = owner->Owner();
    }
    auto* form = const_cast<vcl::TForm*>(dynamic_cast<const vcl::TForm*>(owner));
    QWidget* menu = form != nullptr ? WindowOf(form)->menuBar : nullptr;
    QAction* action = nullptr;
    // The bar and each drop-down are all widgets with a list of actions, so one variable walks
    // them. An index out of range clears both action and menu, and the rest of the path then finds
    // nothing.
    for (const int i : MenuPath(item)) {
        const QList<QAction*> actions = menu != nullptr ? menu->actions() : QList<QAction*>{};
        action = i >= 0 && i < actions.size() ? actions.at(i) : nullptr;
        menu = action != nullptr ? action->menu() : nullptr;
    }
    if (action != nullptr) {
        // Runs the command without opening the menu; a disabled action does nothing.
        action->trigger();
    }
    ProcessEvents();
}

std::vector<std::string> MenuBarTexts(vcl::TForm* form) {
    std::vector<std::string> texts;
    if (QMenuBar* bar = WindowOf(form)->menuBar; bar != nullptr) {
        for (QAction* a : bar->actions()) {
            texts.push_back(a->text().toStdString());
        }
    }
    return texts;
}

std::vector<std::string> DropDownTexts(vcl::TForm* form, int position) {
    std::vector<std::string> texts;
    QMenuBar* bar = WindowOf(form)->menuBar;
    if (bar == nullptr || position < 0 || position >= bar->actions().size()) {
        return texts;
    }
    if (QMenu* menu = bar->actions().at(position)->menu(); menu != nullptr) {
        for (QAction* a : menu->actions()) {
            texts.push_back(a->isSeparator() ? "" : a->text().toStdString());
        }
    }
    return texts;
}

WindowFrame FrameOf(vcl::TForm* form) {
    QWidget* window = WindowOf(form);
    const Qt::WindowFlags flags = window->windowFlags();
    WindowFrame c;
    c.title = window->windowTitle().toStdString();
    c.clientWidth = OnScreen(Surface(form), Surface(form)->width());
    c.clientHeight = OnScreen(Surface(form), Surface(form)->height());
    c.closeBox = flags.testFlag(Qt::WindowCloseButtonHint);
    c.minimizeBox = flags.testFlag(Qt::WindowMinimizeButtonHint);
    c.maximizeBox = flags.testFlag(Qt::WindowMaximizeButtonHint);
    // A window of fixed size has its smallest and largest size set alike.
    c.resizable = window->minimumSize() != window->maximumSize();
    c.toolWindow = window->windowType() == Qt::Tool;
    // A plain top-level window is listed in the task bar; tool and dialog windows are not.
    c.inTaskBar = window->windowType() == Qt::Window;
    c.hasIcon = !window->windowIcon().isNull();
    c.visible = window->isVisible();
    QWidget* modal = QApplication::activeModalWidget();
    // Any other modal window on top counts as blocking; the modal window itself is not blocked.
    c.blocked = modal != nullptr && modal != window;
    return c;
}

bool SystemDrawsToolWindows() {
    return false; // the desktop's window manager draws every frame alike
}

vcl::TRect NativeBounds(vcl::TWinControl* control) {
    const auto* widget = static_cast<QWidget*>(control->Handle());
    const QRect g = widget->geometry();
    // QRect's right and bottom are the last pixels inside, so 1 is added to get the edges. Each
    // edge is scaled by itself: at a ratio of 1.5, left 3 and width 5 give 5 to 12.
    return {OnScreen(widget, g.left()), OnScreen(widget, g.top()), OnScreen(widget, g.right() + 1),
            OnScreen(widget, g.bottom() + 1)};
}

double ScreenScale(vcl::TForm* form) {
    // Two scales multiply: the desktop's, which Qt applies by itself, and the form's own.
    return Ratio(WindowOf(form)) * form->Scale().Factor();
}

bool MoveToScreenOfDpi(vcl::TForm* /*form*/, int /*dpi*/) {
    return false; // the desktop scales the whole program: a window is never told alone
}

std::vector<vcl::TWinControl*> TabStops(vcl::TForm* form) {
    std::vector<vcl::TWinControl*> found;
    // Searches all levels below the window, so widgets nested inside a control are found as well.
    for (QWidget* w : WindowOf(form)->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) == 0) {
            continue;
        }
        found.push_back(ControlWithHandle(form, w)); // null: a widget the form does not know of
    }
    return found;
}

std::string ShownHint(vcl::TForm* form, int x, int y) {
    QWidget* client = Surface(form);
    // The hint of an earlier question goes first: the toolkit takes it away in its own time.
    QToolTip::hideText();
    // Waits at most 200 times 5 ms, one second, for the old hint to go; otherwise its text could
    // be taken for the new answer.
    for (int i = 0; i < 200 && QToolTip::isVisible(); ++i) {
        QTest::qWait(5);
    }
    const QPoint at = Logical(form, x, y);
    QHelpEvent help(QEvent::ToolTip, at, client->mapToGlobal(at));
    // Delivered before the call returns, so whether a hint is visible can be read straight after.
    QApplication::sendEvent(client, &help);
    const std::string text = QToolTip::isVisible() ? QToolTip::text().toStdString() : "";
    QToolTip::hideText();
    return text;
}

bool HandCursorAt(vcl::TForm* form, int x, int y) {
    // The pointer is really moved and the move handled before the cursor is read, as its shape can
    // depend on what lies under the mouse.
    QTest::mouseMove(WindowOf(form)->windowHandle(), InWindow(form, x, y));
    ProcessEvents();
    return Surface(form)->cursor().shape() == Qt::PointingHandCursor;
}

struct PaintCounter::State : QObject {
    State(QWidget* w, const vcl::TRect& z, std::function<void()> f)
        : client(w), area(z.Left, z.Top, z.Width(), z.Height()), onEach(std::move(f)) {
        client->installEventFilter(this);
    }
    // Touches the widget once more, so the widget must outlive the counter.
    ~State() override { client->removeEventFilter(this); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    State(State&&) = delete;
    State& operator=(State&&) = delete;
    bool eventFilter(QObject* /*o*/, QEvent* e) override {
        // The cast holds only once the type is known to be a paint, hence the order of the tests.
        // The region is in the widget's own coordinates, and so must the area be.
        if (e->type() == QEvent::Paint && static_cast<QPaintEvent*>(e)->region().intersects(area)) {
            ++n;
            if (onEach) {
                onEach();
            }
        }
        // False lets the event go on to the widget, which paints as usual.
        return false;
    }
    QWidget* client;
    QRect area;
    std::function<void()> onEach;
    int n = 0;
};

PaintCounter::PaintCounter(vcl::TForm* form, const vcl::TRect& area, std::function<void()> onEach)
    : state_(new State(Surface(form), area, std::move(onEach))) {
    // The constructor stored the area in the screen's pixels; paint regions come in Qt's units, so
    // it is replaced before any event can arrive.
    state_->area = Logical(form, area);
}

namespace {
// Where a windowed control paints: the widget, or the viewport of a scrolled one (a list's rows).
QWidget* Painted(vcl::TWinControl* control) {
    auto* widget = static_cast<QWidget*>(control->Handle());
    if (auto* scrolled = qobject_cast<QAbstractScrollArea*>(widget); scrolled != nullptr) {
        // A scrolled widget's contents are painted on its viewport, and a filter on the outer
        // widget would miss those paints.
        return scrolled->viewport();
    }
    return widget;
}
} // namespace

// Covers the painted widget from its own corner at the size it has now; a later resize does not
// change the area watched.
PaintCounter::PaintCounter(vcl::TWinControl* control, std::function<void()> onEach)
    : state_(new State(Painted(control),
                       vcl::TRect{0, 0, Painted(control)->width(), Painted(control)->height()},
                       std::move(onEach))) {}
PaintCounter::~PaintCounter() {
    delete state_;
}
int PaintCounter::Count() const {
    return state_->n;
}

bool Exposed(vcl::TForm* form) {
    // Keeps handling events until the window is exposed or Qt's default waiting time runs out,
    // which gives false.
    return QTest::qWaitForWindowExposed(WindowOf(form));
}

} // namespace seam
