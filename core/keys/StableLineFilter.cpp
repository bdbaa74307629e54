// The stable-readings filter over chunks cut anywhere.
#include "StableLineFilter.h"

#include <string_view>

#include "output/LineRest.h"
#include "readings/ReadingLine.h"
#include "readings/ScaleReading.h"
#include "serial/LineEnd.h"

namespace vantrel {
namespace {

bool IsLineEnd(std::uint8_t byte) {
    return byte == '\r' || byte == '\n';
}

std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

// The first byte of a chunk may end the line the last chunk ended; it then shares its fate.
std::size_t StableLineFilter::TakeLineEndRest(const std::uint8_t* chunk, std::size_t count) {
    if (count == 0) return 0;
    const LineEndRest rest = lineEndRest_;
    lineEndRest_ = LineEndRest::None;
    if (rest == LineEndRest::None) return 0;
    if (rest == LineEndRest::Rest) return ContinuesLineRest(chunk, count, restMayBeFrame_) ? 1 : 0;
    if (rest == LineEndRest::CheckByte) {
        // The frame held for its checksum is judged with it, or alone when the next frame starts.
        const bool checksum = BelongsToFrame(chunk[0]);
        if (checksum) held_.push_back(chunk[0]);
        SettleHeldLine(ParseScaleReading(AsText(held_)));
        return checksum ? 1 : 0;
    }
    if (chunk[0] != '\n') return 0;
    if (lineTyped_) kept_.push_back(chunk[0]);
    return 1;
}

const std::vector<std::uint8_t>& StableLineFilter::Filter(const std::uint8_t* chunk,
                                                          std::size_t count) {
    kept_.clear();
    std::size_t at = TakeLineEndRest(chunk, count);
    if (skippingRest_) at += SkipRest(chunk + at, count - at);
    while (at < count) {
        at += keepingLine_ ? PassLine(chunk + at, count - at) : HoldLine(chunk + at, count - at);
    }
    return kept_;
}

// The rest of a line whose start went by unseen: never typed, for it may read as a reading it is
// not ("23.45  g" of "US,+00123.45  g"). A rest longer than any reading line is no reading's: the
// line is typed from there on.
std::size_t StableLineFilter::SkipRest(const std::uint8_t* bytes, std::size_t count) {
    const LineRest rest = FindLineRest(bytes, count, restLast_);
    skipped_ += rest.length;
    restLast_ = rest.last;
    if (rest.ended) {
        skippingRest_ = false;
        lineTyped_ = false;
        if (rest.crLast) lineEndRest_ = LineEndRest::Rest;
        restMayBeFrame_ = rest.mayBeFrame;
    } else if (skipped_ > kLongestReadingLine) {
        skippingRest_ = false;
        keepingLine_ = true;
    }
    return rest.length;
}

// The rest of a line already let through.
std::size_t StableLineFilter::PassLine(const std::uint8_t* bytes, std::size_t count) {
    const std::size_t length = LineLength(bytes, count);
    kept_.insert(kept_.end(), bytes, bytes + length);
    lineTyped_ = true;
    const std::uint8_t last = bytes[length - 1];
    if (IsLineEnd(last)) keepingLine_ = false;
    if (last == '\r' && length == count) lineEndRest_ = LineEndRest::LineFeed;
    return length;
}

// A line's bytes wait in `held_` until the line ends or its start can no longer become a
// reading that is not stable. Returns the bytes taken.
std::size_t StableLineFilter::HoldLine(const std::uint8_t* bytes, std::size_t count) {
    std::size_t length = LineLength(bytes, count);
    bool complete = IsLineEnd(bytes[length - 1]);
    if (held_.empty() && bytes[0] == '\n') {
        // An LF at a line start that ends no line starts one: SMA puts it in front of its lines.
        length = count > 1 ? 1 + LineLength(bytes + 1, count - 1) : 1;
        complete = length > 1 && IsLineEnd(bytes[length - 1]);
    }
    held_.insert(held_.end(), bytes, bytes + length);
    if (!complete) {
        if (held_.size() > kLongestReadingLine || !MayBecomeUnstableReading(AsText(held_))) {
            TypeHeld();
            keepingLine_ = true;
        }
        return length;
    }
    const bool crAtEnd = held_.back() == '\r';
    // A frame's checksum may be an LF, taken with its CR as one line end.
    const bool lfChecksum = !crAtEnd && IsToledoFrame(AsText(held_).substr(0, held_.size() - 1));
    const bool frame = lfChecksum || (crAtEnd && IsToledoFrame(AsText(held_)));
    if (crAtEnd && frame && length == count) {
        // Only the next byte tells whether the frame has a checksum, and whether it is right:
        // the frame waits for it, so a frame whose digits changed on the way is never typed.
        lineEndRest_ = LineEndRest::CheckByte;
        return length;
    }
    if (crAtEnd && frame && BelongsToFrame(bytes[length])) held_.push_back(bytes[length++]);
    const auto reading = ParseScaleReading(AsText(held_));
    const bool sma = reading && reading->family == ReadingFamily::Sma;
    if (sma && held_.back() == '\n') {
        // An SMA line ends at its CR; the LF after it starts the next line.
        held_.pop_back();
        --length;
    }
    SettleHeldLine(reading);
    if (crAtEnd && !frame && !sma && length == count) lineEndRest_ = LineEndRest::LineFeed;
    return length;
}

void StableLineFilter::SettleHeldLine(const std::optional<ScaleReading>& reading) {
    lineTyped_ = !reading || reading->IsStable();
    if (lineTyped_) TypeHeld();
    held_.clear();
}

void StableLineFilter::TypeHeld() {
    kept_.insert(kept_.end(), held_.begin(), held_.end());
    held_.clear();
}

std::vector<std::uint8_t> StableLineFilter::TakeHeld() {
    std::vector<std::uint8_t> held;
    held.swap(held_);
    held_.reserve(held.capacity());
    Reset();
    return held;
}

}  // namespace vantrel
