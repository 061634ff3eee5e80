// msaa_reader's entry: the command line, the script's lines run in order, the run's time limit.
//
// The reader reads a Windows program from another process through Microsoft Active
// Accessibility, the way NVDA, JAWS or Narrator's bridge read it: its windows found by caption,
// their objects walked with AccessibleChildren (tree), the events it raises heard through an
// out-of-context WinEvent hook and read back with AccessibleObjectFromEvent (events), default
// actions run and keys sent (input). Driven by a small script language (README.md beside this
// file; script, commands), each check waiting a bounded time; the first check that fails ends the
// run with a message and code 1.
#include "commands.h"
#include "script.h"
#include "text.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace msaa;

// The reader the watchdog ends the program of (the main thread may be stuck in a call to it).
Reader* g_reader = nullptr;
// Set by the watchdog once the time is up: ending the program makes the main thread's stuck call
// fail, and the run must still end as a run over its time (code 3), not as that check's failure.
std::atomic<bool> g_overTime{false};

struct Watch {
    DWORD ms;
};

// The run's time limit: a call to a program that no longer answers never returns, and no check's
// own wait can end it.
DWORD WINAPI Watchdog(void* p) {
    Sleep(static_cast<Watch*>(p)->ms);
    g_overTime = true;
    Out("FAIL: the run took longer than " + std::to_string(static_cast<Watch*>(p)->ms / 1000) +
        " s (a program that no longer answers?)");
    if (g_reader != nullptr) {
        g_reader->EndProgram();
    }
    ExitProcess(3);
}

constexpr const char* kUsage =
    "usage: msaa_reader [--limit SECONDS] [--wait SECONDS] (SCRIPT | - | -c COMMAND...)\n"
    "  runs the commands of SCRIPT (- for standard input) or of each -c; README.md lists them";

} // namespace

int wmain(int argc, wchar_t** argv) {
    // The transcript is UTF-8 as it is written, with no line ends changed.
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(Utf8(argv[i]));
    }
    double limit = 240;
    double wait = 5;
    std::vector<Line> lines;
    // Every line is split into its words before the first runs: a quote left open fails before
    // any program is started.
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if ((a == "--limit" || a == "--wait" || a == "-c") && i + 1 >= args.size()) {
                throw Usage{a + " wants a value"};
            }
            if (a == "--limit") {
                limit = Seconds(args[++i]);
            } else if (a == "--wait") {
                wait = Seconds(args[++i]);
            } else if (a == "-c") {
                lines.push_back(Line{"-c", static_cast<int>(lines.size() + 1), args[i + 1], {}});
                ++i;
            } else if (a.size() > 1 && a[0] == '-' && a != "-") {
                throw Usage{"no option " + a};
            } else {
                int n = 0;
                for (const std::string& text : ReadLines(a)) {
                    lines.push_back(Line{a, ++n, text, {}});
                }
            }
        }
        if (lines.empty()) {
            throw Usage{"nothing to do"};
        }
        for (Line& l : lines) {
            try {
                l.words = Words(l.text);
            } catch (const Usage& u) {
                throw Usage{l.file + ":" + std::to_string(l.number) + ": " + u.why};
            }
        }
    } catch (const Usage& u) {
        Out("msaa_reader: " + u.why);
        Out(kUsage);
        return 2;
    }

    // COM on this thread, which pumps the messages: Windows serves the hook's calls and the
    // proxies' answers from it (Wine works without).
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Watch watch{static_cast<DWORD>(limit * 1000)};
    HANDLE dog = CreateThread(nullptr, 0, Watchdog, &watch, 0, nullptr);
    int code = 0;
    {
        Reader reader;
        reader.defaultWait = wait;
        g_reader = &reader;
        for (const Line& l : lines) {
            if (l.words.empty()) {
                continue;
            }
            const std::string where = l.file + ":" + std::to_string(l.number);
            Out("> " + Trim(l.text) + "    [" + where + "]");
            try {
                reader.Run(l);
            } catch (const Failure& f) {
                Out("FAIL " + where + ": " + Trim(l.text) + ": " + f.why);
                code = 1;
                break;
            } catch (const Usage& u) {
                Out("msaa_reader: " + where + ": " + u.why);
                code = 2;
                break;
            }
        }
        if (g_overTime) {
            Sleep(INFINITE); // the watchdog, still using the reader, ends the process
        }
        // Nothing more is printed of what the program says as it is ended.
        g_heard.print = false;
        g_reader = nullptr;
    }
    if (code == 0) {
        Out("ok");
    }
    CloseHandle(dog);
    CoUninitialize();
    // The watchdog still sleeps: end the process, not only the main thread.
    std::fflush(stdout);
    ExitProcess(static_cast<UINT>(code));
}
