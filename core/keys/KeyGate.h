// Lets the receiving port revoke, per reader thread, the right to type.
//
// A reader that has not finished when its port is closed is left to end on its own; from then
// on nothing it still sends may reach the user's application.
#pragma once

#include <atomic>

namespace vantrel {

namespace detail {
// The gate of the calling thread; null on threads that no reader runs on.
inline thread_local const std::atomic<bool>* t_keyGate = nullptr;
}  // namespace detail

// For the lifetime of this object, keys sent on this thread are dropped once `revoked` is set.
class ScopedKeyGate {
  public:
    explicit ScopedKeyGate(const std::atomic<bool>& revoked) : previous_(detail::t_keyGate) {
        detail::t_keyGate = &revoked;
    }
    ~ScopedKeyGate() { detail::t_keyGate = previous_; }
    ScopedKeyGate(const ScopedKeyGate&) = delete;
    ScopedKeyGate& operator=(const ScopedKeyGate&) = delete;

  private:
    const std::atomic<bool>* previous_;
};

// True when the calling thread's right to type has been revoked. Checked before every key event.
inline bool KeysRevokedOnThisThread() {
    const std::atomic<bool>* gate = detail::t_keyGate;
    return gate != nullptr && gate->load(std::memory_order_acquire);
}

}  // namespace vantrel
