// Keys sent as a player's input, by the names the scripts and the expectations' table give them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace msaa {

// One key press as xdotool names it ("1", "Return", "KP_3", "alt+f"; tests/accessibility/Keys.h):
// the key down and up, with its modifiers held around it, for SendInput. A name that is no key is
// a mistake of the script.
std::vector<INPUT> KeyPress(const std::string& name);

} // namespace msaa
