// The platform operations the translator needs: foreground window, scan code, key event.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KeyEvent.h"
#include "KeyGate.h"

namespace vantrel {

// A top-level window as the platform names it (HWND value, X11 window id).
using WindowId = std::uintptr_t;

class KeySink {
  public:
    virtual ~KeySink() = default;

    // The window that currently receives keyboard input.
    virtual WindowId ForegroundWindow() = 0;
    // Whether the window that receives keyboard input is one of the program's own, `ownWindow`
    // being its main window: nothing may be typed into the program itself. By default only the
    // main window counts; a platform that can tell which program a window belongs to counts
    // every window of ours (the settings window, the About box, a message box).
    virtual bool OwnWindowInForeground(WindowId ownWindow) {
        return ForegroundWindow() == ownWindow;
    }
    // Scan code of a virtual key in the current keyboard layout (0 when it has none).
    virtual std::uint8_t ScanCode(std::uint8_t virtualKey) = 0;
    // Injects one key event into the focused window.
    virtual void SendKey(const KeyEvent& event) = 0;

    // Sends key events in order, asking each event's scan code just before that event is sent.
    // The events form whole keys (a press, its release, Shift around them where needed); once
    // the calling thread's right to type is revoked, no further key is started, while the key in
    // progress is still completed so nothing stays held down. A platform may override it to
    // spare the per-event dispatch, keeping these rules.
    virtual void SendKeySequence(KeyEvent* events, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (StartsKey(events, i) && KeysRevokedOnThisThread()) return;
            events[i].scanCode = ScanCode(events[i].virtualKey);
            SendKey(events[i]);
        }
    }

    static bool StartsKey(const KeyEvent* events, std::size_t i) {
        return !events[i].IsRelease() && (i == 0 || events[i - 1].IsRelease());
    }
};

}  // namespace vantrel
