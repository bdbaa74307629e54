// LineLength and the bytes a line-end cut holds back.
#include "LineEnd.h"

#include <algorithm>
#include <cstring>

#include "readings/ReadingLine.h"

namespace vantrel {

std::size_t LineLength(const std::uint8_t* bytes, std::size_t count) {
    return PlainLineLength(bytes, count);
}

std::uint32_t LineEndChunker::TakeHeld(std::uint8_t* buffer, std::uint32_t capacity) {
    const std::uint32_t n = std::min(heldCount_, capacity);
    std::memcpy(buffer, held_.data(), n);
    std::memmove(held_.data(), held_.data() + n, heldCount_ - n);
    heldCount_ -= n;
    return n;
}

std::uint32_t LineEndChunker::CutAtLineEnd(const std::uint8_t* buffer, std::uint32_t count) {
    if (!enabled_ || count == 0) return 0;
    const auto line = static_cast<std::uint32_t>(LineLength(buffer, count));
    if (!IsLineEndByte(buffer[line - 1])) return 0;
    const std::uint32_t rest = count - line;
    // The held bytes always fit: they came out of a buffer no larger than ours, after a line.
    const std::uint32_t keep = std::min<std::uint32_t>(rest, kCapacity - heldCount_);
    std::memmove(held_.data() + keep, held_.data(), heldCount_);
    std::memcpy(held_.data(), buffer + line, keep);
    heldCount_ += keep;
    return line + (rest - keep);
}

}  // namespace vantrel
