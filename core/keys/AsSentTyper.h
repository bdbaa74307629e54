// Types the bytes as the scale sent them: the stable-readings filter, the translator and its
// modes, the key after a reading; reads each line once for the watcher and the log.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "KeyCounter.h"
#include "KeystrokeOwner.h"
#include "LinesLeftOutNotice.h"
#include "StableLineFilter.h"
#include "Translator.h"
#include "output/LineAssembler.h"
#include "readings/LineReadings.h"

namespace vantrel {

class AsSentTyper {
  public:
    AsSentTyper(KeyCounter& counter, Translator& translator, LinesLeftOutNotice& notice)
        : counter_(counter), translator_(translator), notice_(notice) {}

    // Types one chunk (a line held for the template that was switched off comes in front of it).
    // The key after the reading is pressed once, only when the chunk typed at least one key.
    void TypeChunk(const KeystrokeOwner& owner, const ReadingOutput* output,
                   const std::uint8_t* bytes, std::uint32_t count);
    // Types a whole reading (a HID scale's) as a printout shows it ("2.5 oz") and the key after
    // it, and logs it; no line end of the scale's follows it to be skipped.
    void TypeWholeReading(const KeystrokeOwner& owner, const ReadingOutput* output,
                          const ScaleReading& reading, const std::string& text);

    // A port opened anew: at a line start, or in the middle of a line the scale was printing.
    void StartAtLineStart();
    void StartInLine();

    // Where the lines stand, for the template's way taking over or handing back.
    StableLineFilter& filter() { return filter_; }
    LineAssembler& lines() { return lines_; }

  private:
    // The translator and the key after the reading, for the bytes the filter let through.
    void TypeBytes(const KeystrokeOwner& owner, const std::uint8_t* bytes, std::uint32_t count);
    void PressKeyAfterReading(const KeystrokeOwner& owner);
    // The lines of a chunk typed without the filter, each read once; none when neither the
    // watcher nor the log wants them.
    std::span<const LineReading> ReadLines(const KeystrokeOwner& owner, bool logging,
                                           const std::uint8_t* bytes, std::uint32_t count);

    KeyCounter& counter_;
    Translator& translator_;
    LinesLeftOutNotice& notice_;
    StableLineFilter filter_;
    LineAssembler lines_;     // the lines of the chunks, filter or not
    LineReadings readLines_;  // those of this chunk, each with its reading
};

}  // namespace vantrel
