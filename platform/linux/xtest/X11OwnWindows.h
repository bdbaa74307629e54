// Which X client made a window: how the key sink tells every window of the program from others.
#pragma once

typedef struct _XDisplay Display;

namespace vantrel {

// The server hands each client a range of resource ids of its own, so the bits of an id outside
// the server's resource mask name the client that made the window. Every window the program
// shows (the main window, its dialogs, their message boxes and menus) comes from the one
// connection of its toolkit.
class X11OwnWindows {
  public:
    // Whether `window` was made by the client that made `own`; false when either is 0.
    // `display` is any connection to the server both live on.
    static bool SameClient(Display* display, unsigned long window, unsigned long own);
};

}  // namespace vantrel
