// The choice of key sink at start; X11 sessions keep XTest exactly as before.
#include "KeySinkChoice.h"

#include <cstdlib>
#include <stdexcept>

#include "WlrootsKeySink.h"
#include "X11KeySink.h"

namespace vantrel {
namespace {

// Turns a route into a built key sink with a text that describes it. Construction itself is the
// test of a route: under Automatic a std::runtime_error from one Wayland sink moves the choice on
// to the next, while for a forced route it goes straight to the caller. The environment is read
// again on every call, and an unset variable counts the same as an empty one.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

ChosenKeySink X11Sink() {
    const std::string display = Env("DISPLAY");
    return {std::make_unique<X11KeySink>(), "XTest on the X display \"" + display + "\""};
}

ChosenKeySink WlrootsSink() {
    const std::string display = Env("WAYLAND_DISPLAY");
    return {std::make_unique<WlrootsKeySink>(),
            "virtual keyboard (zwp_virtual_keyboard_v1) on the Wayland display \"" +
                (display.empty() ? std::string("wayland-0") : display) + "\""};
}

ChosenKeySink PortalSink(const PortalSinkFactory& portal) {
    // Calling an empty std::function would throw std::bad_function_call, which is not a
    // std::runtime_error and would slip past the handlers in ChooseKeySink.
    if (!portal) {
        throw std::runtime_error("No portal route in this program");
    }
    return portal();
}

}  // namespace

bool IsWaylandSession() {
    const std::string type = Env("XDG_SESSION_TYPE");
    if (type == "wayland") return true;
    if (type == "x11") return false;
    // Reached for any other session type as well as for none, so "tty" with WAYLAND_DISPLAY set
    // counts as Wayland.
    return !Env("WAYLAND_DISPLAY").empty();
}

std::optional<KeySinkRoute> KeySinkRouteFromName(const std::string& name) {
    if (name == "auto") return KeySinkRoute::Automatic;
    if (name == "x11") return KeySinkRoute::X11;
    if (name == "wlroots") return KeySinkRoute::Wlroots;
    if (name == "portal") return KeySinkRoute::Portal;
    return std::nullopt;
}

KeySinkRoute KeySinkRouteFromProfile(std::int32_t value) {
    // Portal must stay the highest enumerator for this bound to hold: 3 is accepted, 4 and -1
    // become Automatic.
    if (value < 0 || value > static_cast<std::int32_t>(KeySinkRoute::Portal)) {
        return KeySinkRoute::Automatic;
    }
    return static_cast<KeySinkRoute>(value);
}

ChosenKeySink ChooseKeySink(KeySinkRoute route, const PortalSinkFactory& portal) {
    switch (route) {
        case KeySinkRoute::X11:
            return X11Sink();
        case KeySinkRoute::Wlroots:
            return WlrootsSink();
        case KeySinkRoute::Portal:
            return PortalSink(portal);
        case KeySinkRoute::Automatic:
            break;
    }
    if (!IsWaylandSession()) return X11Sink();
    std::string wlrootsFailure;
    try {
        return WlrootsSink();
    } catch (const std::runtime_error& e) {
        // Copied because the exception is gone after this handler, and the portal's failure is
        // appended to it below.
        wlrootsFailure = e.what();
    }
    try {
        return PortalSink(portal);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(wlrootsFailure + ". " + e.what());
    }
}

}  // namespace vantrel
