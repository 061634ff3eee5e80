// The reader's commands (see commands.h).
#include "commands.h"

#include "input.h"
#include "navigation.h"
#include "text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace msaa {

using expectations::Query;

namespace {

// The count includes the command word itself, since t[0] is the command: "window CAPTION" needs 2.
void Need(const std::vector<Word>& t, std::size_t n, const std::string& usage) {
    if (t.size() < n) {
        throw Usage{"usage: " + usage};
    }
}

// A command's arguments end at `from`, but for "within SECONDS".
void Within(const std::vector<Word>& t, std::size_t from, double& within,
            const std::string& usage) {
    // Only an unquoted "within" is the keyword, so the same word in quotes stays an ordinary
    // argument. For "gone X within 3" the four words are from + 2 with from at 2, and the wait
    // becomes 3. With no words left, the caller's wait stands; anything else is a usage error.
    if (t.size() == from + 2 && !t[from].quoted && t[from].text == "within") {
        within = Seconds(t[from + 1].text);
    } else if (t.size() != from) {
        throw Usage{"usage: " + usage};
    }
}

std::string Show(double seconds) {
    char b[32];
    // %g drops trailing zeros, so 5.0 reads "5 s" and 0.5 reads "0.5 s".
    std::snprintf(b, sizeof b, "%g s", seconds);
    return b;
}

// The objects of the role looked for, for a failure to show what there was instead.
std::string Nearest(std::vector<Entry>& all, const Query& q) {
    // A query without a role lists objects of every role. The list stops at 12 entries, to keep
    // the failure message readable on a large window.
    std::string seen;
    int n = 0;
    for (Entry& e : all) {
        if ((q.role.empty() || e.info.role == q.role) && n < 12) {
            seen += "\n    " + e.Line();
            ++n;
        }
    }
    return seen.empty() ? " (nothing of that role)" : "; there are:" + seen;
}

std::string HeardSince() {
    std::string s;
    // Events already used by a check are listed as well, so a failure shows the whole of what came
    // after the last action, not only what was still free to match.
    for (std::size_t i = g_heard.since; i < g_heard.events.size(); ++i) {
        s += "\n    " + g_heard.events[i].Line();
    }
    return s.empty() ? " nothing" : s;
}

// An event not yet used by another check, of that kind, whose object as read back matches.
bool Matches(const Event& e, DWORD kind, const Query& q) {
    // The used flag and the kind are compared first; the inner call is the overload that compares
    // a query with an object's properties.
    return !e.used && e.event == kind && Matches(q, e.info);
}

} // namespace

Reader::~Reader() {
    // Listening ends before the program does, while the process listened to may still be there.
    listener_.Stop();
    EndProgram();
}

void Reader::EndProgram() {
    if (program_ != nullptr) {
        // A zero timeout only asks: WAIT_TIMEOUT means the process still runs. One that has
        // already ended keeps its own exit code, and 99 marks one that was ended here.
        if (WaitForSingleObject(program_, 0) == WAIT_TIMEOUT) {
            TerminateProcess(program_, 99);
        }
        // The handle is closed in both cases, and the null makes a second call do nothing, as when
        // the destructor runs after an explicit EndProgram.
        CloseHandle(program_);
        program_ = nullptr;
    }
}

