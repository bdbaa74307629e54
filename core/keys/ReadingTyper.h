// Types each received chunk: the stable-readings filter, the translator, the key after a reading.
#pragma once

#include <cstdint>

#include "KeySink.h"
#include "KeystrokeOwner.h"
#include "ReadingStability.h"
#include "Translator.h"

namespace vantrel {

class ReadingTyper {
  public:
    explicit ReadingTyper(KeySink& keys) : counter_(keys), translator_(counter_) {}

    // Types one chunk for `owner` under its stableOnly and keyAfterReading choices. The key after
    // the reading is pressed once, and only when the chunk typed at least one key.
    void TypeChunk(const KeystrokeOwner& owner, const std::uint8_t* bytes, std::uint32_t count);

    // Forgets a line in progress: the next chunk comes from a port opened anew.
    void StartAtLineStart() { filter_.Reset(); }

    const Translator& translator() const { return translator_; }

  private:
    // The translator and the key after the reading, for the bytes the filter let through.
    void TypeBytes(const KeystrokeOwner& owner, const std::uint8_t* bytes, std::uint32_t count);

    // Passes every call through and notes whether a key was handed on.
    class KeyCounter : public KeySink {
      public:
        explicit KeyCounter(KeySink& keys) : keys_(keys) {}
        WindowId ForegroundWindow() override { return keys_.ForegroundWindow(); }
        std::uint8_t ScanCode(std::uint8_t virtualKey) override {
            return keys_.ScanCode(virtualKey);
        }
        void SendKey(const KeyEvent& event) override {
            sent = true;
            keys_.SendKey(event);
        }
        void SendKeySequence(KeyEvent* events, std::size_t count) override {
            if (count != 0) sent = true;
            keys_.SendKeySequence(events, count);
        }
        KeySink& keys_;
        bool sent = false;
    };

    KeyCounter counter_;
    Translator translator_;
    StableLineFilter filter_;
};

}  // namespace vantrel
