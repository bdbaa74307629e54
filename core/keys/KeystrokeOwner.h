// What the translator reads of the window that owns the receiving port, and nothing more.
#pragma once

#include <atomic>
#include <cstdint>

#include "KeySink.h"

namespace vantrel {

// Receive modes of RDataMode: values <= 0 act as Normal, >= 2 as OnlyNumber.
enum ReceiveMode : std::int32_t { NormalMode = 0, OnlyWeight = 1, OnlyNumber = 2 };

// Written on the UI thread, read on the reader thread without a lock.
struct KeystrokeOwner {
    std::atomic<WindowId> window{0};        // the owner's own top-level window
    std::atomic<std::int32_t> portOpen{0};  // nonzero: a port is open and typing is wanted
    std::atomic<std::int32_t> RDataMode{NormalMode};
    // Milliseconds between two typed keys; 0 types as fast as the platform takes keys.
    std::atomic<std::int32_t> keyDelay{0};
};

}  // namespace vantrel
