// What a keyboard layout offers for typing a character: its keys, their levels, dead keys.
//
// The platform reads the layout the target uses at the moment of typing (X11: the live XKB map,
// its active group first; Windows: the focus thread's layout through VkKeyScanExW and
// MapVirtualKeyExW) and answers these questions; the choice of keys is made in CharacterKeys.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantrel {

// Modifiers as a set of bits. AltGr is the chooser of the third level (X11: the modifier of
// ISO_Level3_Shift; Windows: Ctrl+Alt, which a layout adapter may report as AltGr or as both).
using ModifierMask = std::uint8_t;
namespace Modifier {
inline constexpr ModifierMask Shift = 0x01;
inline constexpr ModifierMask Ctrl = 0x02;
inline constexpr ModifierMask Alt = 0x04;
inline constexpr ModifierMask AltGr = 0x08;
inline constexpr ModifierMask Super = 0x10;
}  // namespace Modifier

// One key at one level of the layout.
struct LayoutKey {
    std::uint32_t code = 0;      // the platform's key: X keycode, Windows virtual key
    std::uint32_t scanCode = 0;  // the hardware code where the platform needs it (Windows)
    ModifierMask modifiers = 0;  // exactly the modifiers that select this level
    bool dead = false;           // the level is a dead key: it gives nothing by itself
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
};

// The state of the keyboard that changes what a key gives.
struct ModifierState {
    ModifierMask held = 0;  // modifiers down at the moment (the user's or anyone's)
    bool capsLock = false;
};

class KeyboardLayout {
  public:
    virtual ~KeyboardLayout() = default;

    // The keys that give `character` with Caps Lock off, best first: the active group's before
    // any other's, the lower level before the higher. Levels that need a modifier outside
    // ModifierMask are left out. Writes at most `capacity` keys and returns how many it wrote.
    virtual std::size_t FindKeys(char32_t character, LayoutKey* keys, std::size_t capacity) = 0;

    // What `key` gives with exactly `modifiers` held while Caps Lock is on, after every rule of
    // the platform that changes case (key types, Caps Lock as Shift, the case conversion the
    // clients apply); 0 for nothing or a dead key.
    virtual char32_t CharacterWithCapsLock(const LayoutKey& key, ModifierMask modifiers) = 0;
};

}  // namespace vantrel
