// The three platform operations the translator needs: foreground window, scan code, key event.
#pragma once

#include <cstdint>

#include "KeyEvent.h"

namespace vantrel {

// A top-level window as the platform names it (HWND value, X11 window id).
using WindowId = std::uintptr_t;

class KeyPlatform {
  public:
    virtual ~KeyPlatform() = default;

    // The window that currently receives keyboard input.
    virtual WindowId ForegroundWindow() = 0;
    // Scan code of a virtual key in the current keyboard layout (0 when it has none).
    virtual std::uint8_t ScanCode(std::uint8_t virtualKey) = 0;
    // Injects one key event into the focused window.
    virtual void SendKey(const KeyEvent& event) = 0;
};

}  // namespace vantrel
