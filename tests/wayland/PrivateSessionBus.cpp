// Everything on the bus was started for the test (by it, or by the bus on its behalf), so
// everything on it ends with the test.
#include "PrivateSessionBus.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// The unique names on the bus and the process behind each, through dbus-send.
std::vector<pid_t> BusClientPids() {
    ChildProcess names({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                        "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"});
    names.Wait(10s);
    std::istringstream lines(names.RestOfOutput());
    std::vector<pid_t> pids;
    std::string line;
    while (std::getline(lines, line)) {
        const auto quote = line.find("\":");
        if (quote == std::string::npos) continue;
        const std::string name = line.substr(quote + 1, line.rfind('"') - quote - 1);
        const pid_t pid = PrivateSessionBus::OwnerPid(name);
        if (pid != 0) pids.push_back(pid);
    }
    return pids;
}

}  // namespace

pid_t PrivateSessionBus::OwnerPid(const std::string& name) {
    ChildProcess pid({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                      "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                      "string:" + name});
    pid.Wait(10s);
    const std::string reply = pid.RestOfOutput();
    const auto number = reply.find("uint32 ");
    return number == std::string::npos ? 0 : std::stoi(reply.substr(number + 7));
}

PrivateSessionBus::PrivateSessionBus() {
    daemon_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"});
    const std::string address = daemon_->ReadLine(10s);
    if (address.empty()) throw std::runtime_error("no session bus: " + daemon_->ErrorOutput());
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

PrivateSessionBus::~PrivateSessionBus() {
    for (const pid_t pid : BusClientPids()) {
        if (pid != getpid() && pid != daemon_->pid()) kill(pid, SIGTERM);
    }
    daemon_->Signal(SIGTERM);
    daemon_->Wait(5s);
}

}  // namespace vantrel::test
