// LastReadingFamily: the reader notes families, the UI thread reads them without a lock.
#include "LastReadingFamily.h"

namespace vantrel {

void LastReadingFamily::OnReading(const ScaleReading& reading) {
    family_.store(static_cast<int>(reading.family), std::memory_order_release);
}

void LastReadingFamily::Set(ReadingFamily family) {
    family_.store(static_cast<int>(family), std::memory_order_release);
}

void LastReadingFamily::Forget() {
    family_.store(kUnknown, std::memory_order_release);
}

std::optional<ReadingFamily> LastReadingFamily::Get() const {
    const int family = family_.load(std::memory_order_acquire);
    if (family == kUnknown) return std::nullopt;
    return static_cast<ReadingFamily>(family);
}

}  // namespace vantrel
