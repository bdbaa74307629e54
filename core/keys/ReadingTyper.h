// Types each received chunk: as the scale sent it (stable-readings filter, translator, the key
// after a reading) or each reading in the template's form; every reading goes to the log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "KeySink.h"
#include "KeystrokeOwner.h"
#include "StableLineFilter.h"
#include "TextTyper.h"
#include "Translator.h"
#include "output/LineAssembler.h"

namespace vantrel {

class ReadingTyper {
  public:
    explicit ReadingTyper(KeySink& keys)
        : counter_(keys), translator_(counter_), textTyper_(counter_) {}

    // Types one chunk for `owner` under its choices. As the scale sent it, the key after the
    // reading is pressed once, only when the chunk typed at least one key; Enter is not pressed
    // again when the chunk's last key already was Enter, nor by a line's CR that comes in the
    // chunk after the one whose reading got its Enter.
    void TypeChunk(const KeystrokeOwner& owner, const std::uint8_t* bytes, std::uint32_t count);

    // Forgets a line in progress: the next chunk comes from a port opened anew.
    void StartAtLineStart() {
        counter_.dropLeadingEnter = false;
        filter_.Reset();
        readingLines_.Reset();
        loggedLines_.Reset();
        awaitingWeight_.reset();
    }

    const Translator& translator() const { return translator_; }

  private:
    void TypeAsSent(const KeystrokeOwner& owner, const ReadingOutput* output,
                    const std::uint8_t* bytes, std::uint32_t count);
    // The translator and the key after the reading, for the bytes the filter let through.
    void TypeBytes(const KeystrokeOwner& owner, const std::uint8_t* bytes, std::uint32_t count);
    void PressKeyAfterReading(const KeystrokeOwner& owner);
    void TypeReadings(const KeystrokeOwner& owner, const ReadingOutput& output,
                      const std::uint8_t* bytes, std::uint32_t count);
    void TypeLine(const KeystrokeOwner& owner, const ReadingOutput& output,
                  const std::string& line);
    // The reading in the template's form, and its row in the log.
    void RenderReading(const KeystrokeOwner& owner, const ReadingOutput& output,
                       const ScaleReading& reading, const std::string& line);
    // Tells the user once that "stable readings only" leaves out lines it cannot judge, with
    // `line`, the first of them.
    void TellLinesLeftOut(const ReadingOutput* output, const std::string& line);
    // Rows for the readings a chunk typed as sent completes; the chunk's typed text goes on
    // the first of them.
    void LogAsSent(const KeystrokeOwner& owner, const ReadingOutput& output,
                   const std::uint8_t* bytes, std::uint32_t count);

    // Passes every call through and notes what was handed on.
    class KeyCounter : public KeySink {
      public:
        explicit KeyCounter(KeySink& keys) : keys_(keys) {}
        WindowId ForegroundWindow() override { return keys_.ForegroundWindow(); }
        std::uint8_t ScanCode(std::uint8_t virtualKey) override {
            return keys_.ScanCode(virtualKey);
        }
        void SendKey(const KeyEvent& event) override {
            Note(event);
            keys_.SendKey(event);
        }
        void SendKeySequence(KeyEvent* events, std::size_t count) override {
            if (dropLeadingEnter && count >= 2 && IsEnter(events[0]) && IsEnter(events[1])) {
                events += 2;
                count -= 2;
            }
            if (count != 0) dropLeadingEnter = false;
            for (std::size_t i = 0; i < count; ++i) Note(events[i]);
            if (count != 0) keys_.SendKeySequence(events, count);
        }
        // Starts a new count; `keepText` says whether the typed text is wanted (for the log).
        void Start(bool keepText) {
            sent = false;
            lastKey = 0;
            keepText_ = keepText;
            typed.clear();
        }

        KeySink& keys_;
        // The last chunk ended with the Enter pressed after its reading: the CR that ends the
        // same line in this chunk presses no second one.
        bool dropLeadingEnter = false;
        bool sent = false;
        std::uint8_t lastKey = 0;  // the last key pressed, Shift aside
        std::string typed;         // what the keys typed, Tab and Enter as "{tab}", "{enter}"

      private:
        static bool IsEnter(const KeyEvent& e) {
            return e.virtualKey == Vk::Return && e.character == 0;
        }
        void Note(const KeyEvent& event);
        bool keepText_ = false;
    };

    KeyCounter counter_;
    Translator translator_;
    TextTyper textTyper_;
    StableLineFilter filter_;
    LineAssembler readingLines_;  // the lines typed as readings
    LineAssembler loggedLines_;   // the lines of chunks typed as sent, for the log
    bool toldLinesLeftOut_ = false;
    // Under "stable readings only", a weight line that waits for its status line (NCI).
    std::optional<ScaleReading> awaitingWeight_;
    std::string awaitingLine_;
};

}  // namespace vantrel
