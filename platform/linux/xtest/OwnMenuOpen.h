// Whether a menu of the program holds the keyboard, which the X input focus does not show.
#pragma once

#include <atomic>

namespace vantrel {

// A popup menu grabs the keyboard and leaves the focus where it was, so keys typed for the
// focused window reach the menu, where a reading's CR chooses the item highlighted. The UI
// sets this while its tray menu is open; the X sink counts it as our own window in front.
class OwnMenuOpen {
  public:
    static void Set(bool open) { open_.store(open, std::memory_order_release); }
    static bool Get() { return open_.load(std::memory_order_acquire); }

  private:
    static inline std::atomic<bool> open_{false};
};

}  // namespace vantrel
