// Lets the receiving port revoke, per reader thread, the right to type.
//
// A reader that has not finished when its port is closed is left to end on its own; from then
// on nothing it still sends may reach the user's application.
#pragma once

#include <atomic>

namespace vantrel {

// For the lifetime of this object, keys sent on this thread are dropped once `revoked` is set.
class ScopedKeyGate {
  public:
    explicit ScopedKeyGate(const std::atomic<bool>& revoked);
    ~ScopedKeyGate();
    ScopedKeyGate(const ScopedKeyGate&) = delete;
    ScopedKeyGate& operator=(const ScopedKeyGate&) = delete;

  private:
    const std::atomic<bool>* previous_;
};

// True when the calling thread's right to type has been revoked.
bool KeysRevokedOnThisThread();

}  // namespace vantrel
