// WlrootsKeySink: one Wayland connection of its own, guarded by a mutex, since the reader thread
// and a tool's main thread may both type.
#include "WlrootsKeySink.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "ImReadingSwitch.h"
#include "OwnWindowFocus.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kKeymapFormatXkbText = 1;  // WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1
// How long the seat may take to show the keyboard our first key creates, and how long clients
// then get to bind it before a key that matters is sent.
constexpr auto kKeyboardAppears = 1000ms;
constexpr auto kClientsBindKeyboard = 300ms;
// Xwayland stamps the keys it passes to X clients with its own millisecond clock when it reads
// them, not with the time given here; keys that reach it together share a millisecond.
constexpr auto kRepressGap = 2ms;

std::string DisplayLabel(const std::string& name) {
    const char* env = std::getenv("WAYLAND_DISPLAY");
    const std::string shown = !name.empty() ? name : env != nullptr ? env : "wayland-0";
    return "\"" + shown + "\"";
}

void OnSeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    static_cast<WlrootsKeySink*>(data)->seatHasKeyboard =
        (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
}

void OnSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {OnSeatCapabilities, OnSeatName};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    auto* sink = static_cast<WlrootsKeySink*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && sink->seat == nullptr) {
        sink->seat = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, version < 2 ? version : 2));
        wl_seat_add_listener(sink->seat, &kSeatListener, sink);
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0 &&
               sink->manager == nullptr) {
        sink->manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

std::uint32_t NowMs() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

}  // namespace

WlrootsKeySink::WlrootsKeySink(const std::string& displayName)
    : label_(DisplayLabel(displayName)), keymap_(BuildVirtualKeymap()) {
    display_ = wl_display_connect(displayName.empty() ? nullptr : displayName.c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("Cannot connect to the Wayland display " + label_ + ": " +
                                 std::strerror(errno));
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    wl_display_roundtrip(display_);  // the globals
    wl_display_roundtrip(display_);  // the seat's capabilities
    if (manager == nullptr || seat == nullptr) {
        const std::string missing = manager == nullptr ? "no virtual keyboard "
                                                         "(zwp_virtual_keyboard_manager_v1)"
                                                       : "no seat";
        Disconnect();
        throw std::runtime_error("The Wayland display " + label_ + " offers " + missing +
                                 ", so keys cannot be typed this way");
    }
    keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
    UploadKeymap();
    WakeKeyboard();
    if (wl_display_get_error(display_) != 0) {
        const int error = wl_display_get_error(display_);
        Disconnect();
        throw std::runtime_error("The Wayland display " + label_ +
                                 " refused the virtual keyboard: " + std::strerror(error));
    }
    imSwitch_ = std::make_unique<ImReadingSwitch>(std::string());
}

WlrootsKeySink::~WlrootsKeySink() {
    Disconnect();
}

void WlrootsKeySink::Disconnect() {
    if (display_ == nullptr) return;
    if (keyboard_ != nullptr) zwp_virtual_keyboard_v1_destroy(keyboard_);
    if (manager != nullptr) zwp_virtual_keyboard_manager_v1_destroy(manager);
    if (seat != nullptr) wl_seat_destroy(seat);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    wl_display_flush(display_);
    wl_display_disconnect(display_);
    display_ = nullptr;
    keyboard_ = nullptr;
    manager = nullptr;
    seat = nullptr;
    registry_ = nullptr;
}

// The compositor maps the keymap from a file; an anonymous memory file holds it.
void WlrootsKeySink::UploadKeymap() {
    const std::size_t size = keymap_.text.size() + 1;  // with its NUL
    const int fd = memfd_create("vantrel-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, keymap_.text.c_str(), size) != static_cast<ssize_t>(size)) {
        const int error = errno;
        if (fd >= 0) close(fd);
        Disconnect();
        throw std::runtime_error("Cannot write the virtual keyboard's keymap: " +
                                 std::string(std::strerror(error)));
    }
    zwp_virtual_keyboard_v1_keymap(keyboard_, kKeymapFormatXkbText, fd,
                                   static_cast<std::uint32_t>(size));
    close(fd);
}

// A seat without a keyboard gains one with the first key, and clients bind it only then: a
// Shift press and release, which types nothing, makes it appear before a key that matters.
void WlrootsKeySink::WakeKeyboard() {
    const bool hadKeyboard = seatHasKeyboard;
    SendLocked(EvdevCodeOfVirtualKey(Vk::Shift), true, true);
    SendLocked(EvdevCodeOfVirtualKey(Vk::Shift), false, true);
    wl_display_roundtrip(display_);
    if (hadKeyboard) return;
    const auto deadline = std::chrono::steady_clock::now() + kKeyboardAppears;
    while (!seatHasKeyboard && wl_display_get_error(display_) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= 0ms) break;
        pollfd wait{wl_display_get_fd(display_), POLLIN, 0};
        wl_display_flush(display_);
        if (poll(&wait, 1, static_cast<int>(left.count())) > 0) {
            wl_display_dispatch(display_);
        }
    }
    std::this_thread::sleep_for(kClientsBindKeyboard);
}

