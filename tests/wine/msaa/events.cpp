// The events a program raises, heard and read back (see events.h).
#include "events.h"

#include "tree.h"

#include <utility>

namespace msaa {

// Hears WinEvents through out-of-context hooks and turns each into a record, with its object read
// back before the callback returns. Listener sets the hooks for a process, Pump retrieves the
// messages that let OnEvent run, and Act marks where the answer to the next action begins. They
// share g_heard without a lock, because an out-of-context callback runs on the thread that set the
// hook, so that thread has to keep pumping. Act has to come before the action: an answer heard
// earlier would fall before `since`.
Heard g_heard;

namespace {

struct Kind {
    const char* word;
    DWORD event;
};
// KindWord and KindOf both search this table, so one row serves both directions and each word and
// value must stay unique.
constexpr Kind kKinds[] = {
    {"focus", EVENT_OBJECT_FOCUS},
    {"namechange", EVENT_OBJECT_NAMECHANGE},
    {"reorder", EVENT_OBJECT_REORDER},
    {"create", EVENT_OBJECT_CREATE},
    {"destroy", EVENT_OBJECT_DESTROY},
    {"show", EVENT_OBJECT_SHOW},
    {"hide", EVENT_OBJECT_HIDE},
    {"statechange", EVENT_OBJECT_STATECHANGE},
    {"valuechange", EVENT_OBJECT_VALUECHANGE},
    {"selection", EVENT_OBJECT_SELECTION},
    {"selectionadd", EVENT_OBJECT_SELECTIONADD},
    {"selectionremove", EVENT_OBJECT_SELECTIONREMOVE},
    {"selectionwithin", EVENT_OBJECT_SELECTIONWITHIN},
    {"descriptionchange", EVENT_OBJECT_DESCRIPTIONCHANGE},
    {"parentchange", EVENT_OBJECT_PARENTCHANGE},
    {"defactionchange", EVENT_OBJECT_DEFACTIONCHANGE},
    {"alert", EVENT_SYSTEM_ALERT},
    {"foreground", EVENT_SYSTEM_FOREGROUND},
    {"menustart", EVENT_SYSTEM_MENUSTART},
    {"menuend", EVENT_SYSTEM_MENUEND},
    {"menupopupstart", EVENT_SYSTEM_MENUPOPUPSTART},
    {"menupopupend", EVENT_SYSTEM_MENUPOPUPEND},
    {"capturestart", EVENT_SYSTEM_CAPTURESTART},
    {"captureend", EVENT_SYSTEM_CAPTUREEND},
    {"dialogstart", EVENT_SYSTEM_DIALOGSTART},
    {"dialogend", EVENT_SYSTEM_DIALOGEND},
    {"minimizestart", EVENT_SYSTEM_MINIMIZESTART},
    {"minimizeend", EVENT_SYSTEM_MINIMIZEEND},
};

// Ids outside the named ones print in decimal: an object id of 1 gives "1".
std::string ObjectWord(LONG id) {
    switch (id) {
    case OBJID_CLIENT:
        return "client";
    case OBJID_WINDOW:
        return "window";
    case OBJID_MENU:
        return "menu";
    case OBJID_SYSMENU:
        return "sysmenu";
    case OBJID_TITLEBAR:
        return "titlebar";
    case OBJID_VSCROLL:
        return "vscroll";
    case OBJID_HSCROLL:
        return "hscroll";
    default:
        return std::to_string(id);
    }
}

void CALLBACK OnEvent(HWINEVENTHOOK /*hook*/, DWORD event, HWND hwnd, LONG object, LONG child,
                      DWORD /*thread*/, DWORD /*time*/) {
    // The mouse pointer and the caret move all the time: nothing a test listens for.
    if (event == EVENT_OBJECT_LOCATIONCHANGE || object == OBJID_CURSOR || object == OBJID_CARET) {
        // Leaves before a slot is taken, so a dropped event cannot hold up the printing of later
        // ones.
        return;
    }
    // Kept in the order heard: reading it back may let further events in meanwhile.
    const std::size_t at = g_heard.events.size();
    // The slot is reserved first and kept by index: a nested call may grow the vector and move its
    // elements, which would break a reference.
    g_heard.events.emplace_back();
    Event e;
    e.event = event;
    e.hwnd = hwnd;
    e.object = object;
    e.child = child;
    e.window = hwnd != nullptr ? Caption(hwnd) : std::string();
    // Taken before the object is read back, so a slow answer does not count as a late event.
    e.ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_heard.action)
               .count();
    IAccessible* acc = nullptr;
    VARIANT id;
    VariantInit(&id);
    if (hwnd != nullptr &&
        SUCCEEDED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object),
                                            static_cast<DWORD>(child), &acc, &id)) &&
        acc != nullptr) {
        ReadCore(acc, id.vt == VT_I4 ? id.lVal : CHILDID_SELF, e.info);
        acc->Release();
    }
    // Wine's own object for a window answers nothing: read the window's client object instead.
    if (object == OBJID_WINDOW && e.info.role.empty() && hwnd != nullptr) {
        if (Com<IAccessible> client = Root(hwnd)) {
            e.info = Info();
            ReadCore(client.get(), CHILDID_SELF, e.info);
            e.viaClient = true;
        }
    }
    if ((object == OBJID_WINDOW || object == OBJID_CLIENT) && child == CHILDID_SELF &&
        hwnd != nullptr && GetAncestor(hwnd, GA_ROOT) == hwnd && Modal(hwnd)) {
        e.info.states.emplace_back("modal");
    }
    // The event's own child id, which can differ from the id used for the reading.
    e.info.child = child;
    e.read = true;
    g_heard.events[at] = e;
    // Prints the finished run only. If slot 5 is read while slot 4 is still waiting, nothing comes
    // out; finishing 4 then prints both in order. The counter moves even with printing off, so
    // those events are not printed later.
    while (g_heard.printed < g_heard.events.size() && g_heard.events[g_heard.printed].read) {
        if (g_heard.print) {
            Out(g_heard.events[g_heard.printed].Line());
        }
        ++g_heard.printed;
    }
}

} // namespace

