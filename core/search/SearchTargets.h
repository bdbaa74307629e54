// Where "Find the scale..." looks: the serial ports, the one scale on the network the user set
// up, and a HID scale plugged in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/NetAddress.h"

namespace vantrel {

// The port number the search gives the scale on the network in its steps and its result.
inline constexpr int kNetworkSearchPort = 0;

struct SearchTargets {
    std::vector<int> ports;  // serial port numbers, 1 and up
    // Listened to and asked at this one address only: the search never looks for others.
    std::optional<NetAddress> network;
    // Over raw TCP the line is the device server's: the rate the result keeps (the baud list's).
    std::uint32_t networkBaudRate = 9600;
    // The first HID scale of the port list: named at once, as its reports say what it is.
    std::optional<std::string> hidScale;
};

}  // namespace vantrel
