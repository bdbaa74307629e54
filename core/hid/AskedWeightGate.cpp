// The typing rule of a continuously reporting scale that is asked for its weight.
#include "AskedWeightGate.h"

namespace vantrel {

// An ask opens a wait of kSettleBound, and the first stable reading with a value inside it is
// admitted and ends the wait. Further asks meanwhile neither lengthen it nor earn a second answer.
void AskedWeightGate::Ask(Clock::time_point now) {
    if (pending_) return;
    pending_ = true;
    deadline_ = now + kSettleBound;
}

void AskedWeightGate::SetInterval(std::chrono::milliseconds interval) {
    interval_ = interval;
    nextTick_ = {};
}

void AskedWeightGate::Tick(Clock::time_point now) {
    if (interval_.count() <= 0 || now < nextTick_) return;
    Ask(now);
    nextTick_ = now + interval_;
}

bool AskedWeightGate::Admit(const ScaleReading& reading, Clock::time_point now) {
    // Ticking before the skip lets the skipped first report still start a timed ask, which a later
    // one answers.
    Tick(now);
    if (skipNext_) {
        skipNext_ = false;
        return false;
    }
    if (!pending_) return false;
    if (now > deadline_) {
        pending_ = false;
        return false;
    }
    if (!reading.IsStable() || !reading.HasValue()) return false;
    pending_ = false;
    return true;
}

}  // namespace vantrel
