// The toolkit widgets behind the layer's controls. Only the layer's own sources include this.
#pragma once

#include "Controls.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <QAbstractScrollArea>
#include <QPushButton>
#include <QWidget>

namespace vcl {

TMouseButton ToMouseButton(Qt::MouseButton b);
TShiftState ToShiftState(Qt::KeyboardModifiers m, Qt::MouseButtons b);

// The widget of a windowless control: it paints through the control and reports the mouse.
class ControlWidget : public QWidget {
public:
    explicit ControlWidget(TControl* control);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TControl* control_;
};

// The list box's widget: a sunken frame, rows painted by the list's draw handler, a vertical
// scroll bar moving the first visible row.
class ListBoxWidget : public QAbstractScrollArea {
public:
    explicit ListBoxWidget(TListBox* list);
    void UpdateScrollRange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    TListBox* list_;
};

class ButtonWidget : public QPushButton {
public:
    explicit ButtonWidget(TButton* button);

private:
    TButton* button_;
};

// A window's client area: the form's background colour under its controls.
class ClientWidget : public QWidget {
public:
    explicit ClientWidget(TForm* form);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TForm* form_;
};

// The top-level window of a form: its menu bar above the client area.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm* form);
    ClientWidget* client;
    QWidget* menuBar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TForm* form_;
};

} // namespace vcl
