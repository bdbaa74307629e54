// X11KeySink: one Xlib connection, X errors on it kept from ending the process.
#include "X11KeySink.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ImKeyGate.h"
#include "LentKeycodeMarker.h"
#include "OwnMenuOpen.h"
#include "VirtualKeySym.h"
#include "X11CharacterTyper.h"
#include "X11KeyboardLayout.h"
#include "X11LayoutName.h"
#include "X11OwnWindows.h"
#include "X11ServerTimeStep.h"
#include "X11XimAnswers.h"

namespace vantrel {
namespace {

// Xlib's default error handler ends the process. The focus window can vanish between two
// queries and a keymap can lose a key between lookup and injection; on a sink's own connection
// such an error only means "no answer", so it is ignored there and passed on everywhere else.
std::mutex g_handlerMutex;
std::vector<Display*> g_sinkDisplays;
XErrorHandler g_previousHandler = nullptr;

int IgnoreSinkErrors(Display* display, XErrorEvent* error) {
    XErrorHandler previous = nullptr;
    {
        std::lock_guard lock(g_handlerMutex);
        if (std::find(g_sinkDisplays.begin(), g_sinkDisplays.end(), display) !=
            g_sinkDisplays.end()) {
            return 0;
        }
        previous = g_previousHandler;
    }
    return previous != nullptr ? previous(display, error) : 0;
}

void RegisterSinkDisplay(Display* display) {
    std::lock_guard lock(g_handlerMutex);
    if (g_sinkDisplays.empty()) g_previousHandler = XSetErrorHandler(IgnoreSinkErrors);
    g_sinkDisplays.push_back(display);
}

void UnregisterSinkDisplay(Display* display) {
    std::lock_guard lock(g_handlerMutex);
    std::erase(g_sinkDisplays, display);
}

std::unique_ptr<X11CharacterTyper> MakeTyper(Display* display) {
    try {
        return std::make_unique<X11CharacterTyper>(display);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "vantrel: %s; typing the keys of a US layout\n", e.what());
        return nullptr;
    }
}

void ReturnOnConnectionOfItsOwn(const std::string& name, int slot) {
    Display* display = XOpenDisplay(name.empty() ? nullptr : name.c_str());
    if (display == nullptr) return;
    RegisterSinkDisplay(display);
    try {
        X11KeyboardLayout layout(display);
        LentKeycodeMarker::ReturnAbandoned(display, layout, slot);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "vantrel: %s; keycodes lent to characters stay lent\n", e.what());
    }
    XCloseDisplay(display);
    UnregisterSinkDisplay(display);
}

// Opened again until it records: the input method may start after the program.
ImKeyGate::XimAnswers XimAnswersOf(std::unique_ptr<X11XimAnswers>& answers,
                                   const std::string& displayName) {
    if (answers == nullptr || !answers->Recording()) {
        answers = std::make_unique<X11XimAnswers>(displayName);
    }
    if (!answers->Recording()) return {};
    X11XimAnswers* recorder = answers.get();
    recorder->Start();
    return {recorder->Descriptor(), [recorder] { return recorder->Take(); },
            [recorder] { recorder->Stop(); }};
}

std::string DisplayLabel(const std::string& name) {
    const char* env = std::getenv("DISPLAY");
    const std::string shown = !name.empty() ? name : env != nullptr ? env : "";
    if (shown.empty()) return "(DISPLAY is not set)";
    std::string label = "\"";
    label += shown;
    label += '"';
    return label;
}

}  // namespace

