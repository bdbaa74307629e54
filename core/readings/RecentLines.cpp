// The ring of received lines: cut where the reader cuts them, copied in and out under a short
// lock.
#include "RecentLines.h"

#include <string_view>

#include "ReadingLine.h"

namespace vantrel {

void RecentLines::Feed(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (afterCr_ && EndsLastLine(bytes[i])) continue;
        const bool end = IsLineEndByte(bytes[i]);
        // Line ends at a line start open the next line: SMA and NCI begin theirs with LF.
        currentHasText_ = currentHasText_ || !end;
        if (current_.length < kLongest)
            current_.bytes[current_.length++] = static_cast<char>(bytes[i]);
        if ((end && currentHasText_) || current_.length == kLongest) Finish();
    }
}

bool RecentLines::EndsLastLine(std::uint8_t byte) {
    afterCr_ = false;
    const bool ends = afterFrame_ ? BelongsToFrame(byte) : byte == '\n' || byte == kEtx;
    if (!ends) return false;
    const std::lock_guard<std::mutex> hold(lock_);
    // Cleared meanwhile, the line is gone: the byte goes with it.
    if (count_ == 0) return true;
    Line& last = kept_[(next_ + kKept - 1) % kKept];
    if (last.length < kLongest) last.bytes[last.length++] = static_cast<char>(byte);
    return true;
}

void RecentLines::Finish() {
    const std::string_view line(current_.bytes.data(), current_.length);
    // A line is kept at its CR, not when the next byte comes: a scale that ends its lines with
    // CR alone shows each line at once.
    afterCr_ = line.back() == '\r';
    afterFrame_ = IsToledoFrame(line);
    {
        const std::lock_guard<std::mutex> hold(lock_);
        kept_[next_] = current_;
        next_ = (next_ + 1) % kKept;
        if (count_ < kKept) ++count_;
    }
    current_.length = 0;
    currentHasText_ = false;
}

std::vector<std::string> RecentLines::Lines() const {
    std::array<Line, kKept> copy;
    std::size_t next = 0, count = 0;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        copy = kept_;
        next = next_;
        count = count_;
    }
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Line& line = copy[(next + kKept - count + i) % kKept];
        lines.emplace_back(line.bytes.data(), line.length);
    }
    return lines;
}

void RecentLines::Clear() {
    const std::lock_guard<std::mutex> hold(lock_);
    next_ = 0;
    count_ = 0;
}

RecentLines& ReceivedLines() {
    static RecentLines lines;
    return lines;
}

}  // namespace vantrel
