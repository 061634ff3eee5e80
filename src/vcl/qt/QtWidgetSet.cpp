// The Qt widget set: the application, its loops, message boxes, the program's resources, text
// metrics, the palette, the clock and the desktop's programs for documents and links.
#include "QtBackend.h"
#include "QtReaderStatus.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace vcl::qt {

namespace {

// Every key pressed in a window of the game goes to its form first (KeyPreview), as the
// original does; keys for menus and message boxes go where the toolkit sends them.
class KeyFilter : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(target);
        auto* window = widget != nullptr ? dynamic_cast<FormWindow*>(widget->window()) : nullptr;
        // The menu bar walked with the keys (after Alt) keeps them, Enter included.
        if (window == nullptr || QApplication::activePopupWidget() != nullptr ||
            qobject_cast<QMenuBar*>(widget) != nullptr) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const KeyCode vk = VirtualKey(*key);
        return vk != 0 && window->Host().KeyDown(vk, ToShiftState(key->modifiers(), {}));
    }
};

// The palette entry of each system colour.
QColor PaletteColor(SysColor color) {
    QPalette::ColorGroup group = QPalette::Active;
    QPalette::ColorRole role = QPalette::Window;
    switch (color) {
    case SysColor::Window:
        role = QPalette::Base;
        break;
    case SysColor::WindowText:
        role = QPalette::WindowText;
        break;
    case SysColor::Highlight:
        role = QPalette::Highlight;
        break;
    case SysColor::HighlightText:
        role = QPalette::HighlightedText;
        break;
    case SysColor::ButtonShadow:
        role = QPalette::Dark;
        break;
    case SysColor::GrayText:
        group = QPalette::Disabled;
        role = QPalette::Text;
        break;
    case SysColor::ButtonText:
        role = QPalette::ButtonText;
        break;
    case SysColor::ButtonHighlight:
        role = QPalette::Light;
        break;
    case SysColor::DarkShadow:
        role = QPalette::Shadow;
        break;
    case SysColor::Light:
        role = QPalette::Midlight;
        break;
    case SysColor::ButtonFace: // the face of buttons and dialogs
        role = QPalette::Window;
        break;
    }
    return QGuiApplication::palette().color(group, role);
}

class QtWidgetSet : public backend::WidgetSet {
public:
    QtWidgetSet(int& argc, char** argv);
    ~QtWidgetSet() override;
    QtWidgetSet(const QtWidgetSet&) = delete;
    QtWidgetSet& operator=(const QtWidgetSet&) = delete;
    QtWidgetSet(QtWidgetSet&&) = delete;
    QtWidgetSet& operator=(QtWidgetSet&&) = delete;

    void SetLanguage(const String& locale) override;
    void SetLook(const backend::Look& look) override;
    bool HasFontFace(const String& name) override {
        return QFontDatabase::hasFamily(ToQString(name));
    }
    std::unique_ptr<backend::WindowPeer> CreateWindowPeer(backend::WindowHost& host) override {
        return std::make_unique<WindowPeer>(host);
    }
    std::unique_ptr<backend::ListBoxPeer> CreateListBox(backend::ListHost& host,
                                                        backend::WindowPeer& parent) override {
        return std::make_unique<ListBoxPeer>(host, Surface(parent));
    }
    std::unique_ptr<backend::ButtonPeer> CreateButton(backend::ButtonHost& host,
                                                      backend::WindowPeer& parent) override {
        return std::make_unique<ButtonPeer>(host, Surface(parent));
    }

    void Run() override { QApplication::exec(); }
    void Quit() override { QCoreApplication::exit(0); }
    void ProcessMessages() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void RunModal(const std::function<bool()>& ended) override;
    void WakeModal() override;
    void Post(std::function<void()> call) override {
        QMetaObject::invokeMethod(app_.get(), std::move(call), Qt::QueuedConnection);
    }
    void ShowMessageBox(const String& title, const String& text, bool error) override;

    std::optional<std::string> Resource(const String& name) override;
    bool DecodePicture(std::string_view bytes, Bitmap& out) override;
    String ExecutablePath() override {
        return QCoreApplication::applicationFilePath().toStdString();
    }

    TSize TextExtent(const FontFace& font, const String& text) override;
    TSize TextBlock(const FontFace& font, const String& text, int width, unsigned flags) override;
    Rgb SystemColor(SysColor color) override {
        const QColor c = PaletteColor(color);
        return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                static_cast<std::uint8_t>(c.blue())};
    }

    bool OpenDocument(const String& path, bool maximised) override;
    bool OpenLink(const String& link) override;

