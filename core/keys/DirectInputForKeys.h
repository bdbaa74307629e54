// Direct input for the keys sent during a scope, the input method handed back however it ends.
#pragma once

#include <functional>

namespace vantrel {

// Calls `input.BeforeKeys()` on entry and `input.AfterKeys()` when the scope is left, also by
// an exception half-way through the keys. `input` is an InputMethodGuard or a platform's
// wrapper that opens the input method again later.
class DirectInputForKeys {
  public:
    template <class Input>
    explicit DirectInputForKeys(Input& input) : after_([&input] { input.AfterKeys(); }) {
        input.BeforeKeys();
    }
    ~DirectInputForKeys() { after_(); }
    DirectInputForKeys(const DirectInputForKeys&) = delete;
    DirectInputForKeys& operator=(const DirectInputForKeys&) = delete;

  private:
    std::function<void()> after_;
};

}  // namespace vantrel
