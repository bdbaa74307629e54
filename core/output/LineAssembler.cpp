// LineAssembler: line ends as the reading parser knows them, the Toledo checksum included.
#include "LineAssembler.h"

#include <string_view>

#include "readings/ReadingLine.h"

namespace vantrel {

const std::vector<std::string>& LineAssembler::Take(const std::uint8_t* chunk, std::size_t count) {
    lines_.clear();
    std::size_t i = 0;
    // The line went out without it: the byte only completes a line already read.
    if (count != 0 && ((afterCr_ == AfterCr::Checksum && BelongsToFrame(chunk[0])) ||
                       (afterCr_ == AfterCr::Lf && (chunk[0] == '\n' || chunk[0] == kEtx)))) {
        i = 1;
    }
    afterCr_ = AfterCr::No;
    while (i < count) {
        const std::size_t length = ReadingLineLength(chunk + i, count - i);
        const std::string_view piece(reinterpret_cast<const char*>(chunk + i), length);
        held_.append(piece);
        i += length;
        // An ETX ends a frame as CR and LF end a line.
        const bool ended =
            piece.find_first_of(std::string_view("\r\n\x03", 3)) != std::string_view::npos;
        if (!ended && held_.size() < kLongestLine) break;
        if (i == count && held_.back() == '\r')
            afterCr_ = IsToledoFrame(held_) ? AfterCr::Checksum : AfterCr::Lf;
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
    afterCr_ = AfterCr::No;
}

}  // namespace vantrel
