// The focus, accNavigate, the parents and hit tests: a screen reader's other ways through a tree.
//
// Each is checked against the walk of tree.h.
#pragma once

#include "tree.h"

#include <optional>
#include <string>

namespace msaa {

// One object or simple element: an object and a child id of it (CHILDID_SELF: the object).
struct Spot {
    Com<IAccessible> acc;
    LONG child = CHILDID_SELF;
};

// Where the focus is, asked from the window's root down, as a screen reader finds it when it
// starts or comes back to a window: the first object that answers with itself or a simple
// element. None, with why, when an object has no focus in it or the asking fails.
std::optional<Spot> FocusIn(HWND top, std::string& why);

// What is wrong with the window's tree when it is walked the other ways a screen reader walks
// it, or "": each object's children reached with accNavigate (first child then next, last child
// then previous) are those AccessibleChildren gives, in that order; each child object names its
// parent with get_accParent; accHitTest at the middle of each object shown finds it.
std::string StructureFault(HWND top);

} // namespace msaa
