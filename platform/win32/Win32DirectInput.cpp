// Win32DirectInput: how long the IME stays closed after the last batch of keys.
#include "Win32DirectInput.h"

namespace vantrel {
namespace {

// SendInput only queues the keys; the target takes them from its queue later, and a request
// sent to its IME window is handled before queued input. Opening the IME right after the last
// key could convert the reading's tail, so it waits this long after the last batch.
constexpr std::chrono::milliseconds kReopenDelay{150};

}  // namespace

Win32DirectInput::Win32DirectInput(ProfileStore& profile, std::function<void()> tellCannotClose)
    : marker_(profile),
      guard_(ime_, marker_, std::move(tellCannotClose)),
      reopen_(guard_, kReopenDelay) {}

}  // namespace vantrel
