// X11OwnWindows: the resource mask comes with the connection's setup, so no request is made.
#include "X11OwnWindows.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

namespace vantrel {

bool X11OwnWindows::SameClient(Display* display, unsigned long window, unsigned long own) {
    if (window == 0 || own == 0) return false;
    const xcb_setup_t* setup = xcb_get_setup(XGetXCBConnection(display));
    const unsigned long clientBits = ~static_cast<unsigned long>(setup->resource_id_mask);
    return (window & clientBits) == (own & clientBits);
}

}  // namespace vantrel
