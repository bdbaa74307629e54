// The keycodes a run has lent, listed on the root window so that a later run can take them back.
#pragma once

#include <cstdint>
#include <vector>

typedef struct _XDisplay Display;

namespace vantrel {

class X11KeyboardLayout;

class LentKeycodeMarker {
  public:
    struct Entry {
        std::uint32_t keycode;
        char32_t character;
    };
    static constexpr int kNoSlot = -1;

    // Gives back what runs that ended without doing so left lent, then takes a list of our own:
    // a slot whose selection this connection owns for as long as it lives. Without a free slot
    // (every one held by a running program) nothing is listed.
    LentKeycodeMarker(Display* display, X11KeyboardLayout& layout);
    // Removes the list; the connection's end releases the slot.
    ~LentKeycodeMarker();
    LentKeycodeMarker(const LentKeycodeMarker&) = delete;
    LentKeycodeMarker& operator=(const LentKeycodeMarker&) = delete;

    // Replaces the list with `lent`. Written before a keycode is mapped and after it is given
    // back, so that the list holds every keycode that may be lent.
    void Record(const std::vector<Entry>& lent);
    int slot() const { return slot_; }

    // Gives back, through `display`, the keycodes listed in slots whose owner has gone (and in
    // `ownSlot`, for a run that ends without its own connection), each only where it still gives
    // the listed character, and removes those lists. Keeps the server grabbed meanwhile.
    static void ReturnAbandoned(Display* display, X11KeyboardLayout& layout, int ownSlot = kNoSlot);

  private:
    Display* display_;
    unsigned long window_ = 0;
    unsigned long atom_ = 0;
    int slot_ = kNoSlot;
};

}  // namespace vantrel
