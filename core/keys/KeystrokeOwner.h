// What the translator reads of the window that owns the receiving port, and nothing more.
#pragma once

#include <atomic>
#include <cstdint>

#include "KeySink.h"
#include "output/ReadingOutput.h"
#include "readings/ReadingWatcher.h"

namespace vantrel {

// Receive modes of RDataMode: values <= 0 act as Normal, >= 2 as OnlyNumber.
enum ReceiveMode : std::int32_t { NormalMode = 0, OnlyWeight = 1, OnlyNumber = 2 };

// Values of keyAfterReading, as the profile stores them.
enum KeyAfterReading : std::int32_t { KeyAfterNothing = 0, KeyAfterEnter = 1, KeyAfterTab = 2 };

// Values of typingMethod, as the profile stores them: characters in the target's keyboard
// layout, each as a Unicode character, or as the keys of a US layout.
enum TypingMethod : std::int32_t { TypeByLayout = 0, TypeAsUnicode = 1, TypeUsKeys = 2 };

// Written on the UI thread, read on the reader thread without a lock.
struct KeystrokeOwner {
    std::atomic<WindowId> window{0};        // the owner's own top-level window
    std::atomic<std::int32_t> portOpen{0};  // nonzero: a port is open and typing is wanted
    std::atomic<std::int32_t> RDataMode{NormalMode};
    std::atomic<bool> stableOnly{false};  // drop the lines a known format marks as moving
    std::atomic<std::int32_t> keyAfterReading{KeyAfterNothing};
    // Milliseconds between two typed keys; 0 types as fast as the platform takes keys.
    std::atomic<std::int32_t> keyDelay{0};
    std::atomic<std::int32_t> typingMethod{TypeByLayout};
    // What is typed of a line (as sent or the reading's template), the log, the port's name.
    SharedReadingOutput readingOutput;
    // Told of every reading on the way (the family tracker); null: nobody.
    std::atomic<ReadingWatcher*> readingWatcher{nullptr};
};

}  // namespace vantrel
