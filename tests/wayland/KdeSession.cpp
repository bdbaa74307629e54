// The packaged kwin_wayland carries a file capability a sandbox may refuse to grant; a plain
// copy of it runs. Everything on the session bus was started for this test and ends with it.
#include "KdeSession.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSocket = "wayland-kde";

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
        ChildProcess pid({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                          "/org/freedesktop/DBus",
                          "org.freedesktop.DBus.GetConnectionUnixProcessID", "string:" + name});
        pid.Wait(10s);
        const std::string reply = pid.RestOfOutput();
        const auto number = reply.find("uint32 ");
        if (number != std::string::npos) pids.push_back(std::stoi(reply.substr(number + 7)));
    }
    return pids;
}

}  // namespace

KdeSession::KdeSession() {
    char name[] = "/tmp/vantrel-kde-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = name;
    mkdir(runtimeDir().c_str(), 0700);
    const std::string kwin = folder_ + "/kwin_wayland";
    std::filesystem::copy_file("/usr/bin/kwin_wayland", kwin);

    setenv("XDG_RUNTIME_DIR", runtimeDir().c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    setenv("XDG_SESSION_TYPE", "wayland", 1);
    setenv("KDE_FULL_SESSION", "true", 1);
    setenv("WAYLAND_DISPLAY", kSocket, 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 0);
    unsetenv("DISPLAY");
    // The bus daemon hands its environment to the portals it starts.
    bus_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--print-address=1"});
    const std::string address = bus_->ReadLine(10s);
    if (address.empty()) throw std::runtime_error("no session bus: " + bus_->ErrorOutput());
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    ChildProcess sycoca({"kbuildsycoca5"});
    sycoca.Wait(60s);
    kwin_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        kwin, "--virtual", "--no-lockscreen", "--no-global-shortcuts", "--socket", kSocket});
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!std::filesystem::exists(runtimeDir() + "/" + kSocket)) {
        if (std::chrono::steady_clock::now() > deadline) {
            kwin_->Signal(SIGTERM);
            kwin_->Wait(5s);
            throw std::runtime_error("kwin_wayland did not start: " + kwin_->ErrorOutput());
        }
        std::this_thread::sleep_for(50ms);
    }
}

void KdeSession::EndBusClients() {
    for (const pid_t pid : BusClientPids()) {
        if (pid != getpid() && pid != bus_->pid()) kill(pid, SIGTERM);
    }
}

KdeSession::~KdeSession() {
    kwin_->Signal(SIGTERM);
    kwin_->Wait(10s);
    EndBusClients();
    bus_->Signal(SIGTERM);
    bus_->Wait(5s);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

}  // namespace vantrel::test
