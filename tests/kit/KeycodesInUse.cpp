// KeycodesInUse: the core keyboard mapping, read in one request.
#include "KeycodesInUse.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace vantrel::test {

// Fetches the symbols of the display's whole keycode range as one block and keeps each keycode
// whose row holds at least one; the overload without a display opens a connection, asks this one
// and closes it again.
std::set<unsigned> KeycodesInUse(Display* display) {
    int min = 0, max = 0, perKeycode = 0;
    XDisplayKeycodes(display, &min, &max);
    KeySym* symbols =
        XGetKeyboardMapping(display, static_cast<KeyCode>(min), max - min + 1, &perKeycode);
    std::set<unsigned> used;
    for (int keycode = min; keycode <= max; ++keycode) {
        // With min 8 and 7 symbols per keycode, keycode 10 has its row at index 14.
        const KeySym* row = symbols + (keycode - min) * perKeycode;
        if (std::any_of(row, row + perKeycode, [](KeySym s) { return s != NoSymbol; }))
            used.insert(static_cast<unsigned>(keycode));
    }
    XFree(symbols);
    return used;
}

std::set<unsigned> KeycodesInUse() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return {};
    std::set<unsigned> used = KeycodesInUse(display);
    XCloseDisplay(display);
    return used;
}

}  // namespace vantrel::test
