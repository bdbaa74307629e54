// The stable-readings filter over chunks cut anywhere.
#include "StableLineFilter.h"

#include <string_view>

#include "output/LineRest.h"
#include "readings/ReadingLine.h"
#include "serial/LineEnd.h"

namespace vantrel {
namespace {

std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

void StableLineFilter::Reset() {
    skipping_ = false;
    skippingRest_ = false;
    skipped_ = 0;
    restLast_ = 0;
    lineEndRest_ = LineEndRest::None;
    held_.clear();
    awaiting_.clear();
    awaitingReading_.reset();
}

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
        lastFate_ = Judge(ParseScaleReading(AsText(held_)));
        held_.clear();
        return checksum ? 1 : 0;
    }
    const bool belongs = chunk[0] == '\n' || chunk[0] == kEtx;
    if (!belongs) return 0;
    if (lastFate_ == Fate::Typed) kept_.push_back(chunk[0]);
    if (lastFate_ == Fate::Awaiting) awaiting_.push_back(chunk[0]);
    return 1;
}

const std::vector<std::uint8_t>& StableLineFilter::Filter(const std::uint8_t* chunk,
                                                          std::size_t count) {
    kept_.clear();
    judged_.Clear();
    std::size_t at = TakeLineEndRest(chunk, count);
    if (skippingRest_) at += SkipRest(chunk + at, count - at);
    while (at < count) {
        at +=
            skipping_ ? SkipOverlongLine(chunk + at, count - at) : TakeLine(chunk + at, count - at);
    }
    return kept_;
}

// The rest of a line whose start went by unseen: never typed, for it may read as a reading it is
// not ("23.45  g" of "US,+00123.45  g"). A rest longer than any reading line is no reading's: it
// is left out to its end like any overlong line.
std::size_t StableLineFilter::SkipRest(const std::uint8_t* bytes, std::size_t count) {
    const LineRest rest = FindLineRest(bytes, count, restLast_);
    skipped_ += rest.length;
    restLast_ = rest.last;
    if (rest.ended) {
        skippingRest_ = false;
        lastFate_ = Fate::LeftOut;
        if (rest.crLast) lineEndRest_ = LineEndRest::Rest;
        restMayBeFrame_ = rest.mayBeFrame;
    } else if (skipped_ > kLongestReadingLine) {
        skippingRest_ = false;
        skipping_ = true;
    }
    return rest.length;
}

std::size_t StableLineFilter::SkipOverlongLine(const std::uint8_t* bytes, std::size_t count) {
    const std::size_t length = LineLength(bytes, count);
    if (IsLineEndByte(bytes[length - 1])) {
        skipping_ = false;
        lastFate_ = Fate::LeftOut;
        if (bytes[length - 1] == '\r' && length == count) lineEndRest_ = LineEndRest::AfterCr;
    }
    return length;
}

