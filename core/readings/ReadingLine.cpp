// The line ends of printed readings, the Toledo checksum included.
#include "ReadingLine.h"

namespace vantrel {
bool IsToledoFrame(std::string_view line) {
    return line.size() == kToledoFrameLength && line.front() == '\x02' && line.back() == '\r';
}

unsigned char CheckByteAfterLine(std::string_view frame) {
    unsigned sum = 0;
    for (const char c : frame) sum += static_cast<unsigned char>(c);
    // The outer mask matters when the low seven bits are zero: 0x80 becomes 0. A sum of 0x185
    // leaves 5 and gives 0x7B.
    return static_cast<unsigned char>((0x80 - (sum & 0x7F)) & 0x7F);
}

bool BelongsToFrame(std::uint8_t next) {
    return next != 0x02;
}

bool IsLineEndByte(std::uint8_t byte) {
    return byte == '\r' || byte == '\n' || byte == kEtx;
}

bool IsBlankLine(std::string_view line) {
    for (const char c : line) {
        if (c != ' ' && !IsLineEndByte(static_cast<std::uint8_t>(c))) return false;
    }
    return true;
}

std::size_t PlainLineLength(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n' || bytes[i] == kEtx) return i + 1;
        if (bytes[i] != '\r') continue;
        // "12\r\n" gives 4, but 3 while the LF has not arrived.
        return (i + 1 < count && (bytes[i + 1] == '\n' || bytes[i + 1] == kEtx)) ? i + 2 : i + 1;
    }
    return count;
}

std::size_t ReadingLineLength(const std::uint8_t* bytes, std::size_t count) {
    const std::size_t length = PlainLineLength(bytes, count);
    // Finds the CR whether it is the line's last byte or stands before an LF or ETX. With a length
    // of 0 the index wraps, so the next line tests the length before using it.
    const std::size_t cr = length >= 2 && bytes[length - 1] != '\r' ? length - 2 : length - 1;
    if (length == 0 || bytes[cr] != '\r') return length;
    const std::string_view line(reinterpret_cast<const char*>(bytes), cr + 1);
    if (!IsToledoFrame(line)) return length;
    // Counted afresh from the CR: 18 with a checksum, 17 when the bytes end there or an STX
    // follows.
    return cr + 1 < count && BelongsToFrame(bytes[cr + 1]) ? cr + 2 : cr + 1;
}

}  // namespace vantrel
