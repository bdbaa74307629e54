// X11KeyboardLayout: the server's XKB map read through xkbcommon, indexed by character.
#include "X11KeyboardLayout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <bit>
#include <initializer_list>
#include <stdexcept>

namespace vantrel {
namespace {

// The keysyms that press each modifier, in the order of the bits of ModifierMask.
const std::initializer_list<xkb_keysym_t> kModifierKeysyms[] = {
    {XKB_KEY_Shift_L, XKB_KEY_Shift_R},
    {XKB_KEY_Control_L, XKB_KEY_Control_R},
    {XKB_KEY_Alt_L, XKB_KEY_Alt_R, XKB_KEY_Meta_L},
    {XKB_KEY_ISO_Level3_Shift},
    {XKB_KEY_Super_L, XKB_KEY_Super_R},
};

// Keypad keys give digits and signs too, but applications may read them as commands
// (a terminal's keypad mode); the main keys type what a user would type.
bool IsKeypad(xkb_keysym_t sym) {
    // Enter, the operators, the separators and the digits of the keypad all lie between these two
    // keysyms, so one range test covers them.
    return sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_9;
}

}  // namespace

X11KeyboardLayout::X11KeyboardLayout(Display* display) : display_(display) {
    xcb_connection_t* connection = XGetXCBConnection(display_);
    // Must come before the other xkb_x11 calls on this connection; it returns 0 on failure.
    if (xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 0) {
        throw std::runtime_error("The X display has no usable XKB extension");
    }
    deviceId_ = xkb_x11_get_core_keyboard_device_id(connection);
    context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    // Reload runs last because it needs both the device and the context. The destructor does not
    // run when a constructor throws, so the context is released here; keymap_ and scratch_ are
    // still null, as Reload sets them only on success.
    if (deviceId_ < 0 || context_ == nullptr || !Reload()) {
        xkb_context_unref(context_);
        throw std::runtime_error("Cannot read the keyboard map of the X display");
    }
}

X11KeyboardLayout::~X11KeyboardLayout() {
    xkb_state_unref(scratch_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

// The new keymap and its state are both made before the old ones are dropped, so a false return
// leaves the former keymap, modifier tables and index in use together.
bool X11KeyboardLayout::Reload() {
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, XGetXCBConnection(display_),
                                                        deviceId_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) return false;
    xkb_state* scratch = xkb_state_new(keymap);
    if (scratch == nullptr) {
        xkb_keymap_unref(keymap);
        return false;
    }
    xkb_state_unref(scratch_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    scratch_ = scratch;
    const xkb_mod_index_t caps = xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_CAPS);
    // The index becomes a bit: an index of 1 gives the mask 2. Without a Caps Lock modifier the
    // mask is 0, and ReadState then reports Caps Lock as off.
    lockMask_ = caps == XKB_MOD_INVALID ? 0 : 1u << caps;
    FindModifiers();
    // No group has this number, so the next FindKeys rebuilds the index. Without it, an unchanged
    // group would keep the old keymap's keycodes in use.
    indexGroup_ = ~0u;
    return true;
}

// What a modifier key sets is read from the keymap by pressing it in a state of our own, so
// AltGr is found whichever real modifier the layout gives the third level.
void X11KeyboardLayout::FindModifiers() {
    modifierMasks_.fill(0);
    modifierKeys_.fill(0);
    const xkb_keycode_t first = xkb_keymap_min_keycode(keymap_);
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap_);
    for (std::size_t m = 0; m < kModifierCount; ++m) {
        // The lowest matching keycode wins. Only the first level of the first group is looked at,
        // and a key with several symbols there is passed over.
        for (xkb_keycode_t kc = first; kc <= last && modifierKeys_[m] == 0; ++kc) {
            const xkb_keysym_t* syms = nullptr;
            if (xkb_keymap_key_get_syms_by_level(keymap_, kc, 0, 0, &syms) != 1) continue;
            const auto& wanted = kModifierKeysyms[m];
            if (std::find(wanted.begin(), wanted.end(), syms[0]) == wanted.end()) continue;
            // A fresh state for each key, so that the mask holds only what this one key sets.
            xkb_state* probe = xkb_state_new(keymap_);
            xkb_state_update_key(probe, kc, XKB_KEY_DOWN);
            const xkb_mod_mask_t mask = xkb_state_serialize_mods(probe, XKB_STATE_MODS_DEPRESSED);
            xkb_state_unref(probe);
            // A key can carry the keysym and yet set no modifier; the search then goes on to the
            // next keycode.
            if (mask == 0) continue;
            modifierMasks_[m] = mask;
            modifierKeys_[m] = kc;
        }
    }
}

ModifierState X11KeyboardLayout::ReadState() {
    // Zeroed, so that an unanswered query reads as the first group with nothing held or locked.
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    group_ = state.group;
    lockedMods_ = state.locked_mods;
    ModifierState result;
    result.capsLock = (state.locked_mods & lockMask_) != 0;
    for (std::size_t m = 0; m < kModifierCount; ++m) {
        // Only modifiers held down count here, not latched or locked ones. The group and locked
        // modifiers stored above serve the later FindKeys and CharacterWithCapsLock calls.
        if (modifierMasks_[m] != 0 && (state.base_mods & modifierMasks_[m]) != 0) {
            result.held |= static_cast<ModifierMask>(1u << m);
        }
    }
    return result;
}

// A level's modifiers, when they are exactly a set of modifiers we can press.
bool X11KeyboardLayout::ToModifiers(std::uint32_t xkbMask, ModifierMask& modifiers) const {
    modifiers = 0;
    std::uint32_t covered = 0;
    for (std::size_t m = 0; m < kModifierCount; ++m) {
        const std::uint32_t mask = modifierMasks_[m];
        if (mask != 0 && (xkbMask & mask) == mask) {
            modifiers |= static_cast<ModifierMask>(1u << m);
            covered |= mask;
        }
    }
    // With Shift on 0x01 and the third level on 0x80, a mask of 0x81 gives bits 0 and 3, so
    // modifiers is 9 and all is covered. A mask of 0x03 leaves 0x02 uncovered and is refused.
    return covered == xkbMask;
}

void X11KeyboardLayout::BuildIndex() {
    index_.clear();
    indexGroup_ = group_;
    xkb_state_update_mask(scratch_, 0, 0, 0, 0, 0, group_);
    const xkb_keycode_t first = xkb_keymap_min_keycode(keymap_);
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap_);
    for (xkb_keycode_t kc = first; kc <= last; ++kc) {
        // Asked for each key, since a key with fewer groups than the active one calls for is
        // brought back to a group it has.
        const xkb_layout_index_t layout = xkb_state_key_get_layout(scratch_, kc);
        if (layout == XKB_LAYOUT_INVALID) continue;
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_, kc, layout);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            if (xkb_keymap_key_get_syms_by_level(keymap_, kc, layout, level, &syms) != 1) continue;
            if (IsKeypad(syms[0])) continue;
            const char32_t character = xkb_keysym_to_utf32(syms[0]);
            if (character == 0) continue;  // no character, or a dead key
            xkb_mod_mask_t masks[16];
            const std::size_t count =
                xkb_keymap_key_get_mods_for_level(keymap_, kc, layout, level, masks, 16);
            // Several masks can reach the same level, some through Caps Lock or Num Lock. The
            // first that we can press is taken, so a level enters the index once at most.
            for (std::size_t i = 0; i < count; ++i) {
                ModifierMask modifiers = 0;
                if (!ToModifiers(masks[i], modifiers)) continue;
                index_[character].push_back(Level{kc, modifiers});
                break;
            }
        }
    }
    // Fewest modifiers first; among equals the lower keycode, as the index was filled.
    for (auto& [character, levels] : index_) {
        // Modifiers 0, 1 and 9 count as 0, 1 and 2 keys to hold. The sort must be stable, or equal
        // counts could lose their keycode order.
        std::stable_sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) {
            return std::popcount(a.modifiers) < std::popcount(b.modifiers);
        });
    }
}

