// Opens the input method again a while after the last batch of keys, on a thread of its own:
// keys sent are not yet keys taken, and batches that follow soon find it still closed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "InputMethodGuard.h"

namespace vantrel {

class DeferredImeReopen {
  public:
    DeferredImeReopen(InputMethodGuard& guard, std::chrono::milliseconds delay);
    // Opens at once what is still closed: the keys of a reading cut short by the end are not
    // worth keeping the user's input method from them.
    ~DeferredImeReopen();
    DeferredImeReopen(const DeferredImeReopen&) = delete;
    DeferredImeReopen& operator=(const DeferredImeReopen&) = delete;

    void RestoreAfterEarlierRun();
    // Around each batch of keys, on the typing thread.
    void BeforeKeys();
    void AfterKeys();

  private:
    void ReopenWhenDue();

    InputMethodGuard& guard_;
    const std::chrono::milliseconds delay_;
    std::mutex mutex_;  // over the guard and the fields below
    std::condition_variable changed_;
    std::optional<std::chrono::steady_clock::time_point> reopenAt_;
    bool ending_ = false;
    std::thread reopener_;
};

}  // namespace vantrel
