// The keys the screen-reader tests press, by the names xdotool gives them ("Return", "KP_3",
// "space", "alt+f"), as the table of tests/accessibility and the MSAA reader's scripts write
// them: one table for the tests on the layer's model, on Qt and under Wine. A key is numbered as
// Windows numbers its virtual keys, as the layer numbers its own (vcl::key); nothing here is named
// after Windows' VK_ macros, so that a file that includes windows.h can include this one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace expectations {

// One key of the keyboard.
struct Key {
    std::uint16_t code = 0; // the virtual key: '1', 'A', 0x0D for Return...
    // Windows' extended key: the grey block's arrows, Home, End, Page Up and Down, Insert and
    // Delete, and the keypad's Enter, told apart so from the keypad's own keys of the same codes.
    bool extended = false;
};

// The modifiers' virtual keys, for Keystroke::Holds.
inline constexpr std::uint16_t kShiftKey = 0x10;
inline constexpr std::uint16_t kControlKey = 0x11;
inline constexpr std::uint16_t kAltKey = 0x12;

// One press: a key, with the modifiers held around it.
struct Keystroke {
    Key key;
    std::vector<Key> held; // pressed before the key in this order, let go after it in the other
    [[nodiscard]] bool Holds(std::uint16_t modifier) const;
};

// The press a name says: "1", "a", "Return", "Escape", "space", "Tab", "Up", "Page_Down", "Home",
// "F1".."F24", "KP_0".."KP_9", "KP_Enter", and with modifiers "alt+f", "ctrl+n", "shift+Tab";
// none for a name it does not know.
std::optional<Keystroke> KeyNamed(std::string_view name);

} // namespace expectations
