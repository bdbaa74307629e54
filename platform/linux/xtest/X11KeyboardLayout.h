// The live XKB keymap of an X display as the layout characters are typed in.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "keys/KeyboardLayout.h"

typedef struct _XDisplay Display;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace vantrel {

class X11KeyboardLayout : public KeyboardLayout {
  public:
    // Reads the keymap of the core keyboard through `display`'s own connection, which must
    // stay open for the life of this object. Raises std::runtime_error when it cannot.
    explicit X11KeyboardLayout(Display* display);
    ~X11KeyboardLayout() override;
    X11KeyboardLayout(const X11KeyboardLayout&) = delete;
    X11KeyboardLayout& operator=(const X11KeyboardLayout&) = delete;

    // Reads the keymap again, after the server announced a change; false when it cannot.
    bool Reload();
    // Reads the active group, the modifiers down and Caps Lock from the server.
    ModifierState ReadState();

    std::size_t FindKeys(char32_t character, LayoutKey* keys, std::size_t capacity) override;
    char32_t CharacterWithCapsLock(const LayoutKey& key, ModifierMask modifiers) override;

    // The keycode to press for one modifier bit (Modifier::Shift, ...); 0 when the keymap has
    // no key for it.
    std::uint32_t ModifierKey(ModifierMask modifier) const;
    // Whether a keycode carries no symbol in any group, so it can lend itself to a character.
    bool IsUnused(std::uint32_t keycode) const;
    // Whether some level of the keycode's first group gives `character`.
    bool Gives(std::uint32_t keycode, char32_t character) const;

  private:
    struct Level {
        std::uint32_t keycode;
        ModifierMask modifiers;
    };
    static constexpr std::size_t kModifierCount = 5;

    void FindModifiers();
    void BuildIndex();
    bool ToModifiers(std::uint32_t xkbMask, ModifierMask& modifiers) const;

    Display* display_;
    int deviceId_ = -1;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* scratch_ = nullptr;  // for what a key gives in a chosen state
    std::uint32_t group_ = 0;
    std::uint32_t lockedMods_ = 0;
    std::uint32_t lockMask_ = 0;
    std::array<std::uint32_t, kModifierCount> modifierMasks_{};
    std::array<std::uint32_t, kModifierCount> modifierKeys_{};
    // Character -> the active group's levels that give it, lower levels first.
    std::unordered_map<char32_t, std::vector<Level>> index_;
    std::uint32_t indexGroup_ = ~0u;
};

}  // namespace vantrel
