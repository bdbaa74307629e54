// Virtual key to keysym: the unshifted symbol, so the live keymap finds the key the user's
// layout carries it on.
#include "VirtualKeySym.h"

#include <X11/keysym.h>

#include "keys/KeyEvent.h"

namespace vantrel {

// Digits and letters are computed from their offset, the other keys looked up one by one. A caller
// must check for 0, which means there is no key to send.
unsigned long VirtualKeyToKeySym(std::uint8_t vk) {
    if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
    // Lower case, because Shift arrives as its own key event: 'C' is 2 past 'A' and gives XK_a +
    // 2, which is XK_c.
    if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
    switch (vk) {
        case Vk::Back:
            return XK_BackSpace;
        case Vk::Tab:
            return XK_Tab;
        case Vk::Return:
            return XK_Return;
        case Vk::Shift:
            return XK_Shift_L;
        case Vk::Space:
            return XK_space;
        case Vk::Left:
            return XK_Left;
        case Vk::Up:
            return XK_Up;
        case Vk::Right:
            return XK_Right;
        case Vk::Down:
            return XK_Down;
        case Vk::Oem1:
            return XK_semicolon;
        case Vk::OemPlus:
            // The key is named for its shifted symbol, but the unshifted one is wanted: '+' comes
            // from this keysym with Shift held.
            return XK_equal;
        case Vk::OemComma:
            return XK_comma;
        case Vk::OemMinus:
            return XK_minus;
        case Vk::OemPeriod:
            return XK_period;
        case Vk::Oem2:
            return XK_slash;
        case Vk::Oem3:
            return XK_grave;
        case Vk::Oem4:
            return XK_bracketleft;
        case Vk::Oem5:
            return XK_backslash;
        case Vk::Oem6:
            return XK_bracketright;
        case Vk::Oem7:
            return XK_apostrophe;
        default:
            return 0;
    }
}

}  // namespace vantrel
