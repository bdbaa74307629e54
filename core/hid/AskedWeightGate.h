// Picks, from a scale that reports all the time, the readings the user asked for: on a hot key
// or a timer, the weight it shows then, once stable.
#pragma once

#include <chrono>

#include "readings/ScaleReading.h"

namespace vantrel {

// Each ask is answered by the next stable reading, a zero included, as a serial scale answers
// a request. While the weight moves (or is under zero, over the limit, at fault) the ask waits
// for it to settle, up to kSettleBound: a parcel still being put down is typed once it lies
// still, and one that never settles types nothing rather than a weight the scale itself does
// not vouch for. Asks that come during a wait are that one ask. The first report after an
// opening may be what the scale held before, so it answers nothing.
class AskedWeightGate {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kSettleBound{2000};

    void Opened() { skipNext_ = true; }
    // The hot key was pressed (or the timer ticked) at `now`.
    void Ask(Clock::time_point now);
    // Asks every `interval` from the first report on; zero for asks only through Ask.
    void SetInterval(std::chrono::milliseconds interval);
    // True when `reading`, come at `now`, is to be typed.
    bool Admit(const ScaleReading& reading, Clock::time_point now);

  private:
    void Tick(Clock::time_point now);

    bool skipNext_ = true;
    bool pending_ = false;
    Clock::time_point deadline_{};
    std::chrono::milliseconds interval_{0};
    Clock::time_point nextTick_{};  // the epoch: the first report ticks at once
};

}  // namespace vantrel