X11KeySink::X11KeySink(const std::string& displayName) : displayName_(displayName) {
    XInitThreads();
    display_ = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("Cannot open the X display " + DisplayLabel(displayName));
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        throw std::runtime_error("The X display " + DisplayLabel(displayName) +
                                 " has no XTest extension, so keys cannot be typed");
    }
    RegisterSinkDisplay(display_);
    wmState_ = XInternAtom(display_, "WM_STATE", False);
    // A client that speaks XKB, as Xlib does by itself, hears of keymap changes only when it
    // asks for them; without XKB the core announcement comes unasked.
    int opcode = 0, xkbError = 0, xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
    if (XkbQueryExtension(display_, &opcode, &xkbEventBase_, &xkbError, &xkbMajor, &xkbMinor)) {
        const unsigned long changes = XkbMapNotifyMask | XkbNewKeyboardNotifyMask;
        XkbSelectEvents(display_, XkbUseCoreKbd, changes, changes);
        typer_ = MakeTyper(display_);
    } else {
        xkbEventBase_ = -1;
    }
    int maxKeycode = 0;
    XDisplayKeycodes(display_, &minKeycode_, &maxKeycode);
    timeStep_ = std::make_unique<X11ServerTimeStep>(display_);
    imGate_ = std::make_unique<ImKeyGate>(displayName);
    // Asked on the typing thread, which holds the lock on the connection then.
    imGate_->FindLayoutBy([this] { return X11LayoutName(display_); });
    imGate_->IdentifyWindowBy([this] { return "x11:" + std::to_string(FocusWindow()); });
    imGate_->FindXimAnswersBy([this] { return XimAnswersOf(ximAnswers_, displayName_); });
}

X11KeySink::~X11KeySink() {
    imGate_.reset();
    ximAnswers_.reset();
    typer_.reset();  // gives back lent keycodes while the connection is still open
    XCloseDisplay(display_);
    UnregisterSinkDisplay(display_);
}

WindowId X11KeySink::ForegroundWindow() {
    std::lock_guard lock(mutex_);
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display_, &focus, &revertTo);
    if (focus == PointerRoot) {
        // The keys go to whatever lies under the pointer.
        Window root = None, child = None;
        int rx, ry, wx, wy;
        unsigned int buttons;
        XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rx, &ry, &wx, &wy,
                      &buttons);
        focus = child;
    }
    if (focus == None) return 0;
    return TopLevelOf(focus);
}

bool X11KeySink::OwnWindowInForeground(WindowId ownWindow) {
    if (OwnMenuOpen::Get()) return true;
    const WindowId foreground = ForegroundWindow();
    return foreground == ownWindow || X11OwnWindows::SameClient(display_, foreground, ownWindow);
}

bool X11KeySink::HasWmState(unsigned long window) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display_, window, wmState_, 0, 0, False, AnyPropertyType,
                                          &type, &format, &items, &after, &data);
    if (data != nullptr) XFree(data);
    return status == Success && type != None;
}

// A window manager marks the client windows it manages with WM_STATE and puts each into a
// frame of its own: the program's own top-level window is the marked one, not the frame.
unsigned long X11KeySink::TopLevelOf(unsigned long window) {
    const Window rootWindow = DefaultRootWindow(display_);
    for (Window current = window; current != None && current != rootWindow;) {
        if (HasWmState(current)) return current;
        Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, current, &root, &parent, &children, &count)) return 0;
        if (children != nullptr) XFree(children);
        if (parent == rootWindow) return ClientBelow(current);
        current = parent;
    }
    return window == rootWindow ? 0 : window;
}

// The focus rests on a frame or on an unmanaged top-level window: the managed client just
// below the frame, else the window itself.
unsigned long X11KeySink::ClientBelow(unsigned long frame) {
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    Window client = frame;
    if (XQueryTree(display_, frame, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            if (HasWmState(children[i])) {
                client = children[i];
                break;
            }
        }
        if (children != nullptr) XFree(children);
    }
    return client;
}

// Xlib refreshes its copy of the keymap only when it reads the server's announcement of a
// change, so read what has come before each lookup.
void X11KeySink::TakeKeymapChanges() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == xkbEventBase_) {
            const int kind = reinterpret_cast<XkbAnyEvent*>(&event)->xkb_type;
            if (kind == XkbMapNotify) {
                XkbRefreshKeyboardMapping(reinterpret_cast<XkbMapNotifyEvent*>(&event));
            }
            if ((kind == XkbMapNotify || kind == XkbNewKeyboardNotify) && typer_ != nullptr) {
                typer_->KeymapChanged();
            }
        } else if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            if (typer_ != nullptr) typer_->KeymapChanged();
        }
    }
}

std::uint8_t X11KeySink::ScanCode(std::uint8_t virtualKey) {
    const KeySym keysym = VirtualKeyToKeySym(virtualKey);
    if (keysym == 0) return 0;
    std::lock_guard lock(mutex_);
    TakeKeymapChanges();
    return XKeysymToKeycode(display_, keysym);
}

