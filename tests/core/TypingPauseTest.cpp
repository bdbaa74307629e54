// Pauses between keys: they last their time, and a stop or a revocation ends them and typing.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "keys/KeyGate.h"
#include "keys/TypingPause.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// True means the full time passed. The stop is installed but not requested, so it must not shorten
// the pause.
TEST(TypingPause, LastsUntilItsDeadline) {
    TypingStop stop;
    ScopedTypingStop scoped(stop);
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(PauseTypingUntil(start + 30ms));
    EXPECT_GE(Clock::now() - start, 30ms);
}

TEST(TypingPause, SleepsOnAThreadWithoutAStop) {
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(PauseTypingUntil(start + 20ms));
    EXPECT_GE(Clock::now() - start, 20ms);
}

// The 30 s bound lies far from both the 50 ms request and the 60 s deadline, so a slow machine
// does not fail the test, yet a pause that ignores the stop does.
TEST(TypingPause, AStopFromAnotherThreadEndsALongPause) {
    TypingStop stop;
    ScopedTypingStop scoped(stop);
    std::thread closer([&stop] {
        std::this_thread::sleep_for(50ms);
        stop.Request();
    });
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(PauseTypingUntil(start + 60s));
    EXPECT_LT(Clock::now() - start, 30s);
    // The thread holds a reference to stop, so it has to end before stop leaves scope.
    closer.join();
    // Once stopped, every later pause ends at once as well.
    EXPECT_FALSE(PauseTypingUntil(Clock::now() + 60s));
    EXPECT_TRUE(stop.Requested());
}

// The flag is already set when the pause begins, and no stop is installed, so the gate alone has
// to end it.
TEST(TypingPause, ARevokedThreadDoesNotPause) {
    std::atomic<bool> revoked{true};
    ScopedKeyGate gate(revoked);
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(PauseTypingUntil(start + 60s));
    EXPECT_LT(Clock::now() - start, 30s);
}

TEST(TypingPause, TheStopBelongsToTheThreadThatInstalledIt) {
    TypingStop stop;
    stop.Request();
    ScopedTypingStop scoped(stop);
    bool otherThreadPaused = false;
    std::thread other([&] { otherThreadPaused = PauseTypingUntil(Clock::now() + 1ms); });
    // Joining first also makes the plain bool readable here without a race.
    other.join();
    EXPECT_TRUE(otherThreadPaused);
    EXPECT_FALSE(PauseTypingUntil(Clock::now() + 1ms));
}

}  // namespace
}  // namespace vantrel::test