void Reader::Run(const Line& line) {
    // The line must hold at least one word, because t[0] is read without a check.
    const std::vector<Word>& t = line.words;
    const std::string& cmd = t[0].text;
    // Set anew for each command, so that relative file names are resolved against the script the
    // line came from.
    folder_ = Folder(line.file);
    // The wait starts from the default. Commands that need another one set it before the words are
    // read, so that a "within S" in the script still has the last word.
    double within = defaultWait;
    if (cmd == "echo") {
        std::string text;
        for (std::size_t i = 1; i < t.size(); ++i) {
            text += (i > 1 ? " " : "") + t[i].text;
        }
        Out(text);
    } else if (cmd == "start") {
        Start(t);
    } else if (cmd == "window") {
        Need(t, 2, "window CAPTION [ROLE] [states ...] [within S]");
        within = 30; // a program's first window comes seconds after its start under Wine
        const Query q = QueryAt(t, 2, within);
        Window(t[1].text, q, within);
    } else if (cmd == "gone") {
        Need(t, 2, "gone CAPTION [within S]");
        Within(t, 2, within, "gone CAPTION [within S]");
        Gone(t[1].text, within);
    } else if (cmd == "close") {
        // Only a caption that matches nothing gives null here; Current() throws by itself when
        // there is no window.
        HWND target = t.size() > 1 ? WindowCalled(t[1].text) : Current();
        if (target == nullptr) {
            throw Failure{"no window to close"};
        }
        // Posted, not sent: the command returns before the window has handled the message, and the
        // program may still ask a question or stay open. A "gone" afterwards is what checks the
        // closing.
        PostMessageW(target, WM_CLOSE, 0, 0);
    } else if (cmd == "tree") {
        Out("tree " + Quoted(Caption(Current())) + " process " +
            std::to_string(ProcessOf(Current())));
        // The tree is walked once, as it is now, without waiting for anything.
        for (Entry& e : Tree(Current())) {
            Out(e.Line());
        }
    } else if (cmd == "expect" || cmd == "expect-not") {
        const Query q = QueryAt(t, 1, within);
        if (cmd == "expect") {
            Find(q, within);
        } else {
            Absent(q, within);
        }
    } else if (cmd == "do" || cmd == "do-refused") {
        const Query q = QueryAt(t, 1, within);
        const Entry e = Find(q, within);
        // The action is marked before the call, not after it: the server may raise events while
        // the call is still running, and they must count as heard since this action.
        Act();
        const HRESULT hr = e.acc->accDoDefaultAction(Child(e.info.child));
        if (cmd == "do-refused") {
            // Just this one code counts as a refusal. A success fails the check, and so does any
            // other error, which would mean that the call broke rather than that the object has no
            // default action.
            if (hr != DISP_E_MEMBERNOTFOUND) {
                throw Failure{"the default action of " + e.info.Short() + " was not refused: 0x" +
                              Hex(static_cast<unsigned long>(hr))};
            }
            Out("refused " + e.info.Short());
            return;
        }
        if (FAILED(hr)) {
            throw Failure{"the default action of " + e.info.Short() + " failed: 0x" +
                          Hex(static_cast<unsigned long>(hr))};
        }
        // The entry was read before the action, so the name shown is that of the action done, even
        // if the object now offers another one.
        Out("did " + e.info.action.Show() + " on " + e.info.Short());
    } else if (cmd == "key") {
        Need(t, 2, "key NAME...");
        std::vector<std::string> keys;
        for (std::size_t i = 1; i < t.size(); ++i) {
            keys.push_back(t[i].text);
        }
        Keys(keys);
    } else if (cmd == "expect-event" || cmd == "expect-no-event") {
        Need(t, 2, cmd + " KIND [QUERY] [within S]");
        const DWORD kind = KindOf(t[1].text);
        if (cmd == "expect-no-event") {
            within = 1; // a check that holds waits its whole time: a short one
        }
        const Query q = QueryAt(t, 2, within);
        if (cmd == "expect-event") {
            Hear(kind, q, within);
        } else {
            NotHear(kind, q, within);
        }
    } else if (cmd == "expect-tree") {
        Need(t, 2, "expect-tree FILE [within S]");
        Within(t, 2, within, "expect-tree FILE [within S]");
        Outline(Resolve(t[1].text), within);
    } else if (cmd == "expect-table") {
        Need(t, 2, "expect-table FILE [within S]");
        Within(t, 2, within, "expect-table FILE [within S]");
        Table(Resolve(t[1].text), within);
    } else if (cmd == "expect-focus") {
        const Query q = QueryAt(t, 1, within);
        Focus(q, within);
    } else if (cmd == "expect-structure") {
        Within(t, 1, within, "expect-structure [within S]");
        Structure(within);
    } else if (cmd == "expect-exit") {
        Need(t, 2, "expect-exit CODE [within S]");
        Within(t, 2, within, "expect-exit CODE [within S]");
        char* end = nullptr;
        const long code = std::strtol(t[1].text.c_str(), &end, 10);
        // strtol stops at the first character it cannot use: an end at the start means no digits
        // at all, and an end before the terminator means trailing text. "3x" and "" are refused,
        // while "-1" is accepted.
        if (end == t[1].text.c_str() || *end != 0) {
            throw Usage{"not an exit code: " + t[1].text};
        }
        Exit(code, within);
    } else if (cmd == "listen") {
        Need(t, 2, "listen SECONDS");
        // The condition never holds, so the wait always runs its full time; its result is ignored
        // because running out of time is the purpose here.
        WaitFor(Seconds(t[1].text), [] { return false; });
    } else if (cmd == "timeout") {
        Need(t, 2, "timeout SECONDS");
        // Holds for the commands that follow, except "window" and "expect-no-event", which start
        // from waits of their own.
        defaultWait = Seconds(t[1].text);
    } else {
        throw Usage{"no command " + Quoted(cmd)};
    }
}

