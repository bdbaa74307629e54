// Types each line's reading in the template's form ("the reading"), a weight line waiting for
// its status line where the scale sends one; a line that is no reading is typed as sent or not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "KeystrokeOwner.h"
#include "LinesLeftOutNotice.h"
#include "TextTyper.h"
#include "Translator.h"
#include "output/LineAssembler.h"
#include "readings/ScaleReading.h"

namespace vantrel {

class TemplateTyper {
  public:
    TemplateTyper(TextTyper& textTyper, Translator& translator, LinesLeftOutNotice& notice)
        : textTyper_(textTyper), translator_(translator), notice_(notice) {}

    // Types the readings of the lines `bytes` completes.
    void TypeChunk(const KeystrokeOwner& owner, const ReadingOutput& output,
                   const std::uint8_t* bytes, std::uint32_t count);
    // The reading in the template's form, and its row in the log; `line` is what it was read
    // from (a whole reading: as a printout would show it).
    void TypeReading(const KeystrokeOwner& owner, const ReadingOutput& output,
                     const ScaleReading& reading, const std::string& line);

    // A port opened anew, or the way of typing changed: no weight waits any more.
    void StartAtLineStart();
    void StartInLine();

    // Where the lines stand, for the way as sent taking over or handing back.
    LineAssembler& lines() { return lines_; }

  private:
    void TypeLine(const KeystrokeOwner& owner, const ReadingOutput& output,
                  const std::string& line);
    // A status line settles the weight line before it (NCI); true when `line` is one.
    bool SettleAwaitedWeight(const KeystrokeOwner& owner, const ReadingOutput& output,
                             const std::string& line);

    TextTyper& textTyper_;
    Translator& translator_;
    LinesLeftOutNotice& notice_;
    LineAssembler lines_;  // the lines typed as readings
    // Under "stable readings only", a weight line that waits for its status line (NCI).
    std::optional<ScaleReading> awaitingWeight_;
    std::string awaitingLine_;
};

}  // namespace vantrel
