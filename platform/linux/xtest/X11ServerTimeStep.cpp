// X11ServerTimeStep: the SYNC extension's SERVERTIME counter is the clock events are stamped with.
#include "X11ServerTimeStep.h"

#include <X11/Xlib.h>
#include <X11/extensions/sync.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace vantrel {
namespace {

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

}  // namespace

X11ServerTimeStep::X11ServerTimeStep(Display* display)
    : display_(display), serverTime_(FindServerTimeCounter(display)) {}

void X11ServerTimeStep::Step() {
    XSyncValue now;
    // The query is answered after every request before it, so `now` is no earlier than the time
    // of their events; the requests after the await run once the clock has passed it.
    if (serverTime_ != 0 && XSyncQueryCounter(display_, serverTime_, &now)) {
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
        return;
    }
    // Without the server's clock: once the server has carried out the requests, a wait of
    // more than a millisecond of real time moves any millisecond clock on.
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::microseconds(2000));
}

}  // namespace vantrel
