// Types each received chunk: as the scale sent it (stable-readings filter, translator, the key
// after a reading) or each reading in the template's form; every reading goes to the log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "KeyCounter.h"
#include "KeySink.h"
#include "KeystrokeOwner.h"
#include "StableLineFilter.h"
#include "TextTyper.h"
#include "Translator.h"
#include "output/LineAssembler.h"
#include "readings/LineReadings.h"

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

    // Types a reading the scale gave whole, not as a line (a HID scale's report), under the same
    // choices as a parsed line: "stable readings only", the template and its decimal mark, the
    // key after the reading, the log. Typed as the scale sends it, it is its value and unit as a
    // printout shows them ("2.5 oz", "-10 g") and no line end: the key after it is the user's.
    void TypeReading(const KeystrokeOwner& owner, const ScaleReading& reading);

    // Forgets a line in progress: the next chunk comes from a port opened anew and starts a line.
    void StartAtLineStart() {
        counter_.dropLeadingEnter = false;
        filter_.Reset();
        readingLines_.Reset();
        loggedLines_.Reset();
        awaitingWeight_.reset();
    }
    // The same for a port opened while the scale was printing: what comes before the next
    // chunk's first line end is never taken as a reading (as the scale sends it, without the
    // stable-readings filter, it is typed like every byte).
    void StartAtPortOpen() {
        counter_.dropLeadingEnter = false;
        filter_.StartInLine();
        readingLines_.StartInLine();
        loggedLines_.StartInLine();
    }

    const Translator& translator() const { return translator_; }
    const KeyCounter& keyCounter() const { return counter_; }

  private:
    // The other way goes on where the last one left the line: a line it had begun is no
    // reading here.
    void StartReadings();
    void StartAsSent();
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
    // The lines of a chunk typed as sent, each read once, for the watcher and the log; none when
    // neither wants them.
    std::span<const LineReading> LinesAsSent(const KeystrokeOwner& owner, bool logging,
                                             const std::uint8_t* bytes, std::uint32_t count);
    // Rows for the readings a chunk typed as sent completes; the chunk's typed text goes on
    // the first of them.
    void LogAsSent(const KeystrokeOwner& owner, const ReadingOutput& output,
                   std::span<const LineReading> lines);

    KeyCounter counter_;
    Translator translator_;
    TextTyper textTyper_;
    StableLineFilter filter_;
    LineAssembler readingLines_;       // the lines typed as readings
    LineAssembler loggedLines_;        // the lines of chunks typed as sent, for the log
    LineReadings readLines_;           // those of this chunk, each with its reading
    TypeWhat way_ = TypeWhat::AsSent;  // the way the last chunk was typed
    bool toldLinesLeftOut_ = false;
    // Under "stable readings only", a weight line that waits for its status line (NCI).
    std::optional<ScaleReading> awaitingWeight_;
    std::string awaitingLine_;
};

}  // namespace vantrel
