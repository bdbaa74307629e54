// The timer of the requests: at once, then one interval apart, missed ones not made up.
#include <gtest/gtest.h>

#include "serial/AskSchedule.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;
using Time = AskSchedule::Clock::time_point;

TEST(AskScheduleTest, FirstAtOnceThenOneIntervalApart) {
    const Time t0{};
    AskSchedule s;
    s.Start(t0, 250ms);
    EXPECT_TRUE(s.IsDue(t0));
    s.Sent(t0 + 3ms);  // a little late: the rate stays
    EXPECT_EQ(s.due(), t0 + 250ms);
    EXPECT_FALSE(s.IsDue(t0 + 249ms));
    EXPECT_TRUE(s.IsDue(t0 + 250ms));
    s.Sent(t0 + 251ms);
    EXPECT_EQ(s.due(), t0 + 500ms);
}

TEST(AskScheduleTest, MissedRequestsAreNotMadeUp) {
    const Time t0{};
    AskSchedule s;
    s.Start(t0, 100ms);
    s.Sent(t0);
    s.Sent(t0 + 1000ms);  // the machine slept through nine of them
    EXPECT_EQ(s.due(), t0 + 1100ms);
}

TEST(AskScheduleTest, NoIntervalNoTimer) {
    AskSchedule s;
    EXPECT_FALSE(s.active());
    s.Start(Time{}, 0ms);
    EXPECT_FALSE(s.IsDue(Time{} + 1h));
    s.Start(Time{}, 100ms);
    s.Stop();
    EXPECT_FALSE(s.IsDue(Time{} + 1h));
}

}  // namespace
}  // namespace vantrel::test
