// DeferredImeReopen: the guard behind one lock; a batch that starts in time cancels the reopening.
#include "DeferredImeReopen.h"

namespace vantrel {

// reopener_ is the last member, so the mutex, the condition and the fields exist before its thread
// starts.
DeferredImeReopen::DeferredImeReopen(InputMethodGuard& guard, std::chrono::milliseconds delay)
    : guard_(guard), delay_(delay), reopener_([this] { ReopenWhenDue(); }) {}

DeferredImeReopen::~DeferredImeReopen() {
    {
        // Set under the lock, or the thread could miss the notification between testing ending_
        // and waiting.
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    reopener_.join();
    // The thread is joined, so no lock is needed.
    guard_.Restore();
}

void DeferredImeReopen::RestoreAfterEarlierRun() {
    std::lock_guard lock(mutex_);
    guard_.RestoreAfterEarlierRun();
}

void DeferredImeReopen::BeforeKeys() {
    std::lock_guard lock(mutex_);
    reopenAt_.reset();
    guard_.BeforeKeys();
}

void DeferredImeReopen::AfterKeys() {
    {
        std::lock_guard lock(mutex_);
        if (!guard_.HoldsClosed()) return;
        // Each batch restarts the delay: with 500 ms, batches ending at 0 and 300 reopen at 800.
        reopenAt_ = std::chrono::steady_clock::now() + delay_;
    }
    changed_.notify_all();
}

void DeferredImeReopen::ReopenWhenDue() {
    std::unique_lock lock(mutex_);
    while (!ending_) {
        if (!reopenAt_) {
            changed_.wait(lock);
        } else if (std::chrono::steady_clock::now() >= *reopenAt_) {
            // Cleared, or the loop would find it due again and never wait.
            reopenAt_.reset();
            guard_.Restore();
        } else {
            changed_.wait_until(lock, *reopenAt_);
        }
    }
}

}  // namespace vantrel
