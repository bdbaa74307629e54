// The ring of received lines: cut where the reader cuts them, copied in and out under a short
// lock.
#include "RecentLines.h"

#include <string_view>

#include "ReadingLine.h"

namespace vantrel {

namespace {

// Whether `next`, after a line's CR, is the rest of its line end: the LF of a CR LF, the ETX of a
// CR ETX, or the checksum after a Toledo frame.
bool ClosesCr(bool toledoFrame, std::uint8_t next) {
    return toledoFrame ? BelongsToFrame(next) : next == '\n' || next == kEtx;
}

}  // namespace

void RecentLines::Feed(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (afterCr_ && EndsLastLine(bytes[i])) continue;
        const bool end = IsLineEndByte(bytes[i]);
        // Line ends at a line start open the next line: SMA and NCI begin theirs with LF.
        currentHasText_ = currentHasText_ || !end;
        Append(bytes[i]);
        if (!(end && currentHasText_) && current_.length < kLongest) continue;
        // The rest of a line end in the same chunk goes with the line before it is kept.
        const std::string_view line(current_.bytes.data(), current_.length);
        if (bytes[i] == '\r' && i + 1 < count && ClosesCr(IsToledoFrame(line), bytes[i + 1]))
            Append(bytes[++i]);
        Finish();
    }
}

void RecentLines::Append(std::uint8_t byte) {
    if (current_.length < kLongest) current_.bytes[current_.length++] = static_cast<char>(byte);
}

bool RecentLines::EndsLastLine(std::uint8_t byte) {
    afterCr_ = false;
    if (!ClosesCr(afterFrame_, byte)) return false;
    const std::lock_guard<std::mutex> hold(lock_);
    // Cleared meanwhile, the line is gone: the byte goes with it.
    if (count_ == 0) return true;
    Line& last = kept_[(next_ + kKept - 1) % kKept];
    if (last.length < kLongest) last.bytes[last.length++] = static_cast<char>(byte);
    return true;
}

void RecentLines::Finish() {
    const std::string_view line(current_.bytes.data(), current_.length);
    // A line whose CR ends a chunk is kept at once, not when the next chunk comes: a scale that
    // ends its lines with CR alone shows each line at once. The next byte may still go to it.
    afterCr_ = line.back() == '\r';
    afterFrame_ = afterCr_ && IsToledoFrame(line);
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
