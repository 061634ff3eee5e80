// Windows, the application object, the error display and message boxes.
#include "Forms.h"

#include "LayerWidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace vcl {

TApplication* Application = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void SafeCall(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        if (Application != nullptr) {
            Application->ShowException(e);
        }
    } catch (...) {
        if (Application != nullptr) {
            Application->ShowException(Exception("Unknown error"));
        }
    }
}

// ---- window widgets ----

ClientWidget::ClientWidget(TForm* form) : form_(form) {
    setFocusPolicy(Qt::NoFocus);
}

void ClientWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(form_->Color));
}

FormWindow::FormWindow(TForm* form) : client(new ClientWidget(form)), form_(form) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(client);
    setFocusPolicy(Qt::NoFocus);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The caption's close box: the window decides, as a Close command would.
    event->ignore();
    form_->CloseRequested();
}

// ---- TForm ----

TForm::TForm(TComponent* AOwner)
    : TWinControl(AOwner), Icon(new TPicture), window_(new FormWindow(this)), icon_(Icon) {
    SetWidget(window_->client);
    window_->client->show();
    Color = clBtnFace;
    Font->OnChange = [this] { FontChanged(); };
    UpdateFrame();
}

TForm::~TForm() {
    DestroyComponents();
    ReleaseWidget();
    delete window_; // NOLINT(cppcoreguidelines-owning-memory): the form owns its window
}

QWidget* TForm::ClientWidget() const {
    return window_->client;
}
QWidget* TForm::Window() const {
    return window_;
}

bool TForm::AdoptChild(TComponent* child) {
    if (auto* control = dynamic_cast<TControl*>(child); control != nullptr) {
        control->SetParent(this);
        return true;
    }
    // Menus and other components without a window belong to the form without a parent.
    return dynamic_cast<TMainMenu*>(child) != nullptr;
}

void TForm::SetCaption(const String& v) {
    caption_ = v;
    window_->setWindowTitle(QString::fromStdString(v));
}

void TForm::SetClientSize(int w, int h) {
    clientW_ = w;
    clientH_ = h;
    window_->client->setFixedSize(w, h);
    window_->adjustSize();
}

void TForm::UpdateFrame() {
    const bool wasVisible = window_->isVisible();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    const bool tool = borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin;
    const bool fixed = borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin;
    if ((borderIcons_ & biSystemMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // A tool window has only its close box; other windows their minimise and maximise.
        if (!tool && (borderIcons_ & biMinimize) != 0) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (!tool && !fixed && (borderIcons_ & biMaximize) != 0) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (borderStyle_ == bsNone) {
        flags = Qt::Window | Qt::FramelessWindowHint;
    }
    window_->setWindowFlags(flags);
    window_->layout()->setSizeConstraint(fixed ? QLayout::SetFixedSize
                                               : QLayout::SetDefaultConstraint);
    if (wasVisible) {
        window_->show();
    }
}

void TForm::SetMenu(TMainMenu* m) {
    menu_ = m;
    auto* layout = static_cast<QVBoxLayout*>(window_->layout());
    if (window_->menuBar == nullptr && m != nullptr) {
        auto* bar = new QMenuBar(window_);
        bar->setNativeMenuBar(false); // the bar stays inside the window, above the client area
        layout->insertWidget(0, bar);
        window_->menuBar = bar;
    }
    if (window_->menuBar != nullptr) {
        auto* bar = static_cast<QMenuBar*>(window_->menuBar);
        bar->clear();
        if (m != nullptr) {
            m->Build(bar);
        }
        bar->setVisible(m != nullptr);
    }
    window_->adjustSize();
}

void TForm::SetModalResult(TModalResult v) {
    modalResult_ = v;
    if (modal_ && v != mrNone && endModal_) {
        endModal_();
    }
}

void TForm::PlaceOnScreen() {
    window_->adjustSize();
    if (position_ == poScreenCenter || position_ == poDesktopCenter ||
        position_ == poMainFormCenter || position_ == poOwnerFormCenter) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            const QRect area = screen->availableGeometry();
            const QSize size = window_->frameGeometry().size().expandedTo(window_->size());
            window_->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        }
    } else if (position_ == poDesigned) {
        window_->move(left_, top_);
    }
}

void TForm::IconChanged() {
    window_->setWindowIcon(Icon->Empty() ? QIcon() : QIcon(QPixmap::fromImage(Icon->Image())));
}

