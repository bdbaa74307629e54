// The packaged kwin_wayland carries a file capability a sandbox may refuse to grant; a plain
// copy of it runs.
#include "KdeSession.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "WaylandTestKit.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// The same name goes to clients as WAYLAND_DISPLAY, to kwin as its socket, and into the path the
// constructor waits on.
constexpr const char* kSocket = "wayland-kde";

}  // namespace

KdeSession::KdeSession(const std::string& layout) {
    char name[] = "/tmp/vantrel-kde-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = name;
    // runtimeDir() is built from folder_, so folder_ has to be set first.
    mkdir(runtimeDir().c_str(), 0700);
    const std::string kwin = folder_ + "/kwin_wayland";
    std::filesystem::copy_file("/usr/bin/kwin_wayland", kwin);

    setenv("XDG_RUNTIME_DIR", runtimeDir().c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    setenv("XDG_SESSION_TYPE", "wayland", 1);
    setenv("KDE_FULL_SESSION", "true", 1);
    setenv("WAYLAND_DISPLAY", kSocket, 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    // Overwrite is 0 here: a config folder set before the session stays in use, and kxkbrc goes
    // there.
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 0);
    unsetenv("DISPLAY");
    const std::string config = getenv("XDG_CONFIG_HOME");
    std::filesystem::create_directories(config);
    // Written before kwin starts, so that it finds the layout; the temporary stream closes the
    // file at the end of the statement.
    std::ofstream(config + "/kxkbrc") << "[Layout]\nLayoutList=" << layout << "\nUse=true\n";
    // The bus hands this environment to the portals it starts.
    bus_ = std::make_unique<PrivateSessionBus>();

    ChildProcess sycoca({"kbuildsycoca5"});
    sycoca.Wait(60s);
    kwin_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        kwin, "--virtual", "--no-lockscreen", "--no-global-shortcuts", "--socket", kSocket});
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The socket file appearing is the sign of readiness, checked every 50 ms for up to 20 s.
    while (!std::filesystem::exists(runtimeDir() + "/" + kSocket)) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The destructor does not run when the constructor throws, so kwin is stopped here.
            kwin_->Signal(SIGTERM);
            kwin_->Wait(5s);
            throw std::runtime_error("kwin_wayland did not start: " + kwin_->ErrorOutput());
        }
        std::this_thread::sleep_for(50ms);
    }
}

KdeSession::~KdeSession() {
    kwin_->Signal(SIGTERM);
    kwin_->Wait(10s);
    // Reset by hand, since members are otherwise destroyed only after this body, when the folder
    // is already removed.
    bus_.reset();
    RemoveSessionFolder(folder_);
}

}  // namespace vantrel::test
