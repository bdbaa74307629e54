// LineRest: the bytes a port opened in the middle of a line starts with.
#include "LineRest.h"

namespace vantrel {
namespace {

constexpr std::uint8_t kStx = 0x02;

bool IsDigitOrBlank(std::uint8_t byte) {
    return byte == ' ' || (byte >= '0' && byte <= '9');
}

}  // namespace

bool ContinuesLineRest(const std::uint8_t* bytes, std::size_t count, bool mayBeFrame) {
    if (count == 0) return false;
    if (bytes[0] == '\n') return true;
    if (!mayBeFrame || bytes[0] == kStx) return false;
    // A lone byte at the chunk's end is taken for the checksum: a frame is followed by a pause
    // far more often than a pause cuts the next line after its first byte.
    return count == 1 || bytes[1] == kStx;
}

LineRest FindLineRest(const std::uint8_t* bytes, std::size_t count, std::uint8_t before) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n') return {i + 1, true, false, false, bytes[i]};
        if (bytes[i] != '\r') continue;
        const bool mayBeFrame = IsDigitOrBlank(i == 0 ? before : bytes[i - 1]);
        if (i + 1 == count) return {count, true, true, mayBeFrame, bytes[i]};
        const std::size_t length =
            ContinuesLineRest(bytes + i + 1, count - i - 1, mayBeFrame) ? i + 2 : i + 1;
        return {length, true, false, mayBeFrame, bytes[length - 1]};
    }
    return {count, false, false, false, count != 0 ? bytes[count - 1] : before};
}

}  // namespace vantrel