std::string Reader::Resolve(const std::string& path) const {
    // A drive letter counts as absolute, as in "C:\a.txt". The folder and the path are joined with
    // nothing between them, so folder_ has to carry its own separator.
    const bool absolute =
        !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'));
    return absolute ? path : folder_ + path;
}

HWND Reader::Current() const {
    // Searched from the newest find backwards. After a main window and then a dialog were found,
    // the dialog is current; once it is closed or hidden, the main window is current again without
    // a new "window" command. Hidden windows are passed over but kept, since they may be shown
    // again.
    const auto shown = std::find_if(windows_.rbegin(), windows_.rend(), [](HWND w) {
        return IsWindow(w) != FALSE && IsWindowVisible(w) != FALSE;
    });
    if (shown != windows_.rend()) {
        return *shown;
    }
    // Callers never get a null window. Thrown from inside a wait's condition, this ends the
    // command at once instead of trying until the time is up.
    throw Failure{"no current window (a \"window\" command first)"};
}

void Reader::Start(const std::vector<Word>& t) {
    Need(t, 2, "start PROGRAM [ARGS...]");
    // A program that has ended by itself still counts until "expect-exit" or EndProgram closes its
    // handle.
    if (program_ != nullptr) {
        throw Usage{"one program at a time"};
    }
    // Each word gets quotes of its own, so that an argument with spaces stays one argument: the
    // words a.exe and b c become "a.exe" "b c".
    std::wstring cmdline;
    for (std::size_t i = 1; i < t.size(); ++i) {
        cmdline += (i > 1 ? L" \"" : L"\"") + Wide(t[i].text) + L"\"";
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // With no application name given, the system takes the program from the first quoted word. The
    // command line must be a writable buffer, because CreateProcessW may modify it; hence data()
    // of a local string.
    if (CreateProcessW(nullptr, cmdline.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                       &pi) == FALSE) {
        throw Failure{"cannot start " + t[1].text + " (error " + std::to_string(GetLastError()) +
                      ")"};
    }
    // The thread's handle is of no use here. The process handle is kept: the exit check waits on
    // it and reads the code from it, and EndProgram needs it to end the program.
    CloseHandle(pi.hThread);
    program_ = pi.hProcess;
    programId_ = pi.dwProcessId;
    // Listened to before its first window: the events of its start are heard too.
    listener_.Listen(programId_);
    Act();
    Out("started " + Quoted(t[1].text) + " process " + std::to_string(programId_));
}

// A visible top-level window with that caption: of the program started, when there is one.
HWND Reader::WindowCalled(const std::string& caption) const {
    for (HWND h : TopWindows(programId_)) {
        if (expectations::Like(caption, Caption(h))) {
            return h;
        }
    }
    return nullptr;
}

void Reader::Window(const std::string& caption, const Query& q, double within) {
    const auto begin = Clock::now();
    HWND found = nullptr;
    Entry root;
    // A window is found once it answers WM_GETOBJECT: before, a screen reader has nothing to read.
    const bool ok = WaitFor(within, [&] {
        // Kept outside the condition, so that after a timeout it tells the two failures apart: no
        // window with that caption, or a window that does not match the query.
        found = WindowCalled(caption);
        if (found == nullptr) {
            return false;
        }
        Com<IAccessible> acc = Root(found);
        if (!acc) {
            return false;
        }
        // Started afresh on each try; otherwise the states added below would pile up from one try
        // to the next.
        root = Entry();
        root.acc = acc;
        root.top = found;
        root.info.path = "@";
        root.info.hwnd = found;
        ReadCore(acc.get(), CHILDID_SELF, root.info);
        // This state is added by the reader from the window itself, so that a query can ask for
        // "modal" like any other state.
        if (Modal(found)) {
            root.info.states.emplace_back("modal");
        }
        return Matches(q, root);
    });
    if (!ok) {
        throw Failure{found == nullptr ? "no window " + Quoted(caption) + " within " + Show(within)
                                       : "the window " + Quoted(caption) + " is " + root.Line() +
                                             ", not " + q.Written()};
    }
    // A window found again moves to the end of the list instead of being entered twice, and so
    // becomes the current one.
    windows_.erase(std::remove(windows_.begin(), windows_.end(), found), windows_.end());
    windows_.push_back(found);
    // The window may belong to a process that "start" did not launch, so its own process is the
    // one listened to from here on.
    listener_.Listen(ProcessOf(found));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
    // The cast keeps 32 bits, which is enough: window handles have no more than 32 significant
    // bits, even in a 64-bit process.
    Out("window " + Quoted(caption) + " 0x" +
        Hex(static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(found))) + " process " +
        std::to_string(ProcessOf(found)) + " role=" + Quoted(root.info.role) + " after " +
        std::to_string(ms) + "ms");
}