void TForm::Show() {
    if (!window_->isVisible()) {
        PlaceOnScreen();
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TForm::Hide() {
    window_->hide();
}

bool TForm::Showing() const {
    return window_->isVisible();
}

void TForm::Close() {
    if (modal_) {
        ModalResult = mrCancel;
        return;
    }
    Hide();
    if (Application != nullptr && Application->MainForm() == this) {
        Application->Terminate();
    }
}

void TForm::CloseRequested() {
    Close();
}

TModalResult TForm::ShowModal() {
    if (modal_) {
        throw Exception("Cannot make a visible window modal");
    }
    modal_ = true;
    modalResult_ = mrNone;
    QPointer<QWidget> appelant = QApplication::activeWindow();
    window_->setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    endModal_ = [&loop] { loop.quit(); };
    if (modalResult_ == mrNone && (Application == nullptr || !Application->Terminated())) {
        loop.exec();
    }
    endModal_ = nullptr;
    // Hidden while still modal, so that the toolkit lets the other windows take input again; a
    // visible window's modality cannot change.
    Hide();
    window_->setWindowModality(Qt::NonModal);
    modal_ = false;
    // The window that opened this one is the active one again, with its focus where it was,
    // once the window system has taken the hidden window's activation away.
    if (appelant != nullptr && appelant != window_) {
        QTimer::singleShot(0, appelant, [appelant] {
            if (appelant != nullptr && appelant->isVisible()) {
                appelant->activateWindow();
            }
        });
    }
    return modalResult_;
}

void TForm::DoCreate() {
    if (OnCreate) {
        SafeCall([this] { OnCreate(this); });
    }
}

bool TForm::BindMember(const String& name, TComponent* c) const {
    auto it = published_.find(name);
    return it != published_.end() && it->second(c);
}

const std::any* TForm::FindHandler(const String& name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

void TForm::LoadDescription(const String& description, const String& className) {
    QFile file(QStringLiteral(":/forms/") + QString::fromStdString(description));
    if (!file.open(QIODevice::ReadOnly)) {
        throw EReadError(description + ": no such window description in the program");
    }
    const QByteArray text = file.readAll();
    LoadDescriptionText(text.toStdString(), description, className);
}

// ---- the application ----

namespace {
bool startingUp = false; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void StartUpMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& msg) {
    if (type == QtFatalMsg) {
        // No screen to show the game on: one clear line instead of the toolkit's abort.
        std::fprintf(
            stderr,
            "folvane: cannot open a window (%s)\n", // NOLINT(cppcoreguidelines-pro-type-vararg)
            qgetenv("DISPLAY").isEmpty() && qgetenv("WAYLAND_DISPLAY").isEmpty()
                ? "no display: DISPLAY is not set"
                : "the display cannot be reached");
        std::_Exit(1);
    }
    if (!startingUp) {
        std::fprintf(stderr, "%s\n",
                     msg.toLocal8Bit().constData()); // NOLINT(cppcoreguidelines-pro-type-vararg)
    }
}
} // namespace

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
    Application = this;
    startingUp = true;
    qInstallMessageHandler(StartUpMessages);
    new QApplication(argc,
                     argv); // NOLINT(cppcoreguidelines-owning-memory): freed in the destructor
    startingUp = false;
    qInstallMessageHandler(nullptr);
    title_ = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    if (title_.empty()) {
        title_ = "folvane";
    }
}

TApplication::~TApplication() {
    DestroyComponents();
    delete qApp; // NOLINT(cppcoreguidelines-owning-memory)
    Application = nullptr;
}

namespace {
// The program's version block, if it carries one: "Key=Value" lines.
QString VersionValue(const QString& key) {
    QFile file(QStringLiteral(":/VERSIONINFO"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed();
        }
    }
    return {};
}
} // namespace

String TApplication::VersionInfo(const String& key) const {
    return VersionValue(QString::fromStdString(key)).toStdString();
}

void TApplication::Initialize() {
    // Name and version for the desktop, from the program's version block.
    if (const QString name = VersionValue(QStringLiteral("ProductName")); !name.isEmpty()) {
        QCoreApplication::setApplicationName(name);
        QCoreApplication::setApplicationVersion(VersionValue(QStringLiteral("FileVersion")));
    }
    QGuiApplication::setDesktopFileName(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    // One look whatever the desktop: the classic light palette the game's pictures were drawn
    // for, and the fonts that stand in for the original ones.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
}

void TApplication::Run() {
    if (mainForm_ == nullptr || terminated_) {
        return;
    }
    mainForm_->Show();
    QApplication::exec();
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::ShowException(const std::exception& e) {
    QString text = QString::fromUtf8(e.what());
    if (!text.endsWith(QLatin1Char('.'))) {
        text += QLatin1Char('.');
    }
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void ShowMessage(const String& text) {
    const QString title =
        Application != nullptr ? QString::fromStdString(Application->Title) : QString();
    QMessageBox box(QMessageBox::NoIcon, title, QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace vcl
