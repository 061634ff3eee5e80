// What is read of one object, as a screen reader reads it: role, name, states, action, box.
//
// How it is printed (`tree`, `found`), and matched against a query of the expectation files.
#pragma once

#include "com.h"

#include "Expectations.h"

#include <string>
#include <vector>

namespace msaa {

struct Info {
    std::string path; // "@" for a window's root, "@2.1" for the first child of its second child
    int depth = 0;
    std::string role; // GetRoleTextW's words, or the role's own text
    Text name;
    Text description;
    std::vector<std::string> states; // MSAA's state words, and "modal" for a window's root
    bool stateRead = false;
    Text action;
    bool located = false;
    RECT screen{};  // left, top, width, height as accLocation gives them
    POINT client{}; // the same origin in the client area of the window searched
    LONG child = CHILDID_SELF;
    HWND hwnd = nullptr;    // of a full object, when it has one
    bool viaClient = false; // an empty window object, read through its window's client object

    [[nodiscard]] bool Has(const std::string& state) const;
    // The role, name and path, for the lines that say what was done to it.
    [[nodiscard]] std::string Short() const;
    // Every property read, as `tree` and `found` print an object.
    [[nodiscard]] std::string Line() const;
};

DWORD ProcessOf(HWND hwnd);

// MSAA has no state for it: a window is modal when, while it is up and takes input, its owner and
// every other visible top-level window of its program take none.
bool Modal(HWND top);

// Role, name and states: what a screen reader reads of every object it is told of.
void ReadCore(IAccessible* acc, LONG child, Info& info);
// The default action and the box: read only when asked for or printed, each a call more across
// the process boundary. `top` is the window whose client area the box is given in.
void ReadMore(IAccessible* acc, LONG child, HWND top, Info& info);

// Whether what was read matches a query of the expectation files (their words are MSAA's): parts
// not read (an event's action and box) match only a query that leaves them out.
bool Matches(const expectations::Query& q, const Info& info);

} // namespace msaa
