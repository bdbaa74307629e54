// The line ends of printed readings, the Toledo checksum included.
#include "ReadingLine.h"

namespace vantrel {
namespace {

constexpr std::size_t kToledoFrameLength = 17;  // STX, three status words, 12 digits, CR

}  // namespace

bool IsToledoFrame(std::string_view line) {
    return line.size() == kToledoFrameLength && line.front() == '\x02' && line.back() == '\r';
}

unsigned char CheckByteAfterLine(std::string_view frame) {
    unsigned sum = 0;
    for (const char c : frame) sum += static_cast<unsigned char>(c);
    // With a sum of 0x1F5 the low seven bits are 0x75 and the byte is 0x0B; the outer mask turns
    // 0x80 into 0 when those bits are 0.
    return static_cast<unsigned char>((0x80 - (sum & 0x7F)) & 0x7F);
}

bool BelongsToFrame(std::uint8_t next) {
    return next != 0x02;
}

std::size_t ReadingLineLength(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n') return i + 1;
        if (bytes[i] != '\r') continue;
        // The view runs from the first byte through this CR, so only a frame that begins the run
        // counts. A frame followed by a byte other than STX has length 18, else 17.
        const std::string_view line(reinterpret_cast<const char*>(bytes), i + 1);
        if (IsToledoFrame(line))
            return i + 1 < count && BelongsToFrame(bytes[i + 1]) ? i + 2 : i + 1;
        return (i + 1 < count && bytes[i + 1] == '\n') ? i + 2 : i + 1;
    }
    return count;
}

}  // namespace vantrel
