// Where IBus's own bus is: $IBUS_ADDRESS, else the file the daemon writes for the display.
#pragma once

#include <string>

namespace vantrel {

// The address of the IBus bus serving `display` ("host:number.screen" as in $DISPLAY, or without
// a colon a Wayland socket as in $WAYLAND_DISPLAY) for the user of `configHome` (the XDG config
// folder); empty when neither the variable nor a file with a live daemon names one.
std::string IbusAddress(const std::string& display, const std::string& configHome);

// The file IBus writes its address to for `display`.
std::string IbusAddressFile(const std::string& display, const std::string& configHome);

}  // namespace vantrel
