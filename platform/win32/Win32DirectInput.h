// Direct input for the keys the sink sends: the focused IME closed for them and opened again
// once the target has had time to take them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "Win32ImeSwitch.h"
#include "app/Profile.h"
#include "keys/InputMethodGuard.h"
#include "keys/ProfileImeMarker.h"

namespace vantrel {

class Win32DirectInput {
  public:
    // `tellCannotClose` runs on the typing thread, once, when an open IME stays open.
    Win32DirectInput(ProfileStore& profile, std::function<void()> tellCannotClose);
    // Opens at once what is still closed.
    ~Win32DirectInput();
    Win32DirectInput(const Win32DirectInput&) = delete;
    Win32DirectInput& operator=(const Win32DirectInput&) = delete;

    // Opens again what an earlier run of the program closed and could not open again.
    void RestoreAfterEarlierRun();
    // Around each batch of keys.
    void BeforeKeys();
    void AfterKeys();

  private:
    void ReopenWhenDue();

    Win32ImeSwitch ime_;
    ProfileImeMarker marker_;
    std::mutex mutex_;
    InputMethodGuard guard_;
    std::condition_variable changed_;
    std::optional<std::chrono::steady_clock::time_point> reopenAt_;
    bool ending_ = false;
    std::thread reopener_;
};

}  // namespace vantrel
