// Thread-local gate checked before every injected key event.
#include "KeyGate.h"

namespace vantrel {
namespace {
thread_local const std::atomic<bool>* t_revoked = nullptr;
}

ScopedKeyGate::ScopedKeyGate(const std::atomic<bool>& revoked) : previous_(t_revoked) {
    t_revoked = &revoked;
}

ScopedKeyGate::~ScopedKeyGate() {
    t_revoked = previous_;
}

bool KeysRevokedOnThisThread() {
    return t_revoked != nullptr && t_revoked->load(std::memory_order_acquire);
}

}  // namespace vantrel