WindowId WlrootsKeySink::ForegroundWindow() {
    return OwnWindowFocus::Get();
}

std::uint8_t WlrootsKeySink::ScanCode(std::uint8_t virtualKey) {
    const std::uint32_t code = EvdevCodeOfVirtualKey(virtualKey);
    return code == 0 ? 0 : static_cast<std::uint8_t>(code + 8);
}

void WlrootsKeySink::SendLocked(std::uint32_t evdevCode, bool pressed, bool isShift) {
    if (pressed) SeparateFromLastPress(evdevCode);
    zwp_virtual_keyboard_v1_key(keyboard_, NowMs(), evdevCode, pressed ? 1 : 0);
    // Clients take the modifier state from this request, not from the Shift key itself.
    if (isShift) {
        zwp_virtual_keyboard_v1_modifiers(keyboard_, pressed ? keymap_.shiftMask : 0, 0, 0, 0);
    }
}

// X toolkits that read a release and a press of one key with the same time as auto-repeat drop
// the press (LibreOffice's own toolkit under Xwayland turned 11 into 1). Before the key pressed
// last goes down again, the compositor has its release (a round trip: it passes keys on as it
// takes them) and Xwayland's clock is given time to move on. Native Wayland clients repeat
// keys themselves and lose nothing either way.
void WlrootsKeySink::SeparateFromLastPress(std::uint32_t evdevCode) {
    if (evdevCode == lastPress_) {
        FinishLocked();
        std::this_thread::sleep_for(kRepressGap);
    }
    lastPress_ = evdevCode;
}

// A round trip per sequence: the keys are on their way before the next chunk, and a broken
// connection shows.
void WlrootsKeySink::FinishLocked() {
    if (failed_) return;
    if (wl_display_roundtrip(display_) < 0) {
        failed_ = true;
        std::fprintf(stderr, "vantrel: the Wayland display %s stopped taking keys: %s\n",
                     label_.c_str(), std::strerror(wl_display_get_error(display_)));
    }
}

void WlrootsKeySink::SendKey(const KeyEvent& event) {
    if (event.scanCode < 8) return;
    std::lock_guard lock(mutex_);
    if (failed_) return;
    SendLocked(event.scanCode - 8u, !event.IsRelease(), event.virtualKey == Vk::Shift);
    FinishLocked();
}

void WlrootsKeySink::SendKeySequence(KeyEvent* events, std::size_t count) {
    std::lock_guard lock(mutex_);
    if (failed_) return;
    imSwitch_->Begin();
    for (std::size_t i = 0; i < count; ++i) {
        if (StartsKey(events, i) && KeysRevokedOnThisThread()) break;
        events[i].scanCode = ScanCode(events[i].virtualKey);
        if (events[i].scanCode < 8) continue;
        SendLocked(events[i].scanCode - 8u, !events[i].IsRelease(),
                   events[i].virtualKey == Vk::Shift);
    }
    FinishLocked();
    if (imSwitch_->Switched()) AwaitInputMethodKeys();
    imSwitch_->End();
}

// The compositor hands the keys to the input method over its own connection, and nothing says
// when they were taken: switched back too early, the input method reads the last letter and the
// Enter in its own language, so the letter waits as pinyin and the Enter only commits it (the
// entry lost 4 Enters in 40 runs of four side by side on two busy cores). The round trip has the
// compositor's keys on their way; an input method answers a call from its main loop, but Fcitx 5
// read some of those keys only after one answer (2 of 64 switches, its debug log on), after two
// never (0 of 190). Then the compositor again, for what the input method passed on.
void WlrootsKeySink::AwaitInputMethodKeys() {
    for (int turn = 0; turn < 2; ++turn) {
        imSwitch_->AskInputMethod();
        FinishLocked();
    }
}

void WlrootsKeySink::OnNoDirectInput(std::function<void()> tell) {
    std::lock_guard lock(mutex_);
    imSwitch_->OnNoDirectInput(std::move(tell));
}

}  // namespace vantrel
