// TypingStop: a flag and a condition variable, so a pause ends without polling.
#include "TypingPause.h"

#include <thread>

#include "KeyGate.h"

namespace vantrel {
namespace {
// Kept per thread, so a stop installed by one typing thread never reaches another thread's pauses.
thread_local TypingStop* t_typingStop = nullptr;
}

void TypingStop::Request() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    requested_.notify_all();
}

bool TypingStop::Requested() const {
    std::lock_guard lock(mutex_);
    return stop_;
}

bool TypingStop::WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // The flag is tested before sleeping, so a stop requested earlier returns false at once;
    // reaching the deadline leaves it false and gives true.
    return !requested_.wait_until(lock, deadline, [this] { return stop_; });
}

ScopedTypingStop::ScopedTypingStop(TypingStop& stop) : previous_(t_typingStop) {
    t_typingStop = &stop;
}

ScopedTypingStop::~ScopedTypingStop() {
    // Putting the previous pointer back lets scopes nest, provided they end in reverse order on
    // the thread that made them.
    t_typingStop = previous_;
}

bool PauseTypingUntil(std::chrono::steady_clock::time_point deadline) {
    if (KeysRevokedOnThisThread()) return false;
    if (t_typingStop == nullptr) {
        std::this_thread::sleep_until(deadline);
    } else if (!t_typingStop->WaitUntil(deadline)) {
        return false;
    }
    // Asked again because the right may have been revoked during the wait.
    return !KeysRevokedOnThisThread();
}

}  // namespace vantrel
