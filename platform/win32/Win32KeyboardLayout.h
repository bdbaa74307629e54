// The keyboard layout of the focused window's thread, as the core's layout interface sees it.
#pragma once

#include "Win32Api.h"
#include "keys/KeyboardLayout.h"

namespace vantrel {

class Win32KeyboardLayout : public KeyboardLayout {
  public:
    explicit Win32KeyboardLayout(HKL layout) : layout_(layout) {}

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
    // What the key gives at a level: the character, 0 for none or several, kDead for a dead key.
    static constexpr char32_t kDead = 0xFFFFFFFF;
    char32_t Translate(const LayoutKey& key, ModifierMask modifiers, bool capsLock) const;

    HKL layout_;
};

}  // namespace vantrel
