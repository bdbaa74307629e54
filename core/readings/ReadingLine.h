// Where one printed line ends in a run of bytes: its CR, LF, ETX, CR LF or CR ETX, and after
// the CR of a Toledo frame the checksum byte that belongs to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantrel {

// STX, three status words, six weight and six tare digits, CR.
constexpr std::size_t kToledoFrameLength = 17;

// A Toledo continuous frame from its STX to its CR, without the checksum.
bool IsToledoFrame(std::string_view lineThroughCr);

// The checksum that follows a Toledo frame: the 7-bit two's complement of the sum of its bytes.
unsigned char CheckByteAfterLine(std::string_view frame);

// True when `next`, the byte after the CR of `frame`, is its checksum rather than the start of
// the next frame: any byte but STX, which is what a frame sent without checksum is followed by.
// A wrong checksum is taken too; the reading of the line then says so.
bool BelongsToFrame(std::uint8_t next);

// ETX ends a frame as CR and LF end a line; after a CR it is part of that line end.
constexpr std::uint8_t kEtx = 0x03;

bool IsLineEndByte(std::uint8_t byte);
// Only blanks and line ends: nothing to judge, and nothing to type for a filter of readings.
bool IsBlankLine(std::string_view line);

// The length of the line at the start of `bytes`, through its CR, LF, ETX, CR LF or CR ETX;
// `count` when no line end is in them. A CR at the very end ends the line: what may follow it
// is not waited for.
std::size_t PlainLineLength(const std::uint8_t* bytes, std::size_t count);

// The length of the line at the start of `bytes`: as PlainLineLength, and the checksum
// after a Toledo frame's CR when it is among the bytes; `count` when no line end is in them.
std::size_t ReadingLineLength(const std::uint8_t* bytes, std::size_t count);

}  // namespace vantrel
