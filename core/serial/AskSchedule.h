// When the next timed request to the scale is due.
#pragma once

#include <chrono>

namespace vantrel {

// The first request goes out as the schedule starts, the next ones one interval apart. A request
// that could not go out in time (a slow line, a suspended machine) is not made up for: the next
// one is then due one interval after it actually went out.
class AskSchedule {
  public:
    using Clock = std::chrono::steady_clock;

    // An interval of zero or less stops the schedule.
    void Start(Clock::time_point now, std::chrono::milliseconds interval);
    void Stop() { active_ = false; }
    bool active() const { return active_; }
    Clock::time_point due() const { return due_; }
    bool IsDue(Clock::time_point now) const { return active_ && now >= due_; }
    // A timed request went out at `now`.
    void Sent(Clock::time_point now);

  private:
    bool active_ = false;
    std::chrono::milliseconds interval_{0};
    Clock::time_point due_{};
};

}  // namespace vantrel
