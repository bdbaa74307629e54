// Direct input for the keys the sink sends: the focused IME closed for them, opened again once
// the target has had time to take them, and noted in the profile while it is closed.
#pragma once

#include <functional>

#include "Win32ImeSwitch.h"
#include "app/Profile.h"
#include "keys/DeferredImeReopen.h"
#include "keys/InputMethodGuard.h"
#include "keys/ProfileImeMarker.h"

namespace vantrel {

class Win32DirectInput {
  public:
    // `tellCannotClose` runs on the typing thread, once, when an open IME stays open.
    Win32DirectInput(ProfileStore& profile, std::function<void()> tellCannotClose);

    // Opens again what an earlier run of the program closed and could not open again.
    void RestoreAfterEarlierRun() { reopen_.RestoreAfterEarlierRun(); }
    // Around each batch of keys.
    void BeforeKeys() { reopen_.BeforeKeys(); }
    void AfterKeys() { reopen_.AfterKeys(); }

  private:
    Win32ImeSwitch ime_;
    ProfileImeMarker marker_;
    InputMethodGuard guard_;
    DeferredImeReopen reopen_;
};

}  // namespace vantrel
