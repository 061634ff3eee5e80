// The Qt 6 Widgets back end of the form layer: the widgets behind the forms' windows, the list
// box's framed surface and the push button, the painter behind the canvas. Only the sources of
// this folder include it (and the Qt seam of the tests).
#pragma once

#include "Backend.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QStaticText>
#include <QWidget>

#include <map>
#include <tuple>

class QPainter;
class QMenuBar;
class QAccessibleInterface;
class QKeyEvent;
class QMouseEvent;

namespace vcl::qt {

QColor ToQColor(Rgb color);
QFont ToQFont(const FontFace& font);
QString ToQString(const String& text);
// A Qt rectangle (its right and bottom inside) as the layer's, whose right and bottom lie outside.
TRect ToTRect(const QRect& r);
TShiftState ToShiftState(Qt::KeyboardModifiers m, Qt::MouseButtons b);
// What a mouse event reports: its button, the keys and buttons held, where it is in its widget.
struct MouseReport {
    TMouseButton button;
    TShiftState shift;
    int x;
    int y;
};
MouseReport ReportOf(const QMouseEvent& event);
// The key the original platform gives a key (Types.h), or 0.
KeyCode VirtualKey(const QKeyEvent& event);

// What paints keep from one paint to the next: the fonts they used with their metrics, the texts
// they laid out, the discs they drew. Rows of the history are painted again and again with the
// same few fonts, texts and discs.
class PaintCache {
public:
    struct Face {
        QFont font;
        QFontMetrics metrics{QFont()};
        std::map<String, QStaticText, std::less<>> texts;
    };
    Face& FaceOf(const FontFace& font);
    // A disc of w by h pixels of the paint, drawn on `ratio` times as many of the screen's.
    const QImage& Disc(int w, int h, std::optional<Rgb> fill, std::optional<Rgb> pen, int penWidth,
                       double ratio);

private:
    std::map<FontFace, Face> faces_;
    std::map<std::tuple<int, int, std::int64_t, std::int64_t, int, double>, QImage> discs_;
};
PaintCache& Cache();

// The canvas's drawings on a QPainter.
class PainterDevice : public backend::PaintDevice {
public:
    explicit PainterDevice(QPainter& painter) : painter_(painter) {}

    [[nodiscard]] double PixelRatio() const override;
    void BeginPart(const TRect& bounds) override;
    void EndPart() override;
    void FillRect(const TRect& r, Rgb color) override;
    void SetTextBackground(bool opaque, Rgb color) override;
    void TextAt(int x, int y, const String& text, const FontFace& font, Rgb color) override;
    void TextRect(const TRect& r, const String& text, const FontFace& font, Rgb color,
                  unsigned flags) override;
    void Ellipse(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                 int penWidth) override;
    void Rectangle(const TRect& box, std::optional<Rgb> fill, std::optional<Rgb> pen,
                   int penWidth) override;
    void DrawFocusRect(const TRect& r) override;
    void DrawBitmap(int x, int y, const Bitmap& bitmap) override;

private:
    QPainter& painter_;
    bool opaque_ = true;
    Rgb background_{255, 255, 255};
};

// Qt's flags for a label's text (TTextFlag).
int LabelFlags(unsigned flags);

// A window's client area: the form paints its background and windowless controls here, and
// finds which of them the mouse is on.
class Surface : public QWidget {
public:
    Surface(backend::WindowHost& host, QWidget* parent);
    [[nodiscard]] backend::WindowHost& Host() const { return host_; }
    // A part to paint again when the loop is idle, or at once with PaintPending.
    void Invalidate(const QRect& rect);
    void PaintPending();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    backend::WindowHost& host_;
    QRegion pending_;
};

// The top-level window of a form: its menu bar above the client area.
class FormWindow : public QWidget {
public:
    explicit FormWindow(backend::WindowHost& host);
    [[nodiscard]] backend::WindowHost& Host() const { return host_; }
    Surface* surface;
    QMenuBar* menuBar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    backend::WindowHost& host_;
};

class WindowPeer : public backend::WindowPeer {
public:
    explicit WindowPeer(backend::WindowHost& host);
    ~WindowPeer() override;
    WindowPeer(const WindowPeer&) = delete;
    WindowPeer& operator=(const WindowPeer&) = delete;
    WindowPeer(WindowPeer&&) = delete;
    WindowPeer& operator=(WindowPeer&&) = delete;

