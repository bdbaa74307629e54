// The decision of how to type one character in the target's layout.
#pragma once

#include "KeyboardLayout.h"

namespace vantrel {

struct CharacterKeys {
    enum Kind : std::uint8_t {
        // Press `key` with exactly `press` down.
        Key,
        // No key of the layout gives the character without a dead key, or none gives it under
        // the current Caps Lock: the platform types it another way (Windows: a Unicode
        // character; X11: a spare keycode mapped to it for a moment).
        Fallback,
    };
    Kind kind = Fallback;
    LayoutKey key;
    ModifierMask press = 0;     // the modifiers to hold down around the key
    ModifierMask unwanted = 0;  // modifiers held now that would change what the key gives
    friend bool operator==(const CharacterKeys&, const CharacterKeys&) = default;
};

// Asks `layout` for a key that gives `character` in `state`. With Caps Lock on, a key whose case
// it turns is pressed with its Shift inverted; a key that still gives the wrong character is
// passed over. `unwanted` names the held modifiers outside `press` (for a fallback: all held):
// the platform must not type the character while they are down.
CharacterKeys ChooseCharacterKeys(char32_t character, KeyboardLayout& layout,
                                  const ModifierState& state);

// The same choice among the keys with code `code` only: the key a platform lent to the
// character for a moment, which the layout may also give from a key of its own.
CharacterKeys ChooseCharacterKeysOn(std::uint32_t code, char32_t character, KeyboardLayout& layout,
                                    const ModifierState& state);

// A character typed as itself, never through a key of the layout: always the platform's other
// way, under the fallback's rule for held modifiers.
CharacterKeys CharacterAsItself(const ModifierState& state);

}  // namespace vantrel
