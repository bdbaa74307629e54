// Starting and ending Xvfb, trayer and the programs under test; finding windows with Xlib.
#include "DesktopSession.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace vantrel::desktoptest {

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::map<std::string, std::string> ReadKeyValues(const std::filesystem::path& file) {
    std::map<std::string, std::string> values;
    std::istringstream in(ReadFile(file));
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) values.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return values;
}

namespace {

pid_t Spawn(const std::vector<std::string>& argv, const std::filesystem::path& out,
            const std::filesystem::path& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so a test's Ctrl-C or end does not leave it behind unnoticed.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

void Terminate(pid_t pid) {
    if (pid <= 0 || kill(pid, 0) != 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid || kill(pid, 0) != 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool FindIn(Display* d, Window w, const std::string& name, bool mappedOnly, int minWidth,
            Geometry& where) {
    char* found = nullptr;
    if (XFetchName(d, w, &found) != 0 && found != nullptr) {
        const bool same = name == found;
        XFree(found);
        XWindowAttributes a;
        if (same && XGetWindowAttributes(d, w, &a) != 0 &&
            (!mappedOnly || a.map_state == IsViewable) && a.width >= minWidth) {
            Window child;
            XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &where.x, &where.y, &child);
            where.width = a.width;
            where.height = a.height;
            return true;
        }
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count) == 0) return false;
    bool hit = false;
    for (unsigned int i = 0; i < count && !hit; ++i) {
        hit = FindIn(d, children[i], name, mappedOnly, minWidth, where);
    }
    if (children != nullptr) XFree(children);
    return hit;
}

}  // namespace

DesktopSession::DesktopSession() {
    char pattern[] = "/tmp/vantrel-desktop-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    std::filesystem::create_directories(configHome());

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    // Xvfb picks a free display itself and writes its number to the pipe.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string log = (folder_ / "xvfb.log").string();
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string fd = std::to_string(pipeFds[1]);
    const char* args[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen",  "0",
                          "1024x768x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    if (posix_spawnp(&xvfb_, "Xvfb", &actions, nullptr, const_cast<char**>(args), environ) != 0) {
        xvfb_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string number;
    char c;
    while (xvfb_ > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
    setenv("HOME", folder_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    // A session bus could bring a StatusNotifierItem host; these tests use the XEmbed one.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

DesktopSession::~DesktopSession() {
    for (auto it = adopted_.rbegin(); it != adopted_.rend(); ++it) Terminate(*it);
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) Terminate(*it);
    Terminate(xvfb_);
    std::error_code ec;
    if (!folder_.empty() && std::getenv("VANTREL_KEEP_TEST_FOLDER") == nullptr) {
        std::filesystem::remove_all(folder_, ec);
    }
}

bool DesktopSession::StartTrayHost() {
    if (Start({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height",
               "32", "--SetDockType", "false", "--transparent", "false"},
              "trayer") <= 0) {
        return false;
    }
    Display* d = XOpenDisplay(display_.c_str());
    if (d == nullptr) return false;
    const Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
    const bool owned = WaitFor([&] { return XGetSelectionOwner(d, selection) != None; });
    XCloseDisplay(d);
    return owned;
}

pid_t DesktopSession::Start(const std::vector<std::string>& argv, const std::string& name) {
    const pid_t pid = Spawn(argv, output(name), folder_ / (name + ".err"));
    if (pid > 0) children_.push_back(pid);
    return pid;
}

bool DesktopSession::Ended(pid_t pid, int* status) {
    int s = 0;
    const pid_t r = waitpid(pid, &s, WNOHANG);
    if (r == pid) {
        children_.erase(std::remove(children_.begin(), children_.end(), pid), children_.end());
        if (status != nullptr) *status = s;
        return true;
    }
    return r < 0 && kill(pid, 0) != 0;
}

void DesktopSession::Stop(pid_t pid) {
    Terminate(pid);
    children_.erase(std::remove(children_.begin(), children_.end(), pid), children_.end());
}

bool DesktopSession::FindWindow(const std::string& name, Geometry& where, bool mappedOnly,
                                int minWidth) {
    Display* d = XOpenDisplay(display_.c_str());
    if (d == nullptr) return false;
    const bool found = FindIn(d, DefaultRootWindow(d), name, mappedOnly, minWidth, where);
    XCloseDisplay(d);
    return found;
}

bool DesktopSession::Xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

bool DesktopSession::Screenshot(const std::filesystem::path& file) {
    return std::system(("import -display " + display_ + " -window root '" + file.string() +
                        "' >/dev/null 2>&1")
                           .c_str()) == 0;
}

}  // namespace vantrel::desktoptest
