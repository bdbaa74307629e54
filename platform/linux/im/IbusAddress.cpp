// IbusAddress: the daemon names its file after the machine id and the display's host and number,
// or "unix" and the Wayland socket's name.
#include "IbusAddress.h"

#include <dbus/dbus.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace vantrel {
namespace {

std::string MachineId() {
    char* id = dbus_try_get_local_machine_id(nullptr);
    if (id == nullptr) return {};
    std::string text = id;
    dbus_free(id);
    return text;
}

bool DaemonAlive(const std::string& pidText) {
    const long pid = std::strtol(pidText.c_str(), nullptr, 10);
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

std::string IbusAddressFile(const std::string& display, const std::string& configHome) {
    if (display.empty()) return {};
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return configHome + "/ibus/bus/" + MachineId() + "-unix-" + display;
    std::string host = display.substr(0, colon);
    if (host.empty()) host = "unix";
    const std::string rest = display.substr(colon + 1);
    const std::string number = rest.substr(0, rest.find('.'));
    return configHome + "/ibus/bus/" + MachineId() + "-" + host + "-" + number;
}

std::string IbusAddress(const std::string& display, const std::string& configHome) {
    if (const char* set = std::getenv("IBUS_ADDRESS"); set != nullptr && *set != '\0') return set;
    std::ifstream file(IbusAddressFile(display, configHome));
    std::string line, address, pid;
    while (std::getline(file, line)) {
        if (line.rfind("IBUS_ADDRESS=", 0) == 0) address = line.substr(13);
        if (line.rfind("IBUS_DAEMON_PID=", 0) == 0) pid = line.substr(16);
    }
    return DaemonAlive(pid) ? address : std::string();
}

}  // namespace vantrel
