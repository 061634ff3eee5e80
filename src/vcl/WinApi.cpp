// The system calls of the original, on the toolkit: ticks, sleeping, opening with the desktop.
#include "WinApi.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vcl {

DWORD GetTickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Sleep(DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace {
Opener& CurrentOpener() {
    static Opener opener;
    return opener;
}

// The original returns its result code in the shape of an instance handle.
HINSTANCE Result(int code) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
}

constexpr int kFileNotFound = 2;
constexpr int kNoAssociation = 31;
constexpr int kDone = 42;
} // namespace

void SetOpener(Opener opener) {
    CurrentOpener() = std::move(opener);
}
void ResetOpener() {
    CurrentOpener() = nullptr;
}

HINSTANCE ShellExecuteA(HWND /*window*/, LPCSTR verb, LPCSTR target, LPCSTR /*parameters*/,
                        LPCSTR directory, int show) {
    if (verb != nullptr && std::strcmp(verb, "open") != 0) {
        return Result(kNoAssociation);
    }
    if (target == nullptr || *target == '\0') {
        return Result(kFileNotFound);
    }
    const QString text = QString::fromUtf8(target);
    // A link has a scheme of two letters or more ("mailto:"); anything else names a file.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QUrl url;
    if (scheme.match(text).hasMatch()) {
        url = QUrl(text, QUrl::StrictMode);
    } else {
        const QDir base = directory != nullptr && *directory != '\0'
                              ? QDir(QString::fromUtf8(directory))
                              : QDir::current();
        const QString path = base.absoluteFilePath(text);
        if (!QFileInfo::exists(path)) {
            return Result(kFileNotFound);
        }
        url = QUrl::fromLocalFile(QDir::cleanPath(path));
    }
    if (!url.isValid()) {
        return Result(kFileNotFound);
    }
    const Opener& opener = CurrentOpener();
    const bool taken =
        opener ? opener(url.toString().toStdString(), show) : QDesktopServices::openUrl(url);
    return Result(taken ? kDone : kNoAssociation);
}

void AssertionFailed(const char* condition, const char* file, int line) {
    const char* slash = std::strrchr(file, '/');
    std::fprintf(
        stderr,
        "Assertion failed: %s, file %s, line %d\n", // NOLINT(cppcoreguidelines-pro-type-vararg)
        condition, slash != nullptr ? slash + 1 : file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace vcl
