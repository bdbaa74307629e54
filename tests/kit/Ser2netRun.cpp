// Ser2netRun: a YAML file of one connection in a folder of its own; the listening state read
// from /proc/net/tcp, so that waiting for it opens no connection to the device.
#include "Ser2netRun.h"

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "LoopbackListener.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// Serves one device through a ser2net child whose configuration is written once, at construction.
// The port is chosen then too, so the address stays the same over repeated Start and Stop calls.
// Both calls poll the kernel's socket table until the port has changed state, giving up after ten
// seconds.
bool IsListening(std::uint16_t port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    char wanted[16];
    // The table shows ports as four upper-case hex digits: 8080 becomes ":1F90", which ends a
    // local address such as "0100007F:1F90".
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (local.ends_with(wanted) && state == "0A") return true;
    }
    return false;
}

std::uint16_t FreePort() {
    // The listener closes on return, which frees the port for ser2net to bind.
    LoopbackListener listener;
    return listener.port();
}

}  // namespace

bool WaitForListening(std::uint16_t port, bool listening) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (IsListening(port) != listening) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

Ser2netRun::Ser2netRun(const std::string& device, bool rfc2217)
    : rfc2217_(rfc2217), port_(FreePort()) {
    // A writable array, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/vantrel-ser2net-XXXXXX";
    folder_ = mkdtemp(folder);
    config_ = folder_ + "/ser2net.yaml";
    std::ofstream(config_) << "connection: &scale\n  accepter: "
                           << (rfc2217 ? "telnet(rfc2217),tcp," : "tcp,") << "127.0.0.1," << port_
                           << "\n  connector: serialdev," << device << ",9600n81,local\n";
}

Ser2netRun::~Ser2netRun() {
    Stop();
    // With an error code remove_all reports failure instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

bool Ser2netRun::Start() {
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{SER2NET_BINARY, "-n", "-c", config_});
    return WaitForListening(port_, true);
}

void Ser2netRun::Stop() {
    // Makes a second Stop harmless, as when the destructor follows an explicit one.
    if (server_ == nullptr) return;
    server_->Signal(SIGTERM);
    server_->Wait(5s);
    server_.reset();
    WaitForListening(port_, false);
}

std::string Ser2netRun::Uri() const {
    return std::string(rfc2217_ ? "rfc2217" : "tcp") + "://127.0.0.1:" + std::to_string(port_);
}

}  // namespace vantrel::test
