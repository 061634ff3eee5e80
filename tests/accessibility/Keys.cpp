// The names of the keys and their virtual keys (see Keys.h).
#include "Keys.h"

#include <algorithm>
#include <string>

namespace expectations {

namespace {

struct Named {
    std::string_view name;
    Key key;
    bool modifier = false; // may be held around another key: "alt" in "alt+f"
};

// Windows' numbers: VK_RETURN is 0x0D, VK_PRIOR (Page Up) 0x21, VK_MENU (Alt) 0x12...
constexpr Named kNamed[] = {
    {"Return", {0x0D}},
    {"Enter", {0x0D}},
    {"KP_Enter", {0x0D, true}},
    {"Escape", {0x1B}},
    {"space", {0x20}},
    {"Tab", {0x09}},
    {"BackSpace", {0x08}},
    {"Delete", {0x2E, true}},
    {"Insert", {0x2D, true}},
    {"Home", {0x24, true}},
    {"End", {0x23, true}},
    {"Prior", {0x21, true}},
    {"Page_Up", {0x21, true}},
    {"Next", {0x22, true}},
    {"Page_Down", {0x22, true}},
    {"Up", {0x26, true}},
    {"Down", {0x28, true}},
    {"Left", {0x25, true}},
    {"Right", {0x27, true}},
    {"alt", {kAltKey}, true},
    {"ctrl", {kControlKey}, true},
    {"control", {kControlKey}, true},
    {"shift", {kShiftKey}, true},
    {"super", {0x5B, true}, true}, // the left Windows key
};
constexpr std::uint16_t kF1 = 0x70;
constexpr std::uint16_t kKeypad0 = 0x60;

// One key without modifiers, and whether it may be held around another.
std::optional<Named> Single(std::string_view name) {
    for (const Named& n : kNamed) {
        if (n.name == name) {
            return n;
        }
    }
    const auto digits = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && digits(name.substr(1))) {
        const int n = std::stoi(std::string(name.substr(1)));
        if (n >= 1 && n <= 24) {
            return Named{name, {static_cast<std::uint16_t>(kF1 + n - 1)}};
        }
    }
    if (name.size() == 4 && name.substr(0, 3) == "KP_" && digits(name.substr(3))) {
        return Named{name, {static_cast<std::uint16_t>(kKeypad0 + (name[3] - '0'))}};
    }
    if (name.size() == 1) {
        // A letter is its capital's code, a digit of the main row its own.
        const char c = name[0];
        if (c >= 'a' && c <= 'z') {
            return Named{name, {static_cast<std::uint16_t>(c - 'a' + 'A')}};
        }
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return Named{name, {static_cast<std::uint16_t>(c)}};
        }
    }
    return std::nullopt;
}

} // namespace

bool Keystroke::Holds(std::uint16_t modifier) const {
    return std::any_of(held.begin(), held.end(),
                       [modifier](const Key& k) { return k.code == modifier; });
}

std::optional<Keystroke> KeyNamed(std::string_view name) {
    // "alt+f": the parts before the last '+' are modifiers ("+" alone is no key: xdotool's is
    // "plus").
    Keystroke stroke;
    std::size_t start = 0;
    for (std::size_t plus = name.find('+', 1); plus != std::string_view::npos;
         plus = name.find('+', start + 1)) {
        const std::optional<Named> held = Single(name.substr(start, plus - start));
        if (!held || !held->modifier) {
            return std::nullopt;
        }
        stroke.held.push_back(held->key);
        start = plus + 1;
    }
    const std::optional<Named> key = Single(name.substr(start));
    if (!key) {
        return std::nullopt;
    }
    stroke.key = key->key;
    return stroke;
}

} // namespace expectations