void Reader::Gone(const std::string& caption, double within) {
    // A window that is merely hidden counts as gone, and a caption that never matched anything
    // passes at once, so a misspelt one is not noticed here.
    if (!WaitFor(within, [&] { return WindowCalled(caption) == nullptr; })) {
        throw Failure{"the window " + Quoted(caption) + " is still there after " + Show(within)};
    }
}

// Every object of the program's visible windows, the current window's first, as a screen reader
// finds what is on the screen; the others' paths start with their captions, so that a @PATH
// names an object of the current window only.
std::vector<Entry> Reader::Objects() const {
    HWND current = Current();
    std::vector<Entry> all = Tree(current);
    // The program is taken from the current window, not from programId_, so this also works for a
    // program the script did not start.
    for (HWND h : TopWindows(ProcessOf(current))) {
        if (h != current) {
            std::vector<Entry> more = Tree(h);
            for (Entry& e : more) {
                e.info.path = Quoted(Caption(h)) + e.info.path;
            }
            all.insert(all.end(), more.begin(), more.end());
        }
    }
    // The menu bars' items after the windows' objects, as a screen reader reaches them with Alt.
    for (HWND h : TopWindows(ProcessOf(current))) {
        std::vector<Entry> menu = MenuTree(h);
        for (Entry& e : menu) {
            e.info.path = (h == current ? "" : Quoted(Caption(h))) + e.info.path;
        }
        all.insert(all.end(), menu.begin(), menu.end());
    }
    return all;
}

