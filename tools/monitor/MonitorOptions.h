// The command line of vantrel-monitor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/NetAddress.h"
#include "serial/LineSettings.h"

namespace vantrel::monitor {

struct MonitorOptions {
    std::int32_t mode = 0;
    std::vector<std::string> files;
    std::optional<int> port;
    std::optional<NetAddress> connect;  // a scale on the network instead of a port
    std::uint32_t baud = 9600;
    LineSettings line;
    bool type = false;
    std::string sink = "auto";  // the key sink's route with --type
    bool verbose = false;
    // The user's own printout format (as OwnFormat= in the profile); empty: none.
    std::string ownFormat;
    bool help = false;
    bool find = false;
    std::vector<int> findPorts;  // empty: every port the discovery lists
    std::string hidDevice;       // --connect hid:X: a hidraw path or vendor:product
};

// Raises std::invalid_argument with a message for the user when the line makes no sense.
MonitorOptions ParseMonitorOptions(int argc, char** argv);

extern const char* const kMonitorUsage;

}  // namespace vantrel::monitor
