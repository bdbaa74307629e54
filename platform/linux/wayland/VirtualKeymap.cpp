// The uploaded keymap is written here rather than taken from the system's layout files: the
// symbols typed must not depend on the user's layout, nor on which layouts are installed.
#include "VirtualKeymap.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "keys/KeyEvent.h"

namespace vantrel {
namespace {

// One table ties each virtual key to an evdev code and its keysym names, and both the keymap text
// and the two lookups are derived from it, so a code handed out for a key is also defined in the
// keymap. BuildVirtualKeymap generates the text, has xkbcommon compile it, and returns what
// xkbcommon writes back together with the Shift bit. The lookups scan from the top, so the first
// entry for a virtual key wins.
struct KeyEntry {
    std::uint8_t virtualKey;
    std::uint32_t evdevCode;
    const char* plain;    // keysym name without Shift
    const char* shifted;  // with Shift; nullptr for a key Shift does not change
};

// A US layout's keys for everything a byte or an escape command can produce.
constexpr std::array kKeys = {
    KeyEntry{'1', KEY_1, "1", "exclam"},
    KeyEntry{'2', KEY_2, "2", "at"},
    KeyEntry{'3', KEY_3, "3", "numbersign"},
    KeyEntry{'4', KEY_4, "4", "dollar"},
    KeyEntry{'5', KEY_5, "5", "percent"},
    KeyEntry{'6', KEY_6, "6", "asciicircum"},
    KeyEntry{'7', KEY_7, "7", "ampersand"},
    KeyEntry{'8', KEY_8, "8", "asterisk"},
    KeyEntry{'9', KEY_9, "9", "parenleft"},
    KeyEntry{'0', KEY_0, "0", "parenright"},
    KeyEntry{'A', KEY_A, "a", "A"},
    KeyEntry{'B', KEY_B, "b", "B"},
    KeyEntry{'C', KEY_C, "c", "C"},
    KeyEntry{'D', KEY_D, "d", "D"},
    KeyEntry{'E', KEY_E, "e", "E"},
    KeyEntry{'F', KEY_F, "f", "F"},
    KeyEntry{'G', KEY_G, "g", "G"},
    KeyEntry{'H', KEY_H, "h", "H"},
    KeyEntry{'I', KEY_I, "i", "I"},
    KeyEntry{'J', KEY_J, "j", "J"},
    KeyEntry{'K', KEY_K, "k", "K"},
    KeyEntry{'L', KEY_L, "l", "L"},
    KeyEntry{'M', KEY_M, "m", "M"},
    KeyEntry{'N', KEY_N, "n", "N"},
    KeyEntry{'O', KEY_O, "o", "O"},
    KeyEntry{'P', KEY_P, "p", "P"},
    KeyEntry{'Q', KEY_Q, "q", "Q"},
    KeyEntry{'R', KEY_R, "r", "R"},
    KeyEntry{'S', KEY_S, "s", "S"},
    KeyEntry{'T', KEY_T, "t", "T"},
    KeyEntry{'U', KEY_U, "u", "U"},
    KeyEntry{'V', KEY_V, "v", "V"},
    KeyEntry{'W', KEY_W, "w", "W"},
    KeyEntry{'X', KEY_X, "x", "X"},
    KeyEntry{'Y', KEY_Y, "y", "Y"},
    KeyEntry{'Z', KEY_Z, "z", "Z"},
    KeyEntry{Vk::OemMinus, KEY_MINUS, "minus", "underscore"},
    KeyEntry{Vk::OemPlus, KEY_EQUAL, "equal", "plus"},
    KeyEntry{Vk::Oem4, KEY_LEFTBRACE, "bracketleft", "braceleft"},
    KeyEntry{Vk::Oem6, KEY_RIGHTBRACE, "bracketright", "braceright"},
    KeyEntry{Vk::Oem1, KEY_SEMICOLON, "semicolon", "colon"},
    KeyEntry{Vk::Oem7, KEY_APOSTROPHE, "apostrophe", "quotedbl"},
    KeyEntry{Vk::Oem3, KEY_GRAVE, "grave", "asciitilde"},
    KeyEntry{Vk::Oem5, KEY_BACKSLASH, "backslash", "bar"},
    KeyEntry{Vk::OemComma, KEY_COMMA, "comma", "less"},
    KeyEntry{Vk::OemPeriod, KEY_DOT, "period", "greater"},
    KeyEntry{Vk::Oem2, KEY_SLASH, "slash", "question"},
    KeyEntry{Vk::Space, KEY_SPACE, "space", nullptr},
    KeyEntry{Vk::Back, KEY_BACKSPACE, "BackSpace", nullptr},
    KeyEntry{Vk::Tab, KEY_TAB, "Tab", nullptr},
    KeyEntry{Vk::Return, KEY_ENTER, "Return", nullptr},
    KeyEntry{Vk::Left, KEY_LEFT, "Left", nullptr},
    KeyEntry{Vk::Up, KEY_UP, "Up", nullptr},
    KeyEntry{Vk::Right, KEY_RIGHT, "Right", nullptr},
    KeyEntry{Vk::Down, KEY_DOWN, "Down", nullptr},
    KeyEntry{Vk::Shift, KEY_LEFTSHIFT, "Shift_L", nullptr},
};

// XKB key codes are evdev codes plus 8.
std::string KeyName(std::uint32_t evdevCode) {
    // KEY_A is 30, so its name is "<K38>". The keycodes, symbols and modifier map sections refer
    // to a key by this name, so all of them must get it from here.
    return "<K" + std::to_string(evdevCode + 8) + ">";
}

std::string KeymapText() {
    // With the offset of 8, evdev codes 0 to 247 fit this range; a table entry above that would
    // fall outside it.
    std::string keycodes = "xkb_keycodes \"vantrel\" {\n  minimum = 8;\n  maximum = 255;\n";
    std::string symbols = "xkb_symbols \"vantrel\" {\n";
    // One pass fills both sections, so no key can have a code without symbols or the reverse.
    for (const KeyEntry& key : kKeys) {
        const std::string name = KeyName(key.evdevCode);
        keycodes += "  " + name + " = " + std::to_string(key.evdevCode + 8) + ";\n";
        // The type must match the number of symbols listed: '1' becomes key <K10> with TWO_LEVEL
        // and [ 1, exclam ], while Space becomes <K65> with ONE_LEVEL and [ space ].
        symbols += "  key " + name + " { type = \"" +
                   (key.shifted != nullptr ? std::string("TWO_LEVEL") : "ONE_LEVEL") + "\", [ " +
                   key.plain + (key.shifted != nullptr ? std::string(", ") + key.shifted : "") +
                   " ] };\n";
    }
    keycodes += "};\n";
    // Ties the left Shift key, <K50>, to the real Shift modifier, the one that TWO_LEVEL uses to
    // pick the second symbol.
    symbols += "  modifier_map Shift { " + KeyName(KEY_LEFTSHIFT) + " };\n};\n";
    // Types and compatibility rules are spelled out in full rather than included, since the
    // context that compiles this text has no include paths. The interpret rule makes Shift_L set
    // Shift while it is held.
    return "xkb_keymap {\n" + keycodes +
           "xkb_types \"vantrel\" {\n"
           "  type \"ONE_LEVEL\" { modifiers = none; level_name[Level1] = \"Any\"; };\n"
           "  type \"TWO_LEVEL\" { modifiers = Shift; map[Shift] = Level2;\n"
           "    level_name[Level1] = \"Base\"; level_name[Level2] = \"Shift\"; };\n"
           "};\n"
           "xkb_compatibility \"vantrel\" {\n"
           "  interpret Shift_L { action = SetMods(modifiers = Shift); };\n"
           "};\n" +
           symbols + "};\n";
}

}  // namespace

// Each xkbcommon object sits in a unique_ptr with its own release function, so a throw at any
// later step frees what was already made. The keymap is declared after the context and is
// therefore released before it.
VirtualKeymap BuildVirtualKeymap() {
    // These flags keep the system's XKB directories and the XKB_DEFAULT_* variables out of the
    // compilation, so the result depends on the generated text alone.
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                       XKB_CONTEXT_NO_ENVIRONMENT_NAMES)),
        xkb_context_unref);
    if (!context) throw std::runtime_error("xkbcommon cannot start (out of memory?)");
    const std::string source = KeymapText();
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_string(context.get(), source.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS),
        xkb_keymap_unref);
    if (!keymap) throw std::runtime_error("xkbcommon refused the virtual keyboard's keymap");
    // The modifier is looked up by name and its index turned into a bit below: index 0 gives mask
    // 1, index 2 would give 4.
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
    if (shift == XKB_MOD_INVALID) throw std::runtime_error("The virtual keymap lacks Shift");
    // xkbcommon allocates this string with malloc and leaves it to the caller, hence std::free.
    // The returned struct takes its own copy before the buffer goes.
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), std::free);
    if (!text) throw std::runtime_error("xkbcommon cannot write the virtual keyboard's keymap");
    return VirtualKeymap{text.get(), std::uint32_t{1} << shift};
}

std::uint32_t EvdevCodeOfVirtualKey(std::uint8_t virtualKey) {
    for (const KeyEntry& key : kKeys) {
        if (key.virtualKey == virtualKey) return key.evdevCode;
    }
    // 0 can stand for "no such key" because evdev reserves that code and no table entry uses it.
    return 0;
}

std::uint32_t KeysymOfVirtualKey(std::uint8_t virtualKey, bool shift) {
    for (const KeyEntry& key : kKeys) {
        if (key.virtualKey != virtualKey) continue;
        // Shift is ignored for a key without a second symbol: '2' with Shift gives "at", but Tab
        // with Shift still gives "Tab".
        const char* name = shift && key.shifted != nullptr ? key.shifted : key.plain;
        // A name xkbcommon does not know yields XKB_KEY_NoSymbol, which is 0 too, so callers see
        // the same answer as for a missing key.
        return xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
    }
    return 0;
}

}  // namespace vantrel
