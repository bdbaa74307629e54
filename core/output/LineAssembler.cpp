// LineAssembler: line ends as the reading parser knows them, the Toledo checksum included.
#include "LineAssembler.h"

#include <string_view>

#include "readings/ReadingLine.h"

namespace vantrel {

const std::vector<std::string>& LineAssembler::Take(const std::uint8_t* chunk, std::size_t count) {
    lines_.clear();
    std::size_t i = 0;
    if (checksumMayFollow_ && count != 0 && BelongsToFrame(chunk[0])) {
        // The line went out without it; the checksum only confirms a frame already read.
        i = 1;
    }
    checksumMayFollow_ = false;
    while (i < count) {
        const std::size_t length = ReadingLineLength(chunk + i, count - i);
        const std::string_view piece(reinterpret_cast<const char*>(chunk + i), length);
        held_.append(piece);
        i += length;
        const bool ended = piece.find_first_of("\r\n") != std::string_view::npos;
        if (!ended && held_.size() < kLongestLine) break;
        checksumMayFollow_ = i == count && IsToledoFrame(held_);
        lines_.push_back(std::move(held_));
        held_.clear();
    }
    return lines_;
}

std::string LineAssembler::TakeHeld() {
    std::string held = std::move(held_);
    Reset();
    return held;
}

void LineAssembler::Reset() {
    held_.clear();
    checksumMayFollow_ = false;
}

}  // namespace vantrel