std::string KindWord(DWORD event) {
    for (const Kind& k : kKinds) {
        if (k.event == event) {
            return k.word;
        }
    }
    // Drops the first four characters, so Hex must give at least that many; substr throws
    // otherwise.
    return "0x" + Hex(event).substr(4);
}

DWORD KindOf(const std::string& word) {
    for (const Kind& k : kKinds) {
        if (word == k.word) {
            return k.event;
        }
    }
    throw Usage{"no event kind " + Quoted(word)};
}

std::string Event::Line() const {
    std::string states;
    for (std::size_t i = 0; i < info.states.size(); ++i) {
        states += (i != 0 ? "," : "") + info.states[i];
    }
    return "event " + KindWord(event) + " role=" + Quoted(info.role) + " name=" + info.name.Show() +
           " states=" + (states.empty() ? "-" : states) + " window=" + Quoted(window) +
           " object=" + ObjectWord(object) + " child=" + std::to_string(child) +
           (viaClient ? " via=client" : "") + " +" + std::to_string(ms) + "ms";
}

void Listener::Listen(DWORD pid) {
    // A second pair of hooks on one process would deliver its events twice.
    if (std::find(heard_.begin(), heard_.end(), pid) != heard_.end()) {
        return;
    }
    // A process id without WINEVENT_SKIPOWNPROCESS: Wine 8 delivers nothing with that flag.
    for (const auto& [from, to] :
         {std::pair<DWORD, DWORD>{EVENT_SYSTEM_SOUND, EVENT_SYSTEM_END},
          std::pair<DWORD, DWORD>{EVENT_OBJECT_CREATE, EVENT_OBJECT_END}}) {
        HWINEVENTHOOK h =
            SetWinEventHook(from, to, nullptr, OnEvent, pid, 0, WINEVENT_OUTOFCONTEXT);
        if (h == nullptr) {
            // A hook already set stays in hooks_ for Stop to remove; the process is recorded only
            // once both are in place.
            throw Failure{"SetWinEventHook failed for process " + std::to_string(pid)};
        }
        hooks_.push_back(h);
    }
    heard_.push_back(pid);
}

void Listener::Stop() {
    for (HWINEVENTHOOK h : hooks_) {
        UnhookWinEvent(h);
    }
    hooks_.clear();
    heard_.clear();
}

void Act() {
    Pump(0); // what was raised before the action is not its answer
    // With 7 events heard so far this becomes 7, the index the first answer will take.
    g_heard.since = g_heard.events.size();
    g_heard.action = Clock::now();
}

void Pump(DWORD ms) {
    // MWMO_INPUTAVAILABLE makes the wait end for messages already seen but still queued; without
    // it they could lie there for the full `ms`.
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace msaa
