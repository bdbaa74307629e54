// X11HotKey: XGrabKey for each state of Num Lock and Caps Lock, so the key works with either on.
//
// The scale is asked when the hot key is let go, not when it goes down. From the press to the
// release the grab holds the whole keyboard, so keys typed meanwhile would come to this
// connection instead of the focused window, and a held key repeats its press; after the release
// the answer is typed once, the typer waiting for modifiers the user still holds.
#include "X11HotKey.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace vantrel {
namespace {

bool g_grabFailed = false;

int NoteGrabError(Display*, XErrorEvent* error) {
    if (error->error_code == BadAccess) g_grabFailed = true;
    return 0;
}

KeySym KeySymOf(std::uint8_t key) {
    if (key >= 'A' && key <= 'Z') return XK_a + (key - 'A');
    if (key >= '0' && key <= '9') return XK_0 + (key - '0');
    if (key >= 0x70 && key <= 0x7B) return XK_F1 + (key - 0x70);
    return NoSymbol;
}

unsigned ModifierMask(std::uint32_t modifiers) {
    unsigned mask = 0;
    if (modifiers & HotKey::kAlt) mask |= Mod1Mask;
    if (modifiers & HotKey::kControl) mask |= ControlMask;
    if (modifiers & HotKey::kShift) mask |= ShiftMask;
    if (modifiers & HotKey::kSuper) mask |= Mod4Mask;
    return mask;
}

// Num Lock is Mod2 on every common layout; Caps Lock is Lock.
constexpr unsigned kIgnoredLocks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

}  // namespace

X11HotKey::X11HotKey(std::function<void()> pressed) : pressed_(std::move(pressed)) {}

X11HotKey::~X11HotKey() {
    Unregister();
    notifier_.reset();
    if (display_ != nullptr) XCloseDisplay(display_);
}

void X11HotKey::Grab(bool grab) {
    const Window root = DefaultRootWindow(display_);
    for (const unsigned locks : kIgnoredLocks) {
        if (grab) {
            XGrabKey(display_, static_cast<int>(keycode_), modifiers_ | locks, root, False,
                     GrabModeAsync, GrabModeAsync);
        } else {
            XUngrabKey(display_, static_cast<int>(keycode_), modifiers_ | locks, root);
        }
    }
}

HotKeyStatus X11HotKey::Register(const HotKey& hotKey) {
    Unregister();
    if (display_ == nullptr) {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) return HotKeyStatus::Unavailable;
        // Held keys then repeat as presses alone, without the release before each; where the
        // server cannot, RepeatFollows tells the pairs apart.
        XkbSetDetectableAutoRepeat(display_, True, nullptr);
        notifier_ =
            std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &X11HotKey::ReadEvents);
    }
    const KeyCode code = XKeysymToKeycode(display_, KeySymOf(hotKey.key));
    if (code == 0) return HotKeyStatus::Unavailable;
    keycode_ = code;
    modifiers_ = ModifierMask(hotKey.modifiers);
    // A grab another client holds fails asynchronously: wait for the answer and look.
    XSync(display_, False);
    g_grabFailed = false;
    auto* previous = XSetErrorHandler(NoteGrabError);
    Grab(true);
    XSync(display_, False);
    XSetErrorHandler(previous);
    if (g_grabFailed) {
        Grab(false);
        XSync(display_, False);
        keycode_ = 0;
        return HotKeyStatus::Taken;
    }
    ReadEvents();
    return HotKeyStatus::Registered;
}

void X11HotKey::Unregister() {
    if (display_ == nullptr || keycode_ == 0) return;
    Grab(false);
    XSync(display_, False);
    keycode_ = 0;
    held_ = false;
}

void X11HotKey::ReadEvents() {
    while (display_ != nullptr && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (keycode_ == 0) continue;
        if (event.type == KeyPress) OnPress(event.xkey.keycode, event.xkey.state);
        if (event.type == KeyRelease) OnRelease(event.xkey.keycode, event.xkey.time);
    }
}

void X11HotKey::OnPress(unsigned keycode, unsigned state) {
    if (keycode != keycode_ || (state & ~(LockMask | Mod2Mask)) != modifiers_) return;
    held_ = true;
}

// The grab ends with the release of its key, whatever modifiers are still down.
void X11HotKey::OnRelease(unsigned keycode, unsigned long time) {
    if (!held_ || keycode != keycode_ || RepeatFollows(keycode, time)) return;
    held_ = false;
    if (pressed_) pressed_();
}

// A server that repeats a held key as a release and a press at the same time: the press is
// taken off the queue with its release, and the key counts as still held.
bool X11HotKey::RepeatFollows(unsigned keycode, unsigned long time) {
    if (XEventsQueued(display_, QueuedAfterReading) == 0) return false;
    XEvent next;
    XPeekEvent(display_, &next);
    if (next.type != KeyPress || next.xkey.keycode != keycode || next.xkey.time != time) {
        return false;
    }
    XNextEvent(display_, &next);
    return true;
}

}  // namespace vantrel
