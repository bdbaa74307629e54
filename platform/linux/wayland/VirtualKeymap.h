// The keymap the virtual keyboard uploads: every key the translator sends, at fixed key codes.
#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

struct VirtualKeymap {
    std::string text;             // XKB text format, as xkbcommon writes it out
    std::uint32_t shiftMask = 0;  // the Shift modifier's bit in this keymap
};

// Builds and checks the keymap with xkbcommon. Raises std::runtime_error when xkbcommon cannot
// compile it (a broken installation), so the sink never uploads a keymap clients would refuse.
VirtualKeymap BuildVirtualKeymap();

// The evdev key code that carries a virtual key in that keymap; 0 for a key it lacks.
std::uint32_t EvdevCodeOfVirtualKey(std::uint8_t virtualKey);

// The keysym a virtual key types with or without Shift on a US layout, for routes that send
// symbols rather than key codes; 0 for a key the keymap lacks.
std::uint32_t KeysymOfVirtualKey(std::uint8_t virtualKey, bool shift);

}  // namespace vantrel
