// The XKB layout and variant in use on an X display, by the names setxkbmap gives them.
#pragma once

#include "KeyboardLayoutName.h"

typedef struct _XDisplay Display;

namespace vantrel {

// From the root window's _XKB_RULES_NAMES, the entry of the keyboard's active group; empty
// when the server keeps no names.
KeyboardLayoutName X11LayoutName(Display* display);

}  // namespace vantrel
