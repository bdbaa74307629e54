// Choosing the key and the modifiers for a character, Caps Lock and held modifiers included.
#include "CharacterKeys.h"

#include <array>

namespace vantrel {
namespace {

// A character sits on few keys of one layout; eight covers every group of an XKB map.
constexpr std::size_t kMaxCandidates = 8;

CharacterKeys Chosen(const LayoutKey& key, ModifierMask press, const ModifierState& state) {
    CharacterKeys c;
    c.kind = CharacterKeys::Key;
    c.key = key;
    c.press = press;
    c.unwanted = static_cast<ModifierMask>(state.held & ~press);
    return c;
}

// The modifiers that give `character` from `key` while Caps Lock is on; false when none do.
bool ModifiersUnderCapsLock(char32_t character, KeyboardLayout& layout, const LayoutKey& key,
                            ModifierMask& press) {
    for (const ModifierMask m :
         {key.modifiers, static_cast<ModifierMask>(key.modifiers ^ Modifier::Shift)}) {
        if (layout.CharacterWithCapsLock(key, m) == character) {
            press = m;
            return true;
        }
    }
    return false;
}

// Any key when `code` is 0, else only the keys with that code.
CharacterKeys Choose(std::uint32_t code, char32_t character, KeyboardLayout& layout,
                     const ModifierState& state) {
    std::array<LayoutKey, kMaxCandidates> keys;
    const std::size_t found = layout.FindKeys(character, keys.data(), keys.size());
    for (std::size_t i = 0; i < found && i < keys.size(); ++i) {
        const LayoutKey& key = keys[i];
        if (key.dead || (code != 0 && key.code != code)) continue;
        if (!state.capsLock) return Chosen(key, key.modifiers, state);
        ModifierMask press = 0;
        if (ModifiersUnderCapsLock(character, layout, key, press)) return Chosen(key, press, state);
    }
    return CharacterAsItself(state);
}

}  // namespace

CharacterKeys ChooseCharacterKeys(char32_t character, KeyboardLayout& layout,
                                  const ModifierState& state) {
    return Choose(0, character, layout, state);
}

CharacterKeys ChooseCharacterKeysOn(std::uint32_t code, char32_t character, KeyboardLayout& layout,
                                    const ModifierState& state) {
    return Choose(code, character, layout, state);
}

CharacterKeys CharacterAsItself(const ModifierState& state) {
    CharacterKeys fallback;
    fallback.unwanted = state.held;
    return fallback;
}

}  // namespace vantrel
