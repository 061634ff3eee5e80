// The Qt widget set: the application, its loops, message boxes, the program's resources, text
// metrics, the palette, the clock and the desktop's programs for documents and links.
#include "QtBackend.h"
#include "WinApi.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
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
        const WORD vk = VirtualKey(*key);
        return vk != 0 && window->Form().KeyPressed(vk, ToShiftState(key->modifiers(), {}));
    }
};

// The palette entry of each system colour.
QColor PaletteColor(int index) {
    QPalette::ColorGroup group = QPalette::Active;
    QPalette::ColorRole role = QPalette::Window;
    switch (index) {
    case COLOR_WINDOW:
        role = QPalette::Base;
        break;
    case COLOR_WINDOWTEXT:
        role = QPalette::WindowText;
        break;
    case COLOR_HIGHLIGHT:
        role = QPalette::Highlight;
        break;
    case COLOR_HIGHLIGHTTEXT:
        role = QPalette::HighlightedText;
        break;
    case COLOR_BTNSHADOW:
        role = QPalette::Dark;
        break;
    case COLOR_GRAYTEXT:
        group = QPalette::Disabled;
        role = QPalette::Text;
        break;
    case COLOR_BTNTEXT:
        role = QPalette::ButtonText;
        break;
    case COLOR_BTNHIGHLIGHT:
        role = QPalette::Light;
        break;
    case COLOR_3DDKSHADOW:
        role = QPalette::Shadow;
        break;
    case COLOR_3DLIGHT:
        role = QPalette::Midlight;
        break;
    default: // the face of buttons and dialogs, and anything else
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
    std::unique_ptr<backend::WindowPeer> CreateWindowPeer(TForm& form) override {
        return std::make_unique<WindowPeer>(form);
    }
    std::unique_ptr<backend::ListBoxPeer> CreateListBox(TListBox& list,
                                                        backend::WindowPeer& parent) override {
        return std::make_unique<ListBoxPeer>(list, Surface(parent));
    }
    std::unique_ptr<backend::ButtonPeer> CreateButton(TButton& button,
                                                      backend::WindowPeer& parent) override {
        return std::make_unique<ButtonPeer>(button, Surface(parent));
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
    bool DecodePicture(const std::string& bytes, Bitmap& out) override;
    String VersionValue(const String& key) override;
    String ExecutablePath() override {
        return QCoreApplication::applicationFilePath().toStdString();
    }

    TSize TextExtent(const FontFace& font, const String& text) override;
    TSize TextBlock(const FontFace& font, const String& text, int width, unsigned flags) override;
    Rgb SystemColor(SystemColorIndex index) override {
        const QColor c = PaletteColor(index);
        return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                static_cast<std::uint8_t>(c.blue())};
    }

    std::uint32_t TickCount() override { return SteadyTickCount(); }
    void Sleep(std::uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    bool Open(const String& target, int show) override;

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
    // Name and version for the desktop, from the program's version block.
    if (const String name = VersionValue("ProductName"); !name.empty()) {
        QCoreApplication::setApplicationName(ToQString(name));
        QCoreApplication::setApplicationVersion(ToQString(VersionValue("FileVersion")));
    }
    QGuiApplication::setDesktopFileName(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    // One look whatever the desktop: the classic light palette the pictures were drawn for, and
    // the fonts that stand in for the original ones.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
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

bool QtWidgetSet::DecodePicture(const std::string& bytes, Bitmap& out) {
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

String QtWidgetSet::VersionValue(const String& key) {
    // The version block is carried as "Key=Value" lines.
    const auto text = Resource("VERSIONINFO");
    return text ? KeyValue(*text, key) : String();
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

bool QtWidgetSet::Open(const String& target, int /*show*/) {
    const QUrl url = IsLink(target) ? QUrl(ToQString(target), QUrl::StrictMode)
                                    : QUrl::fromLocalFile(ToQString(target));
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace

WORD VirtualKey(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
        return static_cast<WORD>((keypad ? VK_NUMPAD0 : '0') + (key - Qt::Key_0));
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<WORD>('A' + (key - Qt::Key_A));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    default:
        return 0;
    }
}

} // namespace vcl::qt

namespace vcl::backend {

std::unique_ptr<WidgetSet> MakeWidgetSet(int& argc, char** argv) {
    return std::make_unique<qt::QtWidgetSet>(argc, argv);
}

} // namespace vcl::backend
