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
    // Oldest first, each whole as the reader takes it: with its line end and a Toledo frame's
    // checksum.
    std::vector<std::string> Lines() const;
    void Clear();

  private:
    struct Line {
        std::array<char, kLongest> bytes{};
        std::size_t length = 0;
    };

    void Finish();
    void Append(std::uint8_t byte);
    // The byte after a CR: true when it ends the line kept last (the LF of a CR LF, the ETX of
    // a CR ETX, a Toledo frame's checksum) and went to it.
    bool EndsLastLine(std::uint8_t byte);

    Line current_;  // the feeder's own, not under the lock
    bool currentHasText_ = false;
    // The line kept last ended with a CR, after a Toledo frame when `afterFrame_`: the next
    // byte may still belong to it. The feeder's own.
    bool afterCr_ = false;
    bool afterFrame_ = false;
    mutable std::mutex lock_;
    std::array<Line, kKept> kept_{};
    std::size_t next_ = 0;   // the slot the next finished line goes to
    std::size_t count_ = 0;  // lines kept, up to kKept
};

// The one the program feeds from every port.
RecentLines& ReceivedLines();

}  // namespace vantrel
