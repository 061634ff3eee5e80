// The desktop's screen reader status, followed while the game runs, so that a screen reader
// started after the game finds it and hears it.
//
// Qt 6.4's bridge to the desktop's accessibility (AT-SPI) looks at the status (org.a11y.Status:
// IsEnabled, ScreenReaderEnabled) only when the accessibility bus's service (org.a11y.Bus)
// appears on the session bus, or is there as it starts, and never again: a screen reader started
// after the game, or the desktop's switch turned on later, found a game that had not joined the
// bus and heard nothing. A reader starting up brings the accessibility bus up before it sets the
// status, so even the service's appearing came too early. Told QT_LINUX_ACCESSIBILITY_ALWAYS_ON,
// the bridge joins the accessibility bus whenever that service is there, whatever the status;
// the game then follows the status itself and tells the reader of its windows only while the
// desktop says a reader is on.
//
// The bridge reads that variable once, the first time it sees the service, which can be long
// after the start: it stays in the game's environment, and the programs the game starts (the
// rules document's viewer, the mail program) are started without it.
#include "QtReaderStatus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QVariantMap>

#include <cstdint>

namespace vcl::qt {

namespace {

constexpr const char* kAlwaysOn = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";

bool forced = false;       // the player had the bridge on whatever the desktop says
bool setByTheGame = false; // the variable is the game's, not the player's
bool desktopSaysOn = false;

const QString kService = QStringLiteral("org.a11y.Bus");
const QString kPath = QStringLiteral("/org/a11y/bus");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Asks the status again whenever the service comes or goes or says its properties changed, and
// keeps the last answer. The signals only prompt a new question: an answer is always the
// service's own, whoever sent the signal.
class StatusFollower : public QObject {
public:
    explicit StatusFollower(QDBusConnection bus)
        : QObject(QCoreApplication::instance()), bus_(std::move(bus)) {
        // Signals of any sender, so that listening needs no round trip to learn the service's
        // owner, at start or later.
        ask_.setSingleShot(true);
        ask_.setInterval(0);
        connect(&ask_, &QTimer::timeout, this, [this] { Ask(); });
        bus_.connect(QString(), kPath, kProperties, QStringLiteral("PropertiesChanged"), {kStatus},
                     QString(), &ask_, SLOT(start()));
        bus_.connect(QStringLiteral("org.freedesktop.DBus"),
                     QStringLiteral("/org/freedesktop/DBus"),
                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"),
                     {kService}, QString(), &ask_, SLOT(start()));
        Ask();
    }

private:
    void Ask() {
        QDBusMessage get =
            QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("GetAll"));
        get << kStatus;
        // Asking must not start the accessibility bus where the desktop has none.
        get.setAutoStartService(false);
        const std::uint64_t question = ++asked_;
        auto* answer = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
        connect(answer, &QDBusPendingCallWatcher::finished, this,
                [this, question](QDBusPendingCallWatcher* call) {
                    call->deleteLater();
                    if (question != asked_) {
                        return; // a later question's answer is the one that counts
                    }
                    const QDBusPendingReply<QVariantMap> reply = *call;
                    // No service: no accessibility bus, so no screen reader.
                    desktopSaysOn =
                        !reply.isError() &&
                        (reply.value().value(QStringLiteral("IsEnabled")).toBool() ||
                         reply.value().value(QStringLiteral("ScreenReaderEnabled")).toBool());
                });
    }

    QDBusConnection bus_;
    QTimer ask_;
    std::uint64_t asked_ = 0;
};

} // namespace

void PrepareScreenReaderBridge(bool sessionBus) {
    // A bridge the player turned on, or pointed at an accessibility bus of their own, serves
    // readers whatever the desktop says.
    forced =
        qEnvironmentVariableIsSet(kAlwaysOn) || qEnvironmentVariableIsSet("AT_SPI_BUS_ADDRESS");
    if (!forced && sessionBus) {
        qputenv(kAlwaysOn, "1");
        setByTheGame = true;
    }
}

void FollowScreenReaderStatus() {
    if (forced || !setByTheGame) {
        return;
    }
    if (QDBusConnection bus = QDBusConnection::sessionBus(); bus.isConnected()) {
        new StatusFollower(bus); // the application's, which deletes it
    }
}

bool ScreenReaderListens() {
    return forced || desktopSaysOn;
}

bool StartedAsThePlayerWould(const std::function<bool()>& start) {
    if (!setByTheGame) {
        return start();
    }
    qunsetenv(kAlwaysOn);
    const bool started = start();
    qputenv(kAlwaysOn, "1");
    return started;
}

} // namespace vcl::qt