    void SetCaption(const String& caption) override;
    void SetClientSize(int width, int height) override;
    [[nodiscard]] int ScreenDpi() const override { return 96; }
    void SetScaledByLayer(bool /*scaled*/) override {} // the desktop scales every window alike
    void SetFrame(const backend::FrameStyle& frame) override;
    void SetOwner(backend::WindowPeer* owner) override;
    void SetMenu(const std::vector<backend::MenuEntry>& entries) override;
    void SetIcon(const Bitmap& icon) override;
    void Show(bool centred, int left, int top) override;
    void Hide() override;
    [[nodiscard]] bool Visible() const override;
    void BeginModal(bool centred, int left, int top) override;
    void EndModal() override;
    void Invalidate(const TRect& r) override;
    void Update() override;
    [[nodiscard]] bool Active() const override;
    void Activate() override;
    void FocusClient() override;
    void AccessibleEvent(access::Event event, const access::Element& element) override;
    [[nodiscard]] void* Handle() override { return window_; }
    [[nodiscard]] FormWindow* Window() const { return window_; }

private:
    void Place(bool centred, int left, int top);

    FormWindow* window_;
    QPointer<QWidget> owner_;
    bool fixed_ = true;
};

// What screen readers find in the windows (QtAccessible.cpp), and what they are told.
void InstallAccessibility();
// The screen reader's object for an item of a form's menu bar (QtAccessibleMenu.cpp), or null
// for any other object.
QAccessibleInterface* MenuItemInterface(QObject* object);
void TellScreenReader(Surface* surface, access::Event event, const access::Element& element);

// The list box: a sunken frame around the rows' area (its viewport), which the list paints, and
// a vertical scroll bar.
class ListBoxWidget : public QAbstractScrollArea {
public:
    ListBoxWidget(backend::ListHost& host, QWidget* parent);
    [[nodiscard]] backend::ListHost& Host() const { return host_; }
    bool settingBar = false; // the layer sets the bar: its moves are not the player's

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    backend::ListHost& host_;
};

// What a windowed control's widget does for every kind: its place, showing, font, focus and
// repaint. The widget goes with the control.
template <class Base, class Widget> class WidgetPeer : public Base {
public:
    explicit WidgetPeer(Widget* widget) : widget_(widget) {}
    ~WidgetPeer() override { delete widget_; }
    WidgetPeer(const WidgetPeer&) = delete;
    WidgetPeer& operator=(const WidgetPeer&) = delete;
    WidgetPeer(WidgetPeer&&) = delete;
    WidgetPeer& operator=(WidgetPeer&&) = delete;

    void SetBounds(const TRect& r) override {
        widget_->setGeometry(r.Left, r.Top, r.Width(), r.Height());
    }
    void SetVisible(bool visible) override { widget_->setVisible(visible); }
    void SetFont(const FontFace& font) override { widget_->setFont(ToQFont(font)); }
    void SetTabStop(bool tabStop) override {
        widget_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    void SetFocus() override { widget_->setFocus(Qt::OtherFocusReason); }
    // The widget its window gives the keys to, whether that window is active now or not.
    [[nodiscard]] bool Focused() const override {
        return widget_->window()->focusWidget() == widget_;
    }
    void SetAccessibleName(const String& name) override {
        widget_->setAccessibleName(ToQString(name));
    }
    void Invalidate() override { Painted()->update(); }
    void Update() override { Painted()->repaint(); }
    [[nodiscard]] void* Handle() override { return widget_; }

protected:
    // Where the control paints: the widget itself, or the part of it its rows are in.
    [[nodiscard]] virtual QWidget* Painted() const { return widget_; }
    Widget* widget_;
};

class ListBoxPeer : public WidgetPeer<backend::ListBoxPeer, ListBoxWidget> {
public:
    ListBoxPeer(backend::ListHost& host, QWidget* parent);

    void SetScrollBar(int rows, int visible, int first) override;
    void InvalidateRows(const TRect& r) override;
    [[nodiscard]] TRect RowArea() const override;

protected:
    [[nodiscard]] QWidget* Painted() const override { return widget_->viewport(); }
};

// The push button, which tells the layer when it takes or loses the keyboard focus.
class ButtonWidget : public QPushButton {
public:
    ButtonWidget(backend::ButtonHost& host, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    backend::ButtonHost& host_;
};

class ButtonPeer : public WidgetPeer<backend::ButtonPeer, ButtonWidget> {
public:
    ButtonPeer(backend::ButtonHost& host, QWidget* parent);

    void SetCaption(const String& caption) override;
};

} // namespace vcl::qt
