// The keysyms the portal route sends for the translator's key events.
#pragma once

#include <cstdint>

#include "keys/KeyEvent.h"

namespace vantrel {

// What each key event becomes on a route that sends symbols and lets the desktop pick the key in
// its own layout, Shift included. A character's events send the character's own keysym, and the
// US Shift around it sends nothing: on a French layout ':' is unshifted and '.' shifted, so our
// Shift would turn one into the other. Keys that stay keys (Enter, Tab, ...) send the US keysym
// for the Shift state of our own Shift presses that belong to no character.
class PortalKeysyms {
  public:
    // The keysym to press or release for `event`; 0 for an event that sends nothing.
    std::uint32_t Of(const KeyEvent& event);
    // A new session starts with no key held.
    void Reset() { shiftDown_ = false; }

  private:
    bool shiftDown_ = false;
};

}  // namespace vantrel
