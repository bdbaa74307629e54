// Direct input for the keys sent during a scope, the input method handed back however it ends.
#pragma once

#include <functional>
#include <utility>

#include "InputMethodGuard.h"

namespace vantrel {

// `done` runs when the scope is left, also by an exception half-way through the keys: it opens
// the input method again at once or arranges for that to happen.
class DirectInputForKeys {
  public:
    DirectInputForKeys(InputMethodGuard& guard, std::function<void()> done)
        : done_(std::move(done)) {
        guard.BeforeKeys();
    }
    ~DirectInputForKeys() { done_(); }
    DirectInputForKeys(const DirectInputForKeys&) = delete;
    DirectInputForKeys& operator=(const DirectInputForKeys&) = delete;

  private:
    std::function<void()> done_;
};

}  // namespace vantrel
