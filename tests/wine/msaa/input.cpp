// Keys sent as a player's input (see input.h).
#include "input.h"

#include "text.h"

#include "Keys.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace msaa {

namespace {

// The scan code with the virtual key: a program that reads either finds the key it expects.
INPUT KeyInput(const expectations::Key& key, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key.code;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key.code, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (key.extended ? KEYEVENTF_EXTENDEDKEY : 0U) | (up ? KEYEVENTF_KEYUP : 0U);
    return in;
}

} // namespace

std::vector<INPUT> KeyPress(const std::string& name) {
    const std::optional<expectations::Keystroke> stroke = expectations::KeyNamed(name);
    if (!stroke) {
        throw Usage{"no key named " + Quoted(name)};
    }
    std::vector<INPUT> in;
    for (const expectations::Key& held : stroke->held) {
        in.push_back(KeyInput(held, false));
    }
    in.push_back(KeyInput(stroke->key, false));
    in.push_back(KeyInput(stroke->key, true));
    std::transform(stroke->held.rbegin(), stroke->held.rend(), std::back_inserter(in),
                   [](const expectations::Key& held) { return KeyInput(held, true); });
    return in;
}

} // namespace msaa
