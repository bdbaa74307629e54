// mutter runs headless with one virtual monitor and no X11. The services it and the portals
// would otherwise reach for (the accessibility bus, the GIO virtual file systems) are switched
// off: the test needs none of them and each is one more process on its bus.
#include "GnomeSession.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "WaylandTestKit.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSocket = "wayland-gnome";

}  // namespace

GnomeSession::GnomeSession() {
    char name[] = "/tmp/vantrel-gnome-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = name;
    mkdir(runtimeDir().c_str(), 0700);

    setenv("XDG_RUNTIME_DIR", runtimeDir().c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
    setenv("XDG_SESSION_TYPE", "wayland", 1);
    setenv("WAYLAND_DISPLAY", kSocket, 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 0);
    setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder_ + "/cache").c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GTK_A11Y", "none", 1);
    setenv("GIO_USE_VFS", "local", 1);
    unsetenv("DISPLAY");
    // The bus hands this environment to the portals it starts.
    bus_ = std::make_unique<PrivateSessionBus>();

    // Without WAYLAND_DISPLAY mutter makes its own display instead of nesting in one.
    mutter_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "env", "-u", "WAYLAND_DISPLAY", "mutter", "--headless", "--wayland", "--no-x11",
        "--virtual-monitor", "1024x768", "--wayland-display", kSocket});
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!std::filesystem::exists(runtimeDir() + "/" + kSocket)) {
        if (std::chrono::steady_clock::now() > deadline) {
            mutter_->Signal(SIGTERM);
            mutter_->Wait(5s);
            throw std::runtime_error("mutter did not start: " + mutter_->ErrorOutput());
        }
        std::this_thread::sleep_for(50ms);
    }
}

std::string GnomeSession::UserPresses(const std::vector<std::string>& chords) const {
    std::vector<std::string> argv = {GNOME_USER_BINARY};
    argv.insert(argv.end(), chords.begin(), chords.end());
    ChildProcess user(argv);
    if (user.Wait(20s) == 0) return {};
    const std::string why = user.ErrorOutput();
    return why.empty() ? "the user's keys did not go out" : why;
}

GnomeSession::~GnomeSession() {
    mutter_->Signal(SIGTERM);
    mutter_->Wait(10s);
    bus_.reset();
    RemoveSessionFolder(folder_);
}

}  // namespace vantrel::test
