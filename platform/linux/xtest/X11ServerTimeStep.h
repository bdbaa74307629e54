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
    // request sent before it. A server on this machine stamps events with this machine's
    // monotonic clock: one round trip, then this thread waits for the next millisecond to begin
    // (half a millisecond on average). Elsewhere the server waits (SYNC's clock) or, without
    // SYNC, this thread waits two milliseconds.
    void Step();

    // True when the server's clock was found to be this machine's monotonic clock.
    bool SharesOurClock() const { return sharesOurClock_; }

  private:
    bool ClockMatchesOurs();
    void AwaitNextServerMillisecond();

    Display* display_;
    unsigned long serverTime_ = 0;  // the SERVERTIME counter; 0 without SYNC
    bool sharesOurClock_ = false;
};

}  // namespace vantrel