// A key on its own meets the input method as a batch's keys do: held until answered, and typed
// in direct input where the input method converts.
void X11KeySink::SendKey(const KeyEvent& event) {
    KeyEvent single = event;
    SendKeySequence(&single, 1);
}

void X11KeySink::SendKeySequence(KeyEvent* events, std::size_t count) {
    std::lock_guard lock(mutex_);
    TakeKeymapChanges();
    if (typer_ != nullptr) {
        typer_->ReturnIdleSpares();
        typer_->ReadKeyboardState();
        typer_->LendSparesAhead(events, count);
    }
    const bool gated = imGate_->Begin([this] { return FocusWindow(); });
    const std::uint64_t sentBefore = KeyEventsSent();
    auto waitForAnswers = [&] {
        XFlush(display_);
        imGate_->AfterSent(KeyEventsSent() - sentBefore);
    };
    if (gated && typer_ != nullptr) {
        typer_->SetAfterKeyEvent([&] {
            if (imGate_->WaitsForEachKeyEvent()) waitForAnswers();
        });
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (StartsKey(events, i) && KeysRevokedOnThisThread()) break;
        const std::uint64_t sentNow = KeyEventsSent();
        SendLocked(events[i]);
        if (gated && KeyEventsSent() != sentNow) {
            waitForAnswers();
            if (events[i].character != 0) imGate_->AfterCharacter();
        }
    }
    if (typer_ != nullptr) typer_->SetAfterKeyEvent(nullptr);
    if (gated) XSync(display_, False);
    imGate_->End();
    // The server has the keys when this returns, so a pause timed from here (KeyDelay) is a
    // pause between the events the server makes, not just between our writes.
    XSync(display_, False);
}

void X11KeySink::SendLocked(const KeyEvent& event) {
    if (event.character != 0 && typer_ != nullptr) {
        if (!event.IsRelease() && event.virtualKey != Vk::Shift) {
            SeparateFromLastPress({event.character, event.AsUnicode(), 0});
            typer_->Type(event.character, event.AsUnicode());
        }
        return;
    }
    const KeySym keysym = VirtualKeyToKeySym(event.virtualKey);
    const KeyCode keycode = keysym == 0 ? 0 : XKeysymToKeycode(display_, keysym);
    // Keycode 0 means the layout has no key for the symbol; the server would refuse it.
    if (keycode < minKeycode_) return;
    if (!event.IsRelease()) SeparateFromLastPress({0, false, keycode});
    XTestFakeKeyEvent(display_, keycode, event.IsRelease() ? False : True, CurrentTime);
    ++ownKeyEventsSent_;
}

std::uint64_t X11KeySink::KeyEventsSent() const {
    return ownKeyEventsSent_ + (typer_ != nullptr ? typer_->KeyEventsSent() : 0);
}

unsigned long X11KeySink::FocusWindow() {
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display_, &focus, &revertTo);
    return focus;
}

void X11KeySink::OnNoDirectInput(std::function<void()> tell) {
    std::lock_guard lock(mutex_);
    imGate_->OnNoDirectInput(std::move(tell));
}

void X11KeySink::ReturnLentKeycodesWithoutLock(std::chrono::milliseconds bound) {
    if (typer_ == nullptr || typer_->MarkerSlot() == LentKeycodeMarker::kNoSlot) return;
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> returned = done->get_future();
    std::thread([name = displayName_, slot = typer_->MarkerSlot(), done] {
        ReturnOnConnectionOfItsOwn(name, slot);
        done->set_value();
    }).detach();
    if (returned.wait_for(bound) == std::future_status::timeout) {
        std::fprintf(stderr,
                     "vantrel: the X server does not answer; the keycodes lent to characters are "
                     "given back at the next start\n");
    }
}

// A character typed again goes to the same key as before (a spare lent to it is handed to
// another character only long after its last use). Only a press of the key that went down last
// can follow its release with nothing in between, so only that press waits for the clock.
void X11KeySink::SeparateFromLastPress(const PressedKey& key) {
    if (key == lastPress_) {
        imGate_->BeforeRepeatedPress();
        timeStep_->Step();
    }
    lastPress_ = key;
}

}  // namespace vantrel