std::size_t X11KeyboardLayout::FindKeys(char32_t character, LayoutKey* keys, std::size_t capacity) {
    if (indexGroup_ != group_) BuildIndex();
    const auto it = index_.find(character);
    if (it == index_.end()) return 0;
    std::size_t n = 0;
    for (const Level& level : it->second) {
        // The list is sorted, so a small capacity cuts off the keys that need the most modifiers.
        if (n == capacity) break;
        keys[n++] = LayoutKey{level.keycode, level.keycode, level.modifiers, false};
    }
    return n;
}

char32_t X11KeyboardLayout::CharacterWithCapsLock(const LayoutKey& key, ModifierMask modifiers) {
    std::uint32_t depressed = 0;
    for (std::size_t m = 0; m < kModifierCount; ++m) {
        if (modifiers & (1u << m)) {
            // The keymap has no key for this modifier, so the combination cannot be pressed.
            if (modifierMasks_[m] == 0) return 0;
            depressed |= modifierMasks_[m];
        }
    }
    // Replaces the whole scratch state, so nothing remains from an earlier call. The Caps Lock bit
    // is set even when it is off now, while other locks, such as Num Lock, stay as ReadState last
    // found them.
    xkb_state_update_mask(scratch_, depressed, 0, lockedMods_ | lockMask_, 0, 0, group_);
    // Includes the upper-casing clients apply where Caps Lock is not used up by the key type.
    return xkb_state_key_get_utf32(scratch_, key.code);
}

std::uint32_t X11KeyboardLayout::ModifierKey(ModifierMask modifier) const {
    const int bit = std::countr_zero(static_cast<unsigned>(modifier));
    // A modifier of 8 gives bit 3, the third-level key. A modifier of 0 gives 32, which the bound
    // turns into 0 instead of a read past the array.
    return bit < static_cast<int>(kModifierCount) ? modifierKeys_[bit] : 0;
}

bool X11KeyboardLayout::IsUnused(std::uint32_t keycode) const {
    // A keycode outside the keymap's range also has no groups, so true does not prove that the
    // server has such a keycode.
    return xkb_keymap_num_layouts_for_key(keymap_, keycode) == 0;
}

// Reads the keymap itself, not the index, so the answer does not depend on the active group and is
// as recent as the last successful Reload.
bool X11KeyboardLayout::Gives(std::uint32_t keycode, char32_t character) const {
    if (xkb_keymap_num_layouts_for_key(keymap_, keycode) == 0) return false;
    const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_, keycode, 0);
    for (xkb_level_index_t level = 0; level < levels; ++level) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap_, keycode, 0, level, &syms);
        if (count == 1 && xkb_keysym_to_utf32(syms[0]) == character) return true;
    }
    return false;
}

}  // namespace vantrel
