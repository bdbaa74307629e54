// The keycodes of an X display's keymap that carry a symbol, to see what a run left lent.
#pragma once

#include <set>

typedef struct _XDisplay Display;

namespace vantrel::test {

// The keycodes that carry a symbol in `display`'s keymap as it is now.
std::set<unsigned> KeycodesInUse(Display* display);
// The same on a connection of its own to $DISPLAY; empty when it cannot be opened.
std::set<unsigned> KeycodesInUse();

}  // namespace vantrel::test
