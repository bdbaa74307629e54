// Port number to device path: per-user links first, then the fixed table.
#include "PortDevicePath.h"

#include <cstdlib>
#include <system_error>

namespace vantrel {

// A relative or empty XDG_CONFIG_HOME is passed over in favour of HOME; with neither usable the
// base becomes /.config.
std::filesystem::path PortLinkFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr ? home : "/") / ".config";
    }
    return base / "MarloVantrel" / "ports";
}

std::string TablePortDevice(int n) {
    if (n >= 1 && n <= 32) return "/dev/ttyS" + std::to_string(n - 1);
    if (n >= 33 && n <= 64) return "/dev/ttyUSB" + std::to_string(n - 33);
    if (n >= 65 && n <= kMaxPortNumber) return "/dev/ttyACM" + std::to_string(n - 65);
    return {};
}

// Only the table stops at kMaxPortNumber: port 120 works through a com120 link and gives an empty
// string without one.
std::string PortDevicePath(int n) {
    if (n < 1) return {};
    const std::filesystem::path link = PortLinkFolder() / ("com" + std::to_string(n));
    std::error_code ec;
    // The link itself is tested first because exists() follows it: a comN whose adapter is
    // unplugged still wins, so the port does not slip to a table device.
    if (std::filesystem::is_symlink(link, ec) || std::filesystem::exists(link, ec)) {
        return link.string();
    }
    return TablePortDevice(n);
}

}  // namespace vantrel
