// The way of a reading from its two entries to the keys: chunks of bytes (serial, TCP) and whole
// readings (HID), each typed as the scale sent it or in the template's form, and logged.
#pragma once

#include <cstdint>

#include "AsSentTyper.h"
#include "KeyCounter.h"
#include "KeySink.h"
#include "KeystrokeOwner.h"
#include "LinesLeftOutNotice.h"
#include "TemplateTyper.h"
#include "TextTyper.h"
#include "Translator.h"
#include "readings/ScaleReading.h"

namespace vantrel {

// Chooses the way of typing for each chunk, by the user's choice at that moment, and hands the
// line under way from one way to the other when the choice changes.
class ReadingTyper {
  public:
    explicit ReadingTyper(KeySink& keys)
        : counter_(keys),
          translator_(counter_),
          textTyper_(counter_),
          asSent_(counter_, translator_, notice_),
          template_(textTyper_, translator_, notice_) {}

    // The entry of bytes. Types one chunk for `owner` under its choices. As the scale sent it,
    // the key after the reading is pressed once, only when the chunk typed at least one key;
    // Enter is not pressed again when the chunk's last key already was Enter, nor by a line's
    // CR that comes in the chunk after the one whose reading got its Enter.
    void TypeChunk(const KeystrokeOwner& owner, const std::uint8_t* bytes, std::uint32_t count);

    // The entry of readings: a reading the scale gave whole, not as a line (a HID scale's
    // report), under the same choices as a parsed line: "stable readings only", the template and
    // its decimal mark, the key after the reading, the log. Typed as the scale sends it, it is
    // its value and unit as a printout shows them ("2.5 oz", "-10 g") and no line end: the key
    // after it is the user's.
    void TypeReading(const KeystrokeOwner& owner, const ScaleReading& reading);

    // Forgets a line in progress: the next chunk comes from a port opened anew and starts a line.
    void StartAtLineStart() {
        counter_.dropLeadingEnter = false;
        asSent_.StartAtLineStart();
        template_.StartAtLineStart();
    }
    // The same for a port opened while the scale was printing: what comes before the next
    // chunk's first line end is never taken as a reading (as the scale sends it, without the
    // stable-readings filter, it is typed like every byte).
    void StartAtPortOpen() {
        counter_.dropLeadingEnter = false;
        asSent_.StartInLine();
        template_.StartInLine();
    }

    const Translator& translator() const { return translator_; }
    const KeyCounter& keyCounter() const { return counter_; }

  private:
    // The other way goes on where the last one left the line: a line it had begun is no
    // reading here.
    void StartReadings();
    void StartAsSent();

    KeyCounter counter_;
    Translator translator_;
    TextTyper textTyper_;
    LinesLeftOutNotice notice_;
    AsSentTyper asSent_;
    TemplateTyper template_;
    TypeWhat way_ = TypeWhat::AsSent;  // the way the last chunk was typed
};

}  // namespace vantrel
