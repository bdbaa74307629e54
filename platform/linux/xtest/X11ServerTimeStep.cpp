// X11ServerTimeStep: the SYNC extension's SERVERTIME counter is the clock events are stamped with.
#include "X11ServerTimeStep.h"

#include <X11/Xlib.h>
#include <X11/extensions/sync.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

namespace vantrel {
namespace {

using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC, as the X server's own clock
constexpr int kClockSamples = 3;

unsigned long FindServerTimeCounter(Display* display) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XSyncQueryExtension(display, &eventBase, &errorBase) ||
        !XSyncInitialize(display, &major, &minor)) {
        return 0;
    }
    int count = 0;
    XSyncSystemCounter* counters = XSyncListSystemCounters(display, &count);
    unsigned long found = 0;
    for (int i = 0; i < count && found == 0; ++i) {
        if (std::strcmp(counters[i].name, "SERVERTIME") == 0) found = counters[i].counter;
    }
    if (counters != nullptr) XSyncFreeSystemCounterList(counters);
    return found;
}

// Our monotonic clock in whole milliseconds, cut to the counter's 32 bits as the server's is.
std::uint32_t OurMilliseconds(Clock::time_point at) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch());
    return static_cast<std::uint32_t>(ms.count());
}

}  // namespace

X11ServerTimeStep::X11ServerTimeStep(Display* display)
    : display_(display), serverTime_(FindServerTimeCounter(display)) {
    sharesOurClock_ = serverTime_ != 0 && ClockMatchesOurs();
}

// The server's reading must fall between ours just before and just after the round trip, every
// time: a remote server's or a differently based clock misses that window.
bool X11ServerTimeStep::ClockMatchesOurs() {
    for (int i = 0; i < kClockSamples; ++i) {
        const std::uint32_t before = OurMilliseconds(Clock::now());
        XSyncValue server;
        if (!XSyncQueryCounter(display_, serverTime_, &server)) return false;
        const std::uint32_t after = OurMilliseconds(Clock::now());
        const std::uint32_t value = XSyncValueLow32(server);
        if (value - before > after - before) return false;
    }
    return true;
}

void X11ServerTimeStep::Step() {
    if (sharesOurClock_) {
        // Once the server has answered, it has made the events of every earlier request, all at
        // or before our clock's reading now; a request sent once the next millisecond has begun
        // is made later than that.
        XSync(display_, False);
        const auto now = Clock::now();
        const auto nextMillisecond =
            std::chrono::floor<std::chrono::milliseconds>(now) + std::chrono::milliseconds(1);
        while (Clock::now() < nextMillisecond) std::this_thread::sleep_until(nextMillisecond);
        return;
    }
    if (serverTime_ != 0) {
        AwaitNextServerMillisecond();
        return;
    }
    // Without the server's clock: once the server has carried out the requests, a wait of
    // more than a millisecond of real time moves any millisecond clock on.
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::microseconds(2000));
}

// The query is answered after every request before it, so `now` is no earlier than the time of
// their events; the requests after the await run once the clock has passed it.
void X11ServerTimeStep::AwaitNextServerMillisecond() {
    XSyncValue now;
    if (!XSyncQueryCounter(display_, serverTime_, &now)) return;
    XSyncWaitCondition condition;
    condition.trigger.counter = serverTime_;
    condition.trigger.value_type = XSyncAbsolute;
    XSyncValue one;
    XSyncIntToValue(&one, 1);
    Bool overflow = False;
    XSyncValueAdd(&condition.trigger.wait_value, now, one, &overflow);
    condition.trigger.test_type = XSyncPositiveComparison;
    XSyncMaxValue(&condition.event_threshold);  // no CounterNotify for this wait
    XSyncAwait(display_, &condition, 1);
}

}  // namespace vantrel
