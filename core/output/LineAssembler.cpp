// LineAssembler: line ends as the reading parser knows them, the Toledo checksum included.
#include "LineAssembler.h"

#include <string_view>

#include "readings/ReadingLine.h"

namespace vantrel {

const std::vector<std::string>& LineAssembler::Take(const std::uint8_t* chunk, std::size_t count) {
    lines_.clear();
    if (count == 0) return lines_;
    std::size_t i = TakeLineEndRest(chunk[0]);
    while (i < count) {
        const std::size_t length = ReadingLineLength(chunk + i, count - i);
        const std::string_view piece(reinterpret_cast<const char*>(chunk + i), length);
        held_.append(piece);
        i += length;
        const bool ended = piece.find_first_of("\r\n") != std::string_view::npos;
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
        lines_.push_back(std::move(held_));
        held_.clear();
    }
    return lines_;
}

// The first byte of a chunk after one that ended with a CR: the LF of its CR LF (the line went
// out already) or the checksum of the frame held for it.
std::size_t LineAssembler::TakeLineEndRest(std::uint8_t first) {
    const AfterCr afterCr = afterCr_;
    afterCr_ = AfterCr::No;
    if (afterCr == AfterCr::Lf) return first == '\n' ? 1 : 0;
    if (afterCr == AfterCr::No) return 0;
    const bool checksum = BelongsToFrame(first);
    if (checksum) held_.push_back(static_cast<char>(first));
    lines_.push_back(std::move(held_));
    held_.clear();
    return checksum ? 1 : 0;
}

std::string LineAssembler::TakeHeld() {
    std::string held = std::move(held_);
    Reset();
    return held;
}

void LineAssembler::Reset() {
    held_.clear();
    afterCr_ = AfterCr::No;
}

}  // namespace vantrel