// The windows are walked afresh each time they are looked at: what was read a moment ago may have
// changed.
Entry Reader::Find(const Query& q, double within) const {
    // Outlives the condition, so that a failure can list what the last walk saw.
    std::vector<Entry> all;
    Entry found;
    const bool ok = WaitFor(within, [&] {
        all = Objects();
        for (Entry& e : all) {
            // The first match wins, so an object of the current window is preferred to a like one
            // in another window. The copy holds its own reference to the interface, which keeps
            // the object usable after the walk's list is dropped.
            if (Matches(q, e)) {
                found = e;
                return true;
            }
        }
        return false;
    });
    if (!ok) {
        throw Failure{"no " + q.Written() + " within " + Show(within) + Nearest(all, q)};
    }
    const std::string line = found.Line();
    // The line is indented by the object's depth; the indentation means nothing outside a tree and
    // is cut off.
    Out("found " + line.substr(line.find_first_not_of(' ')));
    return found;
}

void Reader::Absent(const Query& q, double within) const {
    std::string still;
    // Passes on the first walk that finds no match; it does not keep watching for the object to
    // come back. Each failing walk replaces the line shown in the message.
    const bool ok = WaitFor(within, [&] {
        for (Entry& e : Objects()) {
            if (Matches(q, e)) {
                still = e.Line();
                return false;
            }
        }
        return true;
    });
    if (!ok) {
        throw Failure{"still there after " + Show(within) + ":" + still};
    }
}

// Keys go to the window in front, as a player's do: the current window is brought there first,
// unless a window of its program is there already (a modal dialog, which the keys are for).
void Reader::Keys(const std::vector<std::string>& keys) {
    std::vector<std::vector<INPUT>> presses;
    presses.reserve(keys.size());
    for (const std::string& k : keys) {
        presses.push_back(KeyPress(k)); // every name known before a key is pressed
    }
    HWND target = Current();
    HWND front = GetForegroundWindow();
    // Processes are compared, not windows, so a dialog of the same program that is already in
    // front keeps the keys.
    if (front == nullptr || ProcessOf(front) != ProcessOf(target)) {
        SetForegroundWindow(target);
        // The system may refuse the request or carry it out late, so the window in front is looked
        // at again for up to 2 seconds before any key is sent.
        if (!WaitFor(2, [&] { return GetForegroundWindow() == target; })) {
            throw Failure{"the window " + Quoted(Caption(target)) +
                          " did not come to the front for the keys"};
        }
    }
    // Each key is an action of its own: what a check hears is the last key's answer.
    for (std::size_t i = 0; i < presses.size(); ++i) {
        std::vector<INPUT>& in = presses[i];
        Act();
        // SendInput returns how many events it inserted; fewer than were given means that the
        // input was blocked, perhaps with only part of the key press delivered.
        if (SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT)) != in.size()) {
            throw Failure{"SendInput refused the key " + keys[i]};
        }
        Pump(0);
    }
}

void Reader::Hear(DWORD kind, const Query& q, double within) {
    std::size_t hit = 0;
    const bool ok = WaitFor(within, [&] {
        // The scan starts at the last action, so an event that came before this check began still
        // counts, while one from before the action does not. The earliest unused match is taken:
        // after one key with two like events, two checks in a row take one each.
        for (std::size_t i = g_heard.since; i < g_heard.events.size(); ++i) {
            if (Matches(g_heard.events[i], kind, q)) {
                hit = i;
                return true;
            }
        }
        return false;
    });
    if (!ok) {
        throw Failure{"no " + KindWord(kind) + " event of " + q.Written() + " within " +
                      Show(within) + "; heard since the last action:" + HeardSince()};
    }
    // Used up: two checks never match one event.
    g_heard.events[hit].used = true;
    Out("heard " + KindWord(kind) + " " + g_heard.events[hit].info.Short() + " after " +
        std::to_string(g_heard.events[hit].ms) + "ms");
}

void Reader::NotHear(DWORD kind, const Query& q, double within) {
    std::size_t hit = 0;
    // An event that came between the last action and this check fails it at once; otherwise the
    // whole time is waited out. Events that an earlier check has used are passed over, so
    // "expect-event" followed by "expect-no-event" means "once, and not again".
    const bool heard = WaitFor(within, [&] {
        for (std::size_t i = g_heard.since; i < g_heard.events.size(); ++i) {
            if (Matches(g_heard.events[i], kind, q)) {
                hit = i;
                return true;
            }
        }
        return false;
    });
    if (heard) {
        throw Failure{"heard " + g_heard.events[hit].Line()};
    }
}

