// Starting and ending Xvfb, trayer and the programs under test; finding windows with Xlib.
#include "DesktopSession.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "ChildProcess.h"
#include "Xdotool.h"

namespace vantrel::desktoptest {

// The condition is tested before the clock, so it runs at least once even with a zero timeout.
// With 120 ms it is tested at about 0, 50, 100 and 150 ms, and the last failure returns false, a
// little past the limit.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

namespace {

// Depth-first search: a window is tried before its children, and the first match ends the search.
// A window with the right name that is unmapped or too narrow does not end it; its children are
// still searched. `where` is written only on a match.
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
            // The attributes give a position relative to the parent, so the window's own origin is
            // translated into root coordinates.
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

DesktopSession::DesktopSession(const std::string& screen) {
    char pattern[] = "/tmp/vantrel-desktop-XXXXXX";
    // mkdtemp fills in the pattern in place. On failure folder_ stays empty, which keeps the
    // destructor from removing anything.
    if (mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    std::filesystem::create_directories(configHome());

    try {
        xvfb_ = std::make_unique<test::XvfbServer>(screen, (folder_ / "xvfb.log").string());
    } catch (const std::exception&) {
        return;  // ok() tells
    }
    display_ = xvfb_->display();
    // These change the test process's own environment, so they must be set before any program that
    // is to inherit them starts.
    setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
    setenv("HOME", folder_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    // A session bus could bring a StatusNotifierItem host; these tests use the XEmbed one.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

DesktopSession::~DesktopSession() {
    // Programs end in reverse order of their start, and the display only after them. The folder
    // goes last because the server's log lies in it.
    for (auto it = adopted_.rbegin(); it != adopted_.rend(); ++it) test::Terminate(*it);
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) test::Terminate(*it);
    xvfb_.reset();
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
    // A started tray process is not yet a ready one: icons can dock only once some window owns the
    // tray selection of screen 0.
    const bool owned = WaitFor([&] { return XGetSelectionOwner(d, selection) != None; });
    XCloseDisplay(d);
    return owned;
}

pid_t DesktopSession::Start(const std::vector<std::string>& argv, const std::string& name) {
    const pid_t pid = test::SpawnWithOutputFiles(argv, output(name), folder_ / (name + ".err"));
    if (pid > 0) children_.push_back(pid);
    return pid;
}

// A child still running gives 0 from waitpid, hence false. For a pid that is no child, or was
// reaped by an earlier call, waitpid fails and signal 0 tests whether the process exists; `status`
// is then left alone. Otherwise it receives the raw wait status, to be read with WIFEXITED and its
// kin.
bool DesktopSession::Ended(pid_t pid, int* status) {
    int s = 0;
    const pid_t r = waitpid(pid, &s, WNOHANG);
    if (r == pid) {
        // Once reaped, the number may be reused by the system, so the destructor must not
        // terminate it.
        children_.erase(std::remove(children_.begin(), children_.end(), pid), children_.end());
        if (status != nullptr) *status = s;
        return true;
    }
    return r < 0 && kill(pid, 0) != 0;
}

void DesktopSession::Stop(pid_t pid) {
    test::Terminate(pid);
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
    return test::XdotoolSucceeds(arguments);
}

bool DesktopSession::Screenshot(const std::filesystem::path& file) {
    return std::system(("import -display " + display_ + " -window root '" + file.string() +
                        "' >/dev/null 2>&1")
                           .c_str()) == 0;
}

}  // namespace vantrel::desktoptest
