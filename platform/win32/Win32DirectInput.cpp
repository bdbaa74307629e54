// Win32DirectInput: the guard behind one lock, the reopening on a thread of its own.
#include "Win32DirectInput.h"

namespace vantrel {
namespace {

// SendInput only queues the keys; the target takes them from its queue later, and a request
// sent to its IME window is handled before queued input. Opening the IME right after the last
// key could convert the reading's tail, so it waits this long after the last batch; readings
// and paced keys that follow sooner find it still closed.
constexpr std::chrono::milliseconds kReopenDelay{150};

}  // namespace

Win32DirectInput::Win32DirectInput(ProfileStore& profile, std::function<void()> tellCannotClose)
    : marker_(profile),
      guard_(ime_, marker_, std::move(tellCannotClose)),
      reopener_([this] { ReopenWhenDue(); }) {}

Win32DirectInput::~Win32DirectInput() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    reopener_.join();
    std::unique_lock lock(mutex_);
    if (reopenAt_) std::this_thread::sleep_until(*reopenAt_);
    guard_.Restore();
}

void Win32DirectInput::RestoreAfterEarlierRun() {
    std::lock_guard lock(mutex_);
    guard_.RestoreAfterEarlierRun();
}

void Win32DirectInput::BeforeKeys() {
    std::lock_guard lock(mutex_);
    reopenAt_.reset();
    guard_.BeforeKeys();
}

void Win32DirectInput::AfterKeys() {
    {
        std::lock_guard lock(mutex_);
        if (!guard_.HoldsClosed()) return;
        reopenAt_ = std::chrono::steady_clock::now() + kReopenDelay;
    }
    changed_.notify_all();
}

void Win32DirectInput::ReopenWhenDue() {
    std::unique_lock lock(mutex_);
    while (!ending_) {
        if (!reopenAt_) {
            changed_.wait(lock);
        } else if (changed_.wait_until(lock, *reopenAt_) == std::cv_status::timeout && reopenAt_ &&
                   std::chrono::steady_clock::now() >= *reopenAt_) {
            reopenAt_.reset();
            guard_.Restore();
        }
    }
}

}  // namespace vantrel
