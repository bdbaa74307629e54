// The keyboard layout of the focused window's thread, as the core's layout interface sees it.
//
// A layout handle names fixed tables, so the answers are kept: a scale line asks the same few
// characters again and again.
#pragma once

#include <array>

#include "Win32Api.h"
#include "keys/KeyboardLayout.h"

namespace vantrel {

class Win32KeyboardLayout : public KeyboardLayout {
  public:
    explicit Win32KeyboardLayout(HKL layout) : layout_(layout) { withCapsLock_.fill(kUnknown); }

    // The layout of the thread that owns the keyboard focus: that is the one the target
    // translates our keys with, whatever layout this program's own threads use.
    static HKL OfFocusThread();
    // Modifiers down right now (anyone's) and the Caps Lock toggle.
    static ModifierState CurrentModifiers();

    HKL handle() const { return layout_; }
    std::uint8_t ScanCode(std::uint8_t virtualKey) const;

    std::size_t FindKeys(char32_t character, LayoutKey* keys, std::size_t capacity) override;
    char32_t CharacterWithCapsLock(const LayoutKey& key, ModifierMask modifiers) override;

  private:
    std::size_t LookUp(char32_t character, LayoutKey& key) const;
    // What the key gives at a level: the character, 0 for none or several, kDead for a dead key.
    static constexpr char32_t kDead = 0xFFFFFFFF;
    char32_t Translate(const LayoutKey& key, ModifierMask modifiers, bool capsLock) const;

    struct FoundKey {
        bool known = false;
        bool found = false;
        LayoutKey key;
    };
    static constexpr char32_t kUnknown = 0xFFFFFFFE;
    static constexpr std::size_t kCachedCharacters = 128;
    static constexpr std::size_t kLevels = 4;  // Shift and AltGr, each on or off

    HKL layout_;
    std::array<FoundKey, kCachedCharacters> found_{};
    // CharacterWithCapsLock's answers by virtual key and level; kUnknown until asked.
    std::array<char32_t, 256 * kLevels> withCapsLock_;
};

}  // namespace vantrel
