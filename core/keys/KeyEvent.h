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
// The event's character is typed as itself, never through a key of the target's layout; only
// events that carry a character have it.
inline constexpr std::uint32_t Unicode = 4;
}  // namespace KeyFlag

struct KeyEvent {
    std::uint8_t virtualKey = 0;
    std::uint8_t scanCode = 0;
    std::uint32_t flags = 0;      // KeyFlag bits: KeyUp for a release, Unicode
    std::uint32_t extraInfo = 0;  // always 0
    // The character the key stands for, on every event of it (its Shift included); 0 for a key
    // that stays a key (Enter, Tab, Backspace, the arrows). The virtual key and Shift are the
    // US layout's: a sink that types in the target's layout types this character instead.
    char32_t character = 0;

    bool IsRelease() const { return (flags & KeyFlag::KeyUp) != 0; }
    bool AsUnicode() const { return (flags & KeyFlag::Unicode) != 0 && character != 0; }
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace vantrel
