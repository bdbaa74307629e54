// The last lines the scale sent, kept for the settings window to show what each reads as.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "ScaleReading.h"

namespace vantrel {

// Fed every chunk on the reading path: it only copies bytes into buffers of a fixed size, and
// reads nothing (the window reads the lines when it shows them). One feeder; the lock is held
// only to copy a finished line in or the lines out.
class RecentLines {
  public:
    static constexpr std::size_t kKept = 20;
    // Longer than any reading line: a longer one is kept cut here, for it is text anyway.
    static constexpr std::size_t kLongest = kLongestReadingLine + 4;

    void Feed(const std::uint8_t* bytes, std::size_t count);
    // Oldest first, each with its line ends as received.
    std::vector<std::string> Lines() const;
    void Clear();

  private:
    struct Line {
        std::array<char, kLongest> bytes{};
        std::size_t length = 0;
    };

    void Finish();

    Line current_;  // the feeder's own, not under the lock
    bool currentHasText_ = false;
    mutable std::mutex lock_;
    std::array<Line, kKept> kept_{};
    std::size_t next_ = 0;   // the slot the next finished line goes to
    std::size_t count_ = 0;  // lines kept, up to kKept
};

// The one the program feeds from every port.
RecentLines& ReceivedLines();

}  // namespace vantrel
