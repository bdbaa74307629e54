// Which family the scale on the open connection is: that of the last line the parser read.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "output/LineAssembler.h"
#include "readings/ScaleReading.h"

namespace vantrel {

// Commands to the scale (zero, tare, print) are the family's own, so they wait until the family
// is known: from a reading, or from what the search found.
class LastReadingFamily {
  public:
    // Reader thread: every line of the chunk the parser reads names the family.
    void Take(const std::uint8_t* bytes, std::uint32_t count);
    // UI thread: the family the search found on the port now opened.
    void Set(ReadingFamily family);
    // UI thread, as a connection opens or closes: unknown again; the reader's next chunk
    // starts at a line start.
    void Forget();
    // Any thread; nothing while unknown.
    std::optional<ReadingFamily> Get() const;

  private:
    static constexpr int kUnknown = -1;
    std::atomic<int> family_{kUnknown};
    std::atomic<bool> restart_{false};
    LineAssembler lines_;  // reader thread only
};

}  // namespace vantrel
