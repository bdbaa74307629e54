// One synthetic key event as the translator hands it to the platform.
#pragma once

#include <cstdint>

namespace vantrel {

// Virtual-key codes the translator uses (Windows values; the Linux sink maps them to keysyms).
// Scoped, so that no name meets a macro of <windows.h> whatever the include order.
namespace Vk {
inline constexpr std::uint8_t Back = 0x08;
inline constexpr std::uint8_t Tab = 0x09;
inline constexpr std::uint8_t Return = 0x0D;
inline constexpr std::uint8_t Shift = 0x10;
inline constexpr std::uint8_t Space = 0x20;
inline constexpr std::uint8_t Left = 0x25;
inline constexpr std::uint8_t Up = 0x26;
inline constexpr std::uint8_t Right = 0x27;
inline constexpr std::uint8_t Down = 0x28;
inline constexpr std::uint8_t Oem1 = 0xBA;
inline constexpr std::uint8_t OemPlus = 0xBB;
inline constexpr std::uint8_t OemComma = 0xBC;
inline constexpr std::uint8_t OemMinus = 0xBD;
inline constexpr std::uint8_t OemPeriod = 0xBE;
inline constexpr std::uint8_t Oem2 = 0xBF;
inline constexpr std::uint8_t Oem3 = 0xC0;
inline constexpr std::uint8_t Oem4 = 0xDB;
inline constexpr std::uint8_t Oem5 = 0xDC;
inline constexpr std::uint8_t Oem6 = 0xDD;
inline constexpr std::uint8_t Oem7 = 0xDE;
}  // namespace Vk

namespace KeyFlag {
inline constexpr std::uint32_t KeyUp = 2;  // the event releases its key
}  // namespace KeyFlag

struct KeyEvent {
    std::uint8_t virtualKey = 0;
    std::uint8_t scanCode = 0;
    std::uint32_t flags = 0;      // 0 for a press, KeyFlag::KeyUp for a release
    std::uint32_t extraInfo = 0;  // always 0

    bool IsRelease() const { return (flags & KeyFlag::KeyUp) != 0; }
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace vantrel