void Reader::Exit(long code, double within) {
    if (program_ == nullptr) {
        throw Usage{"expect-exit needs a program started with \"start\""};
    }
    // The process is only polled, with a zero timeout, and the waiting is left to WaitFor, so that
    // the time limit is kept there as for the other checks.
    if (!WaitFor(within, [&] { return WaitForSingleObject(program_, 0) == WAIT_OBJECT_0; })) {
        throw Failure{"the program is still running after " + Show(within)};
    }
    DWORD got = 0;
    GetExitCodeProcess(program_, &got);
    // Released before the code is compared: even after a wrong code, another program can be
    // started, and EndProgram has nothing left to do.
    CloseHandle(program_);
    program_ = nullptr;
    // The code is unsigned, while the script's number is a signed 32-bit long. Code 0xC0000005 is
    // therefore written -1073741819 in a script, though the message prints it as 3221225477.
    if (static_cast<long>(got) != code) {
        throw Failure{"the program ended with code " + std::to_string(got) + ", not " +
                      std::to_string(code)};
    }
    Out("exit " + std::to_string(got));
}

// The focus as get_accFocus gives it, from the current window's root down.
void Reader::Focus(const Query& q, double within) const {
    std::string why;
    Entry found;
    const bool ok = WaitFor(within, [&] {
        // Cleared on each try, so that the message gives the reason of the last one only.
        why.clear();
        HWND top = Current();
        const std::optional<Spot> s = FocusIn(top, why);
        if (!s) {
            return false;
        }
        found = Entry();
        found.acc = s->acc;
        found.top = top;
        // The focus may be on a simple element, which has no interface of its own: it is read
        // through its parent's interface with the child id.
        ReadCore(s->acc.get(), s->child, found.info);
        if (Matches(q, found)) {
            return true;
        }
        why = "the focus is on " + found.Line().substr(found.Line().find_first_not_of(' '));
        return false;
    });
    if (!ok) {
        throw Failure{"no focus on " + q.Written() + " within " + Show(within) + ": " + why};
    }
    Out("focus on " + found.info.Short());
}

void Reader::Structure(double within) const {
    std::string why;
    // An empty text means no fault. The check is repeated because a window that is still changing
    // can disagree with itself for a moment.
    if (!WaitFor(within, [&] {
            why = StructureFault(Current());
            return why.empty();
        })) {
        throw Failure{"after " + Show(within) + ", " + why};
    }
    Out("structure holds: navigation, parents and hit tests agree with the tree");
}

// An outline (README.md: Outlines): the current window's tree must be its objects, at its levels.
void Reader::Outline(const std::string& path, double within) const {
    std::vector<Query> wants;
    try {
        // Read once, before the wait. A mistake in the outline is the script's and is reported as
        // Usage, not as a check that failed.
        wants = expectations::OutlineOf(ReadLines(path), path);
    } catch (const expectations::Error& e) {
        throw Usage{e.what()};
    }
    std::string why;
    const bool ok = WaitFor(within, [&] {
        std::vector<Entry> tree = Tree(Current());
        // Runs to the longer of the two lists, so that a surplus on either side is caught. With 3
        // lines wanted and 4 objects found, index 3 reports the extra object; with only 2 objects,
        // index 2 reports that the tree ends too early.
        for (std::size_t i = 0; i < std::max(tree.size(), wants.size()); ++i) {
            if (i >= wants.size()) {
                why = "more objects than " + path + " holds, from " + tree[i].Line();
                return false;
            }
            const Query& w = wants[i];
            // Indented by two spaces for each level, so a depth of 2 gives four spaces.
            const std::string where = path + ":" + std::to_string(w.line) + " wants " +
                                      std::string(static_cast<std::size_t>(w.depth) * 2, ' ') +
                                      w.Written();
            if (i >= tree.size()) {
                why = where + ", the tree ends before";
                return false;
            }
            // The depth is compared as well as the query: the right object under the wrong parent
            // level is a difference too.
            if (tree[i].info.depth != w.depth || !Matches(w, tree[i])) {
                why = where + ", found " + tree[i].Line();
                return false;
            }
        }
        return true;
    });
    if (!ok) {
        throw Failure{"the tree differs after " + Show(within) + ": " + why};
    }
    Out("tree as " + path);
}

