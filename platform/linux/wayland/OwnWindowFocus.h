// Which of the program's own windows has the keyboard focus, as the program itself tracks it.
#pragma once

#include <atomic>

#include "keys/KeySink.h"

namespace vantrel {

// Wayland tells no client which window of another client is active, so the guard against typing
// into our own window asks the program's own record instead: the UI sets it when one of its
// windows gains or loses the focus, and the Wayland sinks report it as the foreground window.
class OwnWindowFocus {
  public:
    // `window`: the id the owner registered for its main window while any window of ours is
    // active; 0 while the focus is elsewhere.
    static void Set(WindowId window) { focused_.store(window, std::memory_order_release); }
    static WindowId Get() { return focused_.load(std::memory_order_acquire); }

  private:
    static inline std::atomic<WindowId> focused_{0};
};

}  // namespace vantrel
