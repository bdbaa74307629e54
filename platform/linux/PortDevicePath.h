// Which Linux device a port number names.
//
// Port N is first the link `comN` in $XDG_CONFIG_HOME/MarloVantrel/ports/ (default
// ~/.config/MarloVantrel/ports/), which a user points at /dev/serial/by-id/... to pin an adapter;
// otherwise a fixed table: 1-32 are /dev/ttyS0-31, 33-64 /dev/ttyUSB0-31, 65-99 /dev/ttyACM0-34.
#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

constexpr int kMaxPortNumber = 99;

// The per-user folder of comN links.
std::filesystem::path PortLinkFolder();

// The device of the fixed table for port N; empty when N is outside 1..99.
std::string TablePortDevice(int portNumber);

// The device port N opens: the user's link when there is one, else the table's device.
std::string PortDevicePath(int portNumber);

}  // namespace vantrel
