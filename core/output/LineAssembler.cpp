// LineAssembler: line ends as the reading parser knows them, the Toledo checksum included.
#include "LineAssembler.h"

#include <string_view>

#include "LineRest.h"
#include "readings/ReadingLine.h"

namespace vantrel {

const std::vector<std::string>& LineAssembler::Take(const std::uint8_t* chunk, std::size_t count) {
    lines_.clear();
    keepLines_ = true;
    Scan(chunk, count);
    return lines_;
}

void LineAssembler::Follow(const std::uint8_t* chunk, std::size_t count) {
    lines_.clear();
    keepLines_ = false;
    Scan(chunk, count);
}

void LineAssembler::Scan(const std::uint8_t* chunk, std::size_t count) {
    if (count == 0) return;
    std::size_t i = TakeLineEndRest(chunk, count);
    if (skipping_) i += SkipRest(chunk + i, count - i);
    while (i < count) {
        const std::size_t length = ReadingLineLength(chunk + i, count - i);
        if (!keepLines_ && held_.empty() && i + length < count) {
            // A whole line with more bytes after it leaves nothing to follow.
            i += length;
            continue;
        }
        const std::string_view piece(reinterpret_cast<const char*>(chunk + i), length);
        held_.append(piece);
        i += length;
        // An ETX ends a frame as CR and LF end a line.
        const bool ended =
            piece.find_first_of(std::string_view("\r\n\x03", 3)) != std::string_view::npos;
        if (!ended && held_.size() < kLongestLine) break;
        if (IsToledoFrame(held_)) {
            // Only the next byte tells whether the frame has a checksum, and whether it is
            // right: the frame waits for it.
            if (i == count) {
                afterCr_ = AfterCr::Checksum;
                break;
            }
            // The frame's start came in an earlier chunk, out of ReadingLineLength's sight.
            if (BelongsToFrame(chunk[i])) held_.push_back(static_cast<char>(chunk[i++]));
        } else if (i == count && held_.back() == '\r') {
            afterCr_ = AfterCr::Lf;
        }
        EndLine();
    }
}

void LineAssembler::EndLine() {
    // Without the lines wanted, the held text keeps its buffer for the next line.
    if (keepLines_) lines_.push_back(std::move(held_));
    held_.clear();
}

// The first byte of a chunk after one that ended with a CR: the LF of its CR LF (the line went
// out already), the checksum of the frame held for it, or what still ends a rest left out.
std::size_t LineAssembler::TakeLineEndRest(const std::uint8_t* chunk, std::size_t count) {
    const AfterCr afterCr = afterCr_;
    afterCr_ = AfterCr::No;
    switch (afterCr) {
        case AfterCr::No:
            return 0;
        case AfterCr::Lf:
            // The POS protocol ends its CR with an ETX.
            return chunk[0] == '\n' || chunk[0] == kEtx ? 1 : 0;
        case AfterCr::Rest:
            return ContinuesLineRest(chunk, count, restMayBeFrame_) ? 1 : 0;
        case AfterCr::Checksum:
            break;
    }
    const bool checksum = BelongsToFrame(chunk[0]);
    if (checksum) held_.push_back(static_cast<char>(chunk[0]));
    EndLine();
    return checksum ? 1 : 0;
}

// Leaves out the rest of a line whose start went by unseen; returns the bytes taken. A rest
// longer than any line ends the leaving out: what follows is no reading's rest.
std::size_t LineAssembler::SkipRest(const std::uint8_t* bytes, std::size_t count) {
    const LineRest rest = FindLineRest(bytes, count, restLast_);
    skipped_ += rest.length;
    restLast_ = rest.last;
    if (skipped_ < kLongestLine) rest_.append(reinterpret_cast<const char*>(bytes), rest.length);
    if (rest.ended || skipped_ >= kLongestLine) {
        skipping_ = false;
        // A rest longer than any line is text.
        restEnded_ = skipped_ < kLongestLine;
        if (!restEnded_) rest_.clear();
    }
    if (rest.crLast) {
        afterCr_ = AfterCr::Rest;
        restMayBeFrame_ = rest.mayBeFrame;
    }
    return rest.length;
}

bool LineAssembler::TakeEndedRest(std::string& rest) {
    if (!restEnded_) return false;
    restEnded_ = false;
    rest.swap(rest_);
    rest_.clear();
    return true;
}

std::string LineAssembler::TakeHeld() {
    std::string held = std::move(held_);
    Reset();
    return held;
}

void LineAssembler::Reset() {
    held_.clear();
    afterCr_ = AfterCr::No;
    skipping_ = false;
    skipped_ = 0;
    restLast_ = 0;
    rest_.clear();
    restEnded_ = false;
}

void LineAssembler::StartInLine() {
    Reset();
    skipping_ = true;
}

void LineAssembler::StartWith(std::string_view start) {
    Reset();
    held_.assign(start);
    // A frame held for the byte after its CR goes on waiting for it.
    if (IsToledoFrame(held_)) afterCr_ = AfterCr::Checksum;
}

void LineAssembler::TakeOver(LineAssembler& other) {
    Reset();
    if (other.afterCr_ == AfterCr::Checksum) {
        // The frame went out whole but for its checksum.
        afterCr_ = AfterCr::Rest;
        restMayBeFrame_ = true;
    } else if (other.skipping_ || !other.held_.empty()) {
        skipping_ = true;
        skipped_ = other.skipped_ + other.held_.size();
        rest_ = other.rest_ + other.held_;
        restLast_ =
            other.held_.empty() ? other.restLast_ : static_cast<std::uint8_t>(other.held_.back());
    } else {
        afterCr_ = other.afterCr_;
        restMayBeFrame_ = other.restMayBeFrame_;
    }
    other.Reset();
}

}  // namespace vantrel
