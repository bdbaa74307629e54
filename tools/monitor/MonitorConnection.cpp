// MonitorConnection: the network platform and the monitor's name for what it reads.
#include "MonitorConnection.h"

#include <cstdio>

namespace vantrel::monitor {

// Points the platform at the --connect address and words the source for the user. Without an
// address the platform is left untouched; notices go to stderr, which keeps them out of the
// output.
void UseConnection(const MonitorOptions& options, ConnectionPlatform& platform) {
    if (!options.connect) return;
    NetworkLink link;
    link.address = *options.connect;
    link.notice = [](const std::string& text) {
        std::fprintf(stderr, "vantrel-monitor: %s\n", text.c_str());
    };
    platform.UseNetwork(std::move(link));
}

std::string ConnectionDescription(const MonitorOptions& options) {
    // Used for serial ports and RFC 2217, left out for raw TCP.
    const std::string line =
        " at " + std::to_string(options.baud) + " baud, " + options.line.Text();
    if (!options.connect) return "COM" + std::to_string(options.port.value_or(0)) + line;
    if (options.connect->kind == NetKind::RawTcp) {
        return options.connect->Uri() + " (its line is set on the device server)";
    }
    return options.connect->Uri() + line;
}

}  // namespace vantrel::monitor
