// The key platform of the Linux desktop: focus, keymap and key injection through XTest.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "keys/KeySink.h"

typedef struct _XDisplay Display;

namespace vantrel {

class X11KeySink : public KeySink {
  public:
    // Connects to `displayName` (empty: $DISPLAY). Raises std::runtime_error naming the display
    // when it cannot be opened or lacks the XTest extension.
    explicit X11KeySink(const std::string& displayName = {});
    ~X11KeySink() override;
    X11KeySink(const X11KeySink&) = delete;
    X11KeySink& operator=(const X11KeySink&) = delete;

    // The top-level window of the X input focus (the client window a window manager framed);
    // 0 when nothing has the focus.
    WindowId ForegroundWindow() override;
    // The keycode that carries the virtual key's keysym in the live keymap; 0 when none does.
    std::uint8_t ScanCode(std::uint8_t virtualKey) override;
    // Presses or releases the key whose keycode is the event's scan code.
    void SendKey(const KeyEvent& event) override;

  private:
    unsigned long TopLevelOf(unsigned long window);
    unsigned long ClientBelow(unsigned long frame);
    bool HasWmState(unsigned long window);
    void TakeKeymapChanges();

    // Any thread may type (the reader, a tool's main thread); Xlib calls on one connection
    // must not overlap.
    std::mutex mutex_;
    Display* display_ = nullptr;
    unsigned long wmState_ = 0;
    int minKeycode_ = 8;
    int xkbEventBase_ = -1;
};

}  // namespace vantrel
