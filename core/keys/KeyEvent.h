// One synthetic key event as the translator hands it to the platform.
#pragma once

#include <cstdint>

namespace vantrel {

// Virtual-key codes the translator uses (Windows values; the Linux sink maps them to keysyms).
enum : std::uint8_t {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_SPACE = 0x20,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_OEM_1 = 0xBA,
    VK_OEM_PLUS = 0xBB,
    VK_OEM_COMMA = 0xBC,
    VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF,
    VK_OEM_3 = 0xC0,
    VK_OEM_4 = 0xDB,
    VK_OEM_5 = 0xDC,
    VK_OEM_6 = 0xDD,
    VK_OEM_7 = 0xDE,
};

constexpr std::uint32_t KEYEVENTF_KEYUP = 2;

struct KeyEvent {
    std::uint8_t virtualKey = 0;
    std::uint8_t scanCode = 0;
    std::uint32_t flags = 0;      // 0 for a press, KEYEVENTF_KEYUP for a release
    std::uint32_t extraInfo = 0;  // always 0

    bool IsRelease() const { return (flags & KEYEVENTF_KEYUP) != 0; }
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace vantrel
