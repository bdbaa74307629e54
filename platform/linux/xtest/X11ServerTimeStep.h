// Holds a connection's next requests until the X server's clock has moved past its last ones.
#pragma once

typedef struct _XDisplay Display;

namespace vantrel {

// An event's time is the server's clock in whole milliseconds when the event is made. Toolkits
// that read a release and a press of one keycode with the same time as auto-repeat drop the
// press, so a key typed twice without a pause must not have both in one millisecond.
class X11ServerTimeStep {
  public:
    // Uses `display`, which the caller keeps open and guards.
    explicit X11ServerTimeStep(Display* display);

    // The requests sent after this call are carried out at a later server millisecond than every
    // request sent before it. The server waits, not this thread (one round trip to read its
    // clock), where the server has the SYNC extension's clock; elsewhere this thread waits.
    void Step();

  private:
    Display* display_;
    unsigned long serverTime_ = 0;  // the SERVERTIME counter; 0 without SYNC
};

}  // namespace vantrel
