// Virtual key to keysym: the unshifted symbol, so the live keymap finds the key the user's
// layout carries it on.
#include "VirtualKeySym.h"

#include <X11/keysym.h>

#include "keys/KeyEvent.h"

namespace vantrel {

unsigned long VirtualKeyToKeySym(std::uint8_t vk) {
    if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
    if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
    switch (vk) {
        case VK_BACK:
            return XK_BackSpace;
        case VK_TAB:
            return XK_Tab;
        case VK_RETURN:
            return XK_Return;
        case VK_SHIFT:
            return XK_Shift_L;
        case VK_SPACE:
            return XK_space;
        case VK_LEFT:
            return XK_Left;
        case VK_UP:
            return XK_Up;
        case VK_RIGHT:
            return XK_Right;
        case VK_DOWN:
            return XK_Down;
        case VK_OEM_1:
            return XK_semicolon;
        case VK_OEM_PLUS:
            return XK_equal;
        case VK_OEM_COMMA:
            return XK_comma;
        case VK_OEM_MINUS:
            return XK_minus;
        case VK_OEM_PERIOD:
            return XK_period;
        case VK_OEM_2:
            return XK_slash;
        case VK_OEM_3:
            return XK_grave;
        case VK_OEM_4:
            return XK_bracketleft;
        case VK_OEM_5:
            return XK_backslash;
        case VK_OEM_6:
            return XK_bracketright;
        case VK_OEM_7:
            return XK_apostrophe;
        default:
            return 0;
    }
}

}  // namespace vantrel
