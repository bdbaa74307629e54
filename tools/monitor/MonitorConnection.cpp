// MonitorConnection: the network platform and the monitor's name for what it reads.
#include "MonitorConnection.h"

#include <cstdio>

#include "LinuxNetworkLink.h"
#include "net/NetworkPlatform.h"

namespace vantrel::monitor {

std::unique_ptr<SerialPlatform> NetworkPlatformFor(const MonitorOptions& options,
                                                   SerialPlatform& system) {
    if (!options.connect) return nullptr;
    auto notice = [](const std::string& text) {
        std::fprintf(stderr, "vantrel-monitor: %s\n", text.c_str());
    };
    return std::make_unique<NetworkPlatform>(system, LinuxNetworkLink(*options.connect, notice));
}

std::string ConnectionDescription(const MonitorOptions& options) {
    const std::string line =
        " at " + std::to_string(options.baud) + " baud, " + options.line.Text();
    if (!options.connect) return "COM" + std::to_string(options.port.value_or(0)) + line;
    if (options.connect->kind == NetKind::RawTcp) {
        return options.connect->Uri() + " (its line is set on the device server)";
    }
    return options.connect->Uri() + line;
}

}  // namespace vantrel::monitor
