// sway refuses to run as root: under root it runs as "nobody" through setpriv, with a runtime
// folder that user owns, since the compositor insists on owning its XDG_RUNTIME_DIR.
#include "SwaySession.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr uid_t kUnprivileged = 65534;  // nobody

}  // namespace

// Each step prepares the next: folders, config, command line, then a poll for the socket. The
// runtime folder starts empty, and display() counts on sway's first socket there being named
// wayland-1.
SwaySession::SwaySession(const std::string& layout, Xwayland xwayland) {
    char name[] = "/tmp/vantrel-sway-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = name;
    // mkdtemp makes the folder 0700; without this, nobody could not pass through it to reach run
    // and config.
    chmod(name, 0755);
    const std::string run = folder_ + "/run";
    mkdir(run.c_str(), 0700);
    // The client folder stays with this process's user, because run belongs to nobody under root
    // and a client needs a runtime folder of its own.
    mkdir(clientRuntimeDir().c_str(), 0700);
    const bool root = geteuid() == 0;
    if (root && chown(run.c_str(), kUnprivileged, kUnprivileged) != 0) {
        throw std::runtime_error("cannot hand " + run + " to nobody");
    }
    const std::string config = folder_ + "/config";
    std::ofstream(config) << "input type:keyboard xkb_layout " << layout << "\n"
                          << "output HEADLESS-1 resolution 800x600\n"
                          << "focus_follows_mouse no\n";
    if (xwayland == Xwayland::Started) {
        // Xwayland lets in only sway's own user until told otherwise; the display's name is
        // written once it does.
        const passwd* user = getpwuid(geteuid());
        // The name is written to xdisplay.new and then renamed, so XDisplay(), which waits only
        // for the file to exist, cannot read it half written.
        std::ofstream(config, std::ios::app)
            << "xwayland force\n"
            << "exec sh -c 'xhost +si:localuser:" << (user != nullptr ? user->pw_name : "root")
            << " >/dev/null 2>&1; echo \"$DISPLAY\" > " << run << "/xdisplay.new && mv " << run
            << "/xdisplay.new " << run << "/xdisplay'\n";
    }
    chmod(config.c_str(), 0644);

    // env -i drops the caller's variables, so a desktop the test runs in cannot influence sway.
    // The backend is headless, and sway starts without any input device.
    std::vector<std::string> argv = {"env",
                                     "-i",
                                     "PATH=/usr/sbin:/usr/bin:/sbin:/bin",
                                     "HOME=" + run,
                                     "XDG_RUNTIME_DIR=" + run,
                                     "WLR_BACKENDS=headless",
                                     "WLR_LIBINPUT_NO_DEVICES=1",
                                     "WLR_RENDERER=pixman"};
    if (root) {
        // env runs the first word that is not an assignment, so setpriv must stand between the
        // variables and sway: env ... setpriv ... sway -c config.
        for (const char* a : {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}) {
            argv.emplace_back(a);
        }
    }
    for (const std::string& a : {std::string("sway"), std::string("-c"), config}) {
        argv.push_back(a);
    }
    sway_ = std::make_unique<ChildProcess>(argv);
    // sway makes its socket when it is ready for clients.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!std::filesystem::exists(display())) {
        if (std::chrono::steady_clock::now() > deadline) {
            // A constructor that throws gets no destructor call, so sway and the folder are
            // cleared away here. The error output is fetched before the throw, once sway was given
            // time to end.
            sway_->Signal(SIGTERM);
            sway_->Wait(5s);
            const std::string why = sway_->ErrorOutput();
            std::filesystem::remove_all(folder_);
            throw std::runtime_error("sway did not start: " + why);
        }
        std::this_thread::sleep_for(50ms);
    }
}

// Without Xwayland::Started nothing writes the file, so the call takes the full 10 s and returns
// an empty name.
std::string SwaySession::XDisplay() const {
    const std::string file = folder_ + "/run/xdisplay";
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    std::string name;
    std::getline(std::ifstream(file), name);
    return name;
}

int SwaySession::Command(const std::string& command) const {
    std::string socket;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/run")) {
        // The socket's name carries sway's user and process ids, so it is found by its prefix.
        if (entry.path().filename().string().starts_with("sway-ipc.")) socket = entry.path();
    }
    ChildProcess swaymsg({"swaymsg", "-s", socket, command});
    return swaymsg.Wait(10s);
}

SwaySession::~SwaySession() {
    sway_->Signal(SIGTERM);
    sway_->Wait(5s);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder_, ec);
}

}  // namespace vantrel::test