private:
    static QWidget* Surface(backend::WindowPeer& parent) {
        return static_cast<WindowPeer&>(parent).Window()->surface;
    }

    std::unique_ptr<QApplication> app_;
    QTranslator translation_;
    KeyFilter keys_;
    std::vector<QEventLoop*> modalLoops_;
};

// ---- start-up ----

// What the toolkit's message handler notes while the application starts.
bool startingUp = false;
std::string programName; // the executable's name, for the one line said when no window can open
bool unreachable = false;
QString lastStartupMessage;

void StartUpMessages(QtMsgType type, const QMessageLogContext& /*context*/, const QString& msg) {
    if (type == QtFatalMsg) {
        // No window can be shown: one clear line instead of the toolkit's abort.
        const bool noDisplay = qgetenv("DISPLAY").isEmpty() &&
                               qgetenv("WAYLAND_DISPLAY").isEmpty() &&
                               qgetenv("QT_QPA_PLATFORM").isEmpty();
        const QString why = noDisplay ? QStringLiteral("no display: DISPLAY is not set")
                            : unreachable
                                ? QStringLiteral("the display cannot be reached")
                                : QStringLiteral("the window system cannot be loaded: ") +
                                      (lastStartupMessage.isEmpty() ? msg : lastStartupMessage)
                                          .section(QLatin1Char('\n'), 0, 0)
                                          .trimmed();
        std::fprintf(stderr, "%s: cannot open a window (%s)\n", programName.c_str(),
                     why.toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (msg.contains(QLatin1String("could not connect to display"))) {
        unreachable = true;
    }
    if (startingUp) {
        lastStartupMessage = msg;
    } else {
        std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
    }
}

// Whether the player's session has a D-Bus session bus: its address in the environment, or the
// user's bus where the platform keeps it, a socket of ours at $XDG_RUNTIME_DIR/bus (where libdbus
// looks when no address is given).
bool SessionBusExists() {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    return !runtime.isEmpty() && ::lstat((runtime + "/bus").constData(), &bus) == 0 &&
           S_ISSOCK(bus.st_mode) && bus.st_uid == ::getuid();
}

// The toolkit looks for the session bus (its screen reader bridge, its check for a desktop menu
// bar, a desktop's theme), and where there is none libdbus autolaunches one: dbus-launch writes
// ~/.dbus/session-bus/ in the player's home and leaves itself and a dbus-daemon running after the
// game has ended. No screen reader can be listening without a session bus, so nothing is lost in
// telling the toolkit, before it starts, that there is none: an address that cannot be reached.
// Where a session bus exists, nothing changes. True when the toolkit was told.
bool TellToolkitNoSessionBus() {
    if (SessionBusExists()) {
        return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return true;
}

// Once the application is made: the toolkit's look-up, whose answer it keeps for the whole run, is
// made at once, and the environment is given back as it was, so that what the game opens (the
// rules document, the mail link) starts as from the player's own shell.
void SettleNoSessionBus() {
    static_cast<void>(QDBusConnection::sessionBus());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

QtWidgetSet::QtWidgetSet(int& argc, char** argv) {
    const char* path = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    const char* slash = std::strrchr(path, '/');
    programName = slash != nullptr ? slash + 1 : path;
    const bool noSessionBus = TellToolkitNoSessionBus();
    PrepareScreenReaderBridge(!noSessionBus);
    startingUp = true;
    qInstallMessageHandler(StartUpMessages);
    app_ = std::make_unique<QApplication>(argc, argv);
    if (noSessionBus) {
        SettleNoSessionBus();
    }
    startingUp = false;
    qInstallMessageHandler(nullptr);
    QApplication::setQuitOnLastWindowClosed(false);
    app_->installEventFilter(&keys_);
    InstallAccessibility();
    FollowScreenReaderStatus();
    // Name and version for the desktop, from the program's version block.
    if (const String name = VersionValue("ProductName"); !name.empty()) {
        QCoreApplication::setApplicationName(ToQString(name));
        QCoreApplication::setApplicationVersion(ToQString(VersionValue("FileVersion")));
    }
    QGuiApplication::setDesktopFileName(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}

void QtWidgetSet::SetLook(const backend::Look& look) {
    // One look whatever the desktop: Qt's own plain style and its light palette for the classic
    // look, and the layer's font for menus and message boxes.
    if (look.classic) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
    // Qt's own parts draw their text as Qt draws it, kerned; the layer's texts are not (ToQFont).
    QFont font = ToQFont(look.font);
    font.setKerning(true);
    QApplication::setFont(font);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, look.animate);
}

QtWidgetSet::~QtWidgetSet() {
    app_->removeEventFilter(&keys_);
}

void QtWidgetSet::SetLanguage(const String& locale) {
    // What the toolkit says or draws itself, whatever the desktop's language: Qt's own
    // translations of the language, where they are installed.
    const QLocale language(ToQString(locale));
    QLocale::setDefault(language);
    QCoreApplication::removeTranslator(&translation_);
    if (translation_.load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translation_);
    }
}

// ---- loops ----

void QtWidgetSet::RunModal(const std::function<bool()>& ended) {
    QEventLoop loop;
    modalLoops_.push_back(&loop);
    while (!ended()) {
        loop.exec();
    }
    modalLoops_.pop_back();
}

void QtWidgetSet::WakeModal() {
    for (QEventLoop* loop : modalLoops_) {
        loop->quit();
    }
}

void QtWidgetSet::ShowMessageBox(const String& title, const String& text, bool error) {
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, ToQString(title),
                    ToQString(text), QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// ---- the program's resources ----

std::optional<std::string> QtWidgetSet::Resource(const String& name) {
    QFile file(QStringLiteral(":/") + ToQString(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool QtWidgetSet::DecodePicture(std::string_view bytes, Bitmap& out) {
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size()))) {
        return false;
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    out.width = image.width();
    out.height = image.height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(
            out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width),
            image.constScanLine(y), static_cast<std::size_t>(out.width) * sizeof(std::uint32_t));
    }
    return true;
}

// ---- text ----

TSize QtWidgetSet::TextExtent(const FontFace& font, const String& text) {
    const PaintCache::Face& face = Cache().FaceOf(font);
    return {face.metrics.horizontalAdvance(ToQString(text)), face.metrics.height()};
}

TSize QtWidgetSet::TextBlock(const FontFace& font, const String& text, int width, unsigned flags) {
    // Every line is as high as the font's line spacing, leading included, as the original's
    // text height includes its internal leading.
    const QFontMetrics& fm = Cache().FaceOf(font).metrics;
    if ((flags & tfWordBreak) != 0) {
        const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, width), 100000), LabelFlags(flags),
                                        ToQString(text));
        return {width, std::max(r.height(), fm.height()) + fm.leading()};
    }
    const QRect r =
        fm.boundingRect(QRect(0, 0, 100000, 100000), LabelFlags(flags), ToQString(text));
    return {r.width(), fm.lineSpacing()};
}

