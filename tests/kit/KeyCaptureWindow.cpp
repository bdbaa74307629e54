// KeyCaptureWindow: events are taken on a thread of their own, stamped as they come off the
// connection, so latency is measured where an application would see the keys.
#include "KeyCaptureWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace vantrel::test {

KeyCaptureWindow::KeyCaptureWindow(bool focusChild, bool readKeymapNow, RepeatRule rule)
    : rule_(rule) {
    XInitThreads();
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) throw std::runtime_error("test window: cannot open $DISPLAY");
    const Window root = DefaultRootWindow(display_);
    const long mask = KeyPressMask | KeyReleaseMask | StructureNotifyMask;
    window_ = XCreateSimpleWindow(display_, root, 0, 0, 320, 200, 0, 0, 0xFFFFFF);
    XSelectInput(display_, window_, mask);
    Window focus = window_;
    if (focusChild) {
        focus = XCreateSimpleWindow(display_, window_, 10, 10, 100, 50, 0, 0, 0xEEEEEE);
        XSelectInput(display_, focus, KeyPressMask | KeyReleaseMask);
        XMapWindow(display_, focus);
    }
    XMapWindow(display_, window_);
    XEvent event;
    do {
        XNextEvent(display_, &event);
    } while (event.type != MapNotify || event.xmap.window != window_);
    XSetInputFocus(display_, focus, RevertToParent, CurrentTime);
    // Xlib reads the keymap, and asks to hear of its changes, only at its first lookup. An
    // application the user works in has done that long before; a window that did it during the
    // first keys could miss a change made in between (a keycode lent to a character).
    if (readKeymapNow) XKeysymToKeycode(display_, XK_a);
    XSync(display_, False);
    wakeFd_ = eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread(&KeyCaptureWindow::EventLoop, this);
}

KeyCaptureWindow::~KeyCaptureWindow() {
    const std::uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
    thread_.join();
    close(wakeFd_);
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

void KeyCaptureWindow::EventLoop() {
    for (;;) {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
            const bool isKey = event.type == KeyPress || event.type == KeyRelease;
            if (DropsAsRepeat(event.type, isKey ? event.xkey.keycode : 0,
                              isKey ? event.xkey.time : 0)) {
                std::lock_guard lock(mutex_);
                ++droppedRepresses_;
                ++events_;
                changed_.notify_all();
                continue;
            }
            if (!isKey) continue;
            const auto now = Clock::now();
            std::string typed;
            if (event.type == KeyPress) {
                char buffer[16];
                KeySym keysym = 0;
                const int n = XLookupString(&event.xkey, buffer, sizeof buffer, &keysym, nullptr);
                if (IsModifierKey(keysym)) {
                    // Shift shows in the case of what follows.
                } else if (n > 0) {
                    typed.assign(buffer, static_cast<std::size_t>(n));
                } else {
                    const char* name = XKeysymToString(keysym);
                    typed = std::string("<") + (name != nullptr ? name : "?") + ">";
                }
            }
            std::lock_guard lock(mutex_);
            text_ += typed;
            if (!typed.empty()) {
                textServerTimes_.push_back(event.xkey.time);
                textKeycodes_.push_back(event.xkey.keycode);
            }
            ++events_;
            lastEvent_ = now;
            changed_.notify_all();
        }
        pollfd waits[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR) return;
        if (waits[1].revents != 0) return;
    }
}

// Only the event right after a release counts: anything in between (another key, a keymap
// change) tells a toolkit that the key really went up.
bool KeyCaptureWindow::DropsAsRepeat(int type, unsigned keycode, unsigned long time) {
    const bool repress = type == KeyPress && keycode == releasedKeycode_ && time == releasedTime_;
    releasedKeycode_ = type == KeyRelease ? keycode : 0;
    releasedTime_ = time;
    return repress && rule_ == RepeatRule::DropSameTimeRepress;
}

std::size_t KeyCaptureWindow::DroppedRepresses() {
    std::lock_guard lock(mutex_);
    return droppedRepresses_;
}

std::vector<unsigned long> KeyCaptureWindow::TextServerTimes() {
    std::lock_guard lock(mutex_);
    return textServerTimes_;
}

std::vector<unsigned> KeyCaptureWindow::TextKeycodes() {
    std::lock_guard lock(mutex_);
    return textKeycodes_;
}

std::string KeyCaptureWindow::Text() {
    std::lock_guard lock(mutex_);
    return text_;
}

std::string KeyCaptureWindow::WaitForText(std::size_t length, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return text_.size() >= length; });
    return text_;
}

std::size_t KeyCaptureWindow::EventCount() {
    std::lock_guard lock(mutex_);
    return events_;
}

KeyCaptureWindow::Clock::time_point KeyCaptureWindow::LastEventTime() {
    std::lock_guard lock(mutex_);
    return lastEvent_;
}

std::size_t KeyCaptureWindow::WaitForQuiet(std::chrono::milliseconds quiet,
                                           std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::unique_lock lock(mutex_);
    for (;;) {
        const std::size_t seen = events_;
        const auto until = std::min(deadline, Clock::now() + quiet);
        changed_.wait_until(lock, until, [&] { return events_ != seen; });
        if (events_ == seen && Clock::now() >= until) return events_;
        if (Clock::now() >= deadline) return events_;
    }
}

}  // namespace vantrel::test
