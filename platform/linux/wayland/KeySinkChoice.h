// Which key sink types for the program: XTest on X11, on Wayland the compositor's own way in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "keys/KeySink.h"

namespace vantrel {

// Stored in the profile as a number, so a support case can force a route.
enum class KeySinkRoute : std::int32_t { Automatic = 0, X11 = 1, Wlroots = 2, Portal = 3 };

// The profile entry (section "[SET]") that forces a route; absent or 0 chooses by the session.
inline constexpr const char* kKeySinkEntry = "KeySink";

// "auto", "x11", "wlroots", "portal"; nullopt for anything else.
std::optional<KeySinkRoute> KeySinkRouteFromName(const std::string& name);
// A profile value; out-of-range numbers choose automatically.
KeySinkRoute KeySinkRouteFromProfile(std::int32_t value);

struct ChosenKeySink {
    std::unique_ptr<KeySink> sink;
    std::string description;  // for the About box and --verbose: which route, which display
};

// Builds the portal sink; supplied by programs that run a Qt event loop. Raises
// std::runtime_error with a message for the user when the desktop refuses.
using PortalSinkFactory = std::function<ChosenKeySink()>;

// XDG_SESSION_TYPE says "wayland", or it is unset and WAYLAND_DISPLAY is set.
bool IsWaylandSession();

// Automatic: a Wayland session (XDG_SESSION_TYPE, else WAYLAND_DISPLAY) takes the virtual
// keyboard where the compositor offers one, else the portal; any other session takes XTest.
// Raises std::runtime_error naming every route tried and why each failed.
ChosenKeySink ChooseKeySink(KeySinkRoute route, const PortalSinkFactory& portal = {});

}  // namespace vantrel