// ---- documents and links ----

bool QtWidgetSet::OpenDocument(const String& path, bool /*maximised*/) {
    // The desktop's opener takes no wish for the size of the window it opens.
    const QUrl url = QUrl::fromLocalFile(ToQString(path));
    return url.isValid() &&
           StartedAsThePlayerWould([&url] { return QDesktopServices::openUrl(url); });
}

bool QtWidgetSet::OpenLink(const String& link) {
    const QUrl url(ToQString(link), QUrl::StrictMode);
    return url.isValid() &&
           StartedAsThePlayerWould([&url] { return QDesktopServices::openUrl(url); });
}

} // namespace

KeyCode VirtualKey(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
        return static_cast<KeyCode>((keypad ? key::Keypad0 : '0') + (key - Qt::Key_0));
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<KeyCode>('A' + (key - Qt::Key_A));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return static_cast<KeyCode>(key::F1 + (key - Qt::Key_F1));
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return key::Return;
    case Qt::Key_Escape:
        return key::Escape;
    case Qt::Key_Tab:
        return key::Tab;
    case Qt::Key_Space:
        return key::Space;
    case Qt::Key_Left:
        return key::Left;
    case Qt::Key_Up:
        return key::Up;
    case Qt::Key_Right:
        return key::Right;
    case Qt::Key_Down:
        return key::Down;
    case Qt::Key_PageUp:
        return key::PageUp;
    case Qt::Key_PageDown:
        return key::PageDown;
    case Qt::Key_Home:
        return key::Home;
    case Qt::Key_End:
        return key::End;
    default:
        return 0;
    }
}

} // namespace vcl::qt

namespace vcl::backend {

std::unique_ptr<WidgetSet> MakePlatformWidgetSet(int& argc, char** argv) {
    return std::make_unique<qt::QtWidgetSet>(argc, argv);
}

} // namespace vcl::backend