// A line's bytes wait in `held_` until the line ends. Returns the bytes taken.
std::size_t StableLineFilter::TakeLine(const std::uint8_t* bytes, std::size_t count) {
    std::size_t length = LineLength(bytes, count);
    bool complete = IsLineEndByte(bytes[length - 1]);
    if (held_.empty() && (bytes[0] == '\n' || bytes[0] == '\r')) {
        // A line end at a line start that ends no line starts one: SMA and NCI put an LF in
        // front of their lines, Cardinal a CR.
        length = count > 1 ? 1 + LineLength(bytes + 1, count - 1) : 1;
        complete = length > 1 && IsLineEndByte(bytes[length - 1]);
    }
    held_.insert(held_.end(), bytes, bytes + length);
    if (!complete) {
        // No printout is this long: the line is text, left out to its end. It is no status
        // line either, so a weight waiting for one is left out as if the line had ended.
        if (held_.size() > kLongestReadingLine + 3) {
            if (!awaiting_.empty()) LeaveOutAwaiting();
            NoteNotJudged(held_);
            held_.clear();
            skipping_ = true;
        }
        return length;
    }
    const bool crAtEnd = held_.back() == '\r';
    // A frame's checksum may be an LF or an ETX, taken with its CR as one line end.
    const bool checkInEnd = !crAtEnd && IsToledoFrame(AsText(held_).substr(0, held_.size() - 1));
    const bool frame = checkInEnd || (crAtEnd && IsToledoFrame(AsText(held_)));
    if (crAtEnd && frame && length == count) {
        // Only the next byte tells whether the frame has a checksum, and whether it is right:
        // the frame waits for it, so a frame whose digits changed on the way is never typed.
        lineEndRest_ = LineEndRest::CheckByte;
        return length;
    }
    if (crAtEnd && frame && BelongsToFrame(bytes[length])) held_.push_back(bytes[length++]);
    // Read once: an SMA line reads the same with the LF after its CR as without it.
    const std::optional<ScaleReading> reading = ParseScaleReading(AsText(held_));
    const bool sma = !frame && reading && reading->family == ReadingFamily::Sma;
    if (sma && held_.size() >= 2 && held_.back() == '\n' && held_[held_.size() - 2] == '\r') {
        // An SMA line ends at its CR; the LF after it starts the next line.
        held_.pop_back();
        --length;
    }
    lastFate_ = Judge(reading);
    held_.clear();
    if (crAtEnd && !frame && !sma && length == count) lineEndRest_ = LineEndRest::AfterCr;
    return length;
}

// A frame is judged with its checksum, which it waited for when the chunk ended at its CR: so its
// fate is the same wherever the chunks were cut, and a wrong checksum leaves it out.
StableLineFilter::Fate StableLineFilter::Judge(const std::optional<ScaleReading>& reading) {
    const std::string_view line = AsText(held_);
    if (!awaiting_.empty()) {
        if (const auto status = StatusLineAfterWeight(line)) {
            JudgeAfterWeight(*status);
            // A status line of motion or range is a reading of its own, without a weight.
            if (reading) judged_.Add(line, reading);
            return Fate::LeftOut;
        }
        LeaveOutAwaiting();
    }
    // A blank line has nothing to judge; typed, it would press keys for moving frames too.
    if (!reading && IsBlankLine(line)) return Fate::LeftOut;
    if (reading && AwaitsStatusLine(*reading)) {
        awaiting_ = held_;
        awaitingReading_ = reading;
        return Fate::Awaiting;
    }
    judged_.Add(line, reading);
    if (reading && reading->IsStable()) {
        Type(held_);
        return Fate::Typed;
    }
    if (!reading) NoteNotJudged(held_);
    return Fate::LeftOut;
}

// The status line itself is never typed: it carries no weight.
void StableLineFilter::JudgeAfterWeight(ReadingStatus status) {
    awaitingReading_->status = status;
    judged_.Add(AsText(awaiting_), awaitingReading_);
    if (status == ReadingStatus::Stable) Type(awaiting_);
    awaiting_.clear();
    awaitingReading_.reset();
}

void StableLineFilter::LeaveOutAwaiting() {
    judged_.Add(AsText(awaiting_), awaitingReading_);
    NoteNotJudged(awaiting_);
    awaiting_.clear();
    awaitingReading_.reset();
}

void StableLineFilter::NoteNotJudged(const std::vector<std::uint8_t>& line) {
    if (told_) return;
    told_ = true;
    notJudged_.assign(line.begin(), line.end());
}

std::string StableLineFilter::TakeLineNotJudged() {
    std::string line;
    line.swap(notJudged_);
    return line;
}

void StableLineFilter::Type(const std::vector<std::uint8_t>& bytes) {
    kept_.insert(kept_.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> StableLineFilter::TakeHeld() {
    std::vector<std::uint8_t> held = awaiting_;
    held.insert(held.end(), held_.begin(), held_.end());
    Reset();
    return held;
}

}  // namespace vantrel
