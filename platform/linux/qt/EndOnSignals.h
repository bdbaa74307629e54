// Ends the program as its Exit command does when SIGTERM, SIGINT or SIGHUP arrives.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace vantrel {

class EndOnSignals {
  public:
    // Catches the signals from now on, for the rest of the process: a signal that comes before
    // `SetEnd` or after this object has gone is noted and has no other effect, so the end under
    // way (giving back lent keycodes, writing the profile) is never cut short.
    EndOnSignals();
    ~EndOnSignals();
    EndOnSignals(const EndOnSignals&) = delete;
    EndOnSignals& operator=(const EndOnSignals&) = delete;

    // What a signal does, run on this thread from its event loop.
    void SetEnd(std::function<void()> end);

  private:
    void Take();

    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> end_;
    bool pending_ = false;
};

}  // namespace vantrel
