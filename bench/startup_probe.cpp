// The start-up probe: watches every event of the application for the first paint of a shown
// window, lets the event loop finish that update, waits for the display to have taken it, then
// prints the figures and ends the process.
#include "startup_probe.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace folvane_bench {
namespace {

double Milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// When the process started, in milliseconds of CLOCK_BOOTTIME: field 22 of /proc/self/stat,
// counted in clock ticks since boot (the tick is 10 ms: the start is known to that much only,
// the figures lean 0 to 10 ms high).
double ProcessStartMs() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')'); // the command name may hold spaces
    if (close == std::string::npos) {
        return std::nan("");
    }
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) { // fields 3 .. 21
    }
    unsigned long long ticks = 0;
    if (!(fields >> ticks)) {
        return std::nan("");
    }
    return static_cast<double>(ticks) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A figure of the process's memory from /proc/self/status, in KiB: "VmHWM:" (the peak resident
// memory), "VmRSS:" (the resident memory now).
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0) {
            return std::strtol(line.c_str() + length, nullptr, 10);
        }
    }
    return -1;
}

// A moment of the start: when (CLOCK_BOOTTIME, ms), and the resident memory then (KiB); none
// until it is reached.
struct Mark {
    double at = -1;
    long kb = -1;
    void Take() {
        at = Milliseconds(CLOCK_BOOTTIME);
        kb = StatusKb("VmRSS:");
    }
};

Mark init;    // the first of the program's static initialisers
Mark entered; // main

// Before any other static initialiser of the program: what comes before it is the loading of the
// program and of its libraries, theirs included.
__attribute__((constructor(101))) void FirstInitialiser() {
    init.Take();
}

// Waits until the X server has handled every request sent so far (the picture of the window
// among them): one round trip on the toolkit's own connection. The X library is the one the
// toolkit's display plugin already loaded; nothing is loaded here.
void WaitForDisplay() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (xcb == nullptr) {
        return;
    }
    struct Cookie {
        unsigned int sequence;
    };
    using Request = Cookie (*)(xcb_connection_t*);
    using Reply = void* (*)(xcb_connection_t*, Cookie, void**);
    auto request = reinterpret_cast<Request>(dlsym(xcb, "xcb_get_input_focus"));
    auto reply = reinterpret_cast<Reply>(dlsym(xcb, "xcb_get_input_focus_reply"));
    if (request != nullptr && reply != nullptr) {
        void* error = nullptr;
        std::free(reply(x11->connection(), request(x11->connection()), &error));
        std::free(error);
    }
    dlclose(xcb);
}

bool IsShownWindow(const QWidget* widget) {
    const QWidget* window = widget->window();
    const Qt::WindowType type = window->windowType();
    return window->isVisible() && type != Qt::Popup && type != Qt::ToolTip;
}

class StartupProbe : public QObject {
public:
    explicit StartupProbe(double start) : start_(start) { app_.Take(); }

    bool eventFilter(QObject* object, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            if (show_ < 0 && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow()) {
                show_ = Milliseconds(CLOCK_BOOTTIME);
            }
            break;
        case QEvent::Expose:
            if (expose_ < 0 && object->isWindowType() &&
                static_cast<QWindow*>(object)->isExposed()) {
                expose_ = Milliseconds(CLOCK_BOOTTIME);
            }
            break;
        case QEvent::Paint:
            if (paint_ < 0 && object->isWidgetType() &&
                IsShownWindow(static_cast<QWidget*>(object))) {
                paint_ = Milliseconds(CLOCK_BOOTTIME);
                // Runs once the loop has finished this update: every control painted, the
                // window's picture handed to the display.
                QTimer::singleShot(0, this, [this] { Finish(); });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    [[noreturn]] void Finish() const {
        WaitForDisplay();
        const double end = Milliseconds(CLOCK_BOOTTIME);
        const double realtime = Milliseconds(CLOCK_REALTIME);
        const long endKb = StatusKb("VmRSS:");
        const auto since = [this](double t) { return t < 0 ? std::nan("") : t - start_; };
        std::printf("first_paint_ms=%.1f peak_rss_kb=%ld app_ms=%.1f show_ms=%.1f expose_ms=%.1f "
                    "paint_ms=%.1f paint_realtime_us=%.0f init_ms=%.1f main_ms=%.1f init_kb=%ld "
                    "main_kb=%ld app_kb=%ld paint_kb=%ld\n",
                    since(end), StatusKb("VmHWM:"), since(app_.at), since(show_), since(expose_),
                    since(paint_), realtime * 1e3, since(init.at), since(entered.at), init.kb,
                    entered.kb, app_.kb, endKb);
        std::fflush(stdout);
        std::_Exit(0);
    }

    double start_;
    Mark app_;
    double show_ = -1;
    double expose_ = -1;
    double paint_ = -1;
};

} // namespace

void MarkMain() {
    if (entered.at < 0) {
        entered.Take();
    }
}

void InstallStartupProbe() {
    static StartupProbe* probe = nullptr;
    if (probe != nullptr || qApp == nullptr) {
        return;
    }
    MarkMain();
    probe = new StartupProbe(ProcessStartMs()); // it lives until the process ends
    qApp->installEventFilter(probe);
}

} // namespace folvane_bench
