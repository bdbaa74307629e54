// The key sink for wlroots desktops (sway, Hyprland, river, labwc, Wayfire): a virtual keyboard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "VirtualKeymap.h"
#include "keys/KeySink.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace vantrel {

class ImReadingSwitch;

class WlrootsKeySink : public KeySink {
  public:
    // Connects to `displayName` (empty: $WAYLAND_DISPLAY), creates a virtual keyboard with the
    // program's own keymap and wakes the seat's keyboard. Raises std::runtime_error naming the
    // display when it cannot be reached or offers no virtual keyboard.
    explicit WlrootsKeySink(const std::string& displayName = {});
    ~WlrootsKeySink() override;
    WlrootsKeySink(const WlrootsKeySink&) = delete;
    WlrootsKeySink& operator=(const WlrootsKeySink&) = delete;

    // Our own window while it has the focus (OwnWindowFocus), else 0.
    WindowId ForegroundWindow() override;
    // The XKB key code of the virtual key in the uploaded keymap; 0 when it has none.
    std::uint8_t ScanCode(std::uint8_t virtualKey) override;
    void SendKey(const KeyEvent& event) override;
    // The same rules as the default, with one flush and one round trip per sequence.
    void SendKeySequence(KeyEvent* events, std::size_t count) override;

    // `tell` runs once in a run, on the typing thread, when the input method does not switch to
    // direct input for a reading; empty: no one is told but stderr.
    void OnNoDirectInput(std::function<void()> tell);

    // Set by the registry listener.
    wl_seat* seat = nullptr;
    zwp_virtual_keyboard_manager_v1* manager = nullptr;
    bool seatHasKeyboard = false;

  private:
    void Disconnect();
    void UploadKeymap();
    void WakeKeyboard();
    void SendLocked(std::uint32_t evdevCode, bool pressed, bool isShift);
    void SeparateFromLastPress(std::uint32_t evdevCode);
    void FinishLocked();
    void AwaitInputMethodKeys();

    std::mutex mutex_;
    std::string label_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    VirtualKeymap keymap_;
    // An input method that converts letters is set to direct input for each reading.
    std::unique_ptr<ImReadingSwitch> imSwitch_;
    bool failed_ = false;          // the connection broke; said once on standard error
    std::uint32_t lastPress_ = 0;  // the evdev code of the key pressed last; 0 is no key
};

}  // namespace vantrel
