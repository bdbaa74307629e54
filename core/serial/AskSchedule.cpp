// AskSchedule: a fixed rate that skips what it missed.
#include "AskSchedule.h"

namespace vantrel {

void AskSchedule::Start(Clock::time_point now, std::chrono::milliseconds interval) {
    active_ = interval.count() > 0;
    interval_ = interval;
    due_ = now;
}

void AskSchedule::Sent(Clock::time_point now) {
    due_ += interval_;
    if (due_ <= now) due_ = now + interval_;
}

}  // namespace vantrel
