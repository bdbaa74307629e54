// Which family the scale on the open connection is: that of the last reading the way read.
#pragma once

#include <atomic>
#include <optional>

#include "readings/ReadingWatcher.h"
#include "readings/ScaleReading.h"

namespace vantrel {

// Commands to the scale (zero, tare, print) are the family's own, so they wait until the family
// is known: from a reading, or from what the search found. The way of a reading tells it of each
// reading it read, so no line is read a second time for it.
class LastReadingFamily : public ReadingWatcher {
  public:
    // Reader thread: every reading names the family.
    void OnReading(const ScaleReading& reading) override;
    // UI thread: the family the search found on the port now opened.
    void Set(ReadingFamily family);
    // UI thread, as a connection opens or closes: unknown again.
    void Forget();
    // Any thread; nothing while unknown.
    std::optional<ReadingFamily> Get() const;

  private:
    static constexpr int kUnknown = -1;
    std::atomic<int> family_{kUnknown};
};

}  // namespace vantrel