// A table (README.md: Tables), row by row: a row's keys are sent first; its event must then be
// heard, and its object be found.
void Reader::Table(const std::string& path, double within) {
    std::vector<expectations::Row> rows;
    try {
        rows = expectations::TableOf(ReadLines(path), path);
    } catch (const expectations::Error& e) {
        throw Usage{e.what()};
    }
    std::map<std::string, Entry> held; // what the rows hold, to act on later
    // The time limit applies to each search and each wait for an event, not to the whole table; a
    // row that presses, hears and finds may use it three times over.
    for (const expectations::Row& row : rows) {
        const std::string where = path + ":" + std::to_string(row.object.line);
        std::string keys;
        for (const std::string& k : row.keys) {
            keys += (keys.empty() ? "" : " ") + k;
        }
        const bool presses = row.act.verb == expectations::Act::Verb::Press;
        // Printed before the row is carried out, so the output shows which row was running when
        // something failed.
        Out(where + ": " + (keys.empty() ? "" : "key " + keys + ", ") +
            (presses ? "press " + (row.act.label.empty() ? "it" : row.act.label) + ", " : "") +
            (row.event.empty() ? "" : "hear " + row.event + ", ") + "find " + row.object.Written());
        try {
            if (!row.keys.empty()) {
                Keys(row.keys);
            }
            if (presses) {
                // The row's object, or the one held (whose window may have closed since).
                const auto kept = held.find(row.act.label);
                if (!row.act.label.empty() && kept == held.end()) {
                    throw Usage{where + ": nothing held as " + row.act.label};
                }
                // Without a label, the row's own object is looked up now. A held one is used
                // through the interface kept earlier and is not searched for again, so the press
                // reaches that very object, even if a like one has taken its place.
                const Entry target =
                    row.act.label.empty() ? Find(row.object, within) : kept->second;
                Act();
                const HRESULT hr = target.acc->accDoDefaultAction(Child(target.info.child));
                // Every failure code reads as "refused" at this point; the check of the exact code
                // comes below.
                const std::string answer = SUCCEEDED(hr) ? "done" : "refused";
                Out("pressed " + target.info.Short() + ": " + answer + " (0x" +
                    Hex(static_cast<unsigned long>(hr)) + ")");
                if (!row.answer.empty() && answer != row.answer) {
                    throw Failure{"the press of " + target.info.Short() + " was " + answer +
                                  ", not " + row.answer};
                }
                // Applies even when the row expects a refusal or names no answer at all: such a
                // row accepts a press that was done or one refused with this code, and no other
                // error.
                if (FAILED(hr) && hr != DISP_E_MEMBERNOTFOUND) {
                    throw Failure{"a refused press answers DISP_E_MEMBERNOTFOUND, not 0x" +
                                  Hex(static_cast<unsigned long>(hr))};
                }
            }
            if (!row.event.empty()) {
                // An event's object is read back for its role, name and states only.
                Hear(KindOf(row.event), row.object.Core(), within);
            }
            // Looked up after the keys, the press and the event, so the object is checked in the
            // state they left it in. After the press of a held object, this is the row's object
            // and not the one pressed.
            const Entry found = Find(row.object, within);
            if (row.act.verb == expectations::Act::Verb::Hold) {
                // A label used again replaces the object it held before.
                held[row.act.label] = found;
            }
        } catch (const Failure& f) {
            // The table's line is put before the reason, and the first row that fails ends the
            // table, since later rows build on what earlier ones did.
            throw Failure{where + ": " + f.why};
        }
    }
}

} // namespace msaa
