// Where one printed line ends in a run of bytes: its CR, LF or CR LF, and after the CR of a
// Toledo frame the checksum byte that belongs to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantrel {

// A Toledo continuous frame from its STX to its CR, without the checksum.
bool IsToledoFrame(std::string_view lineThroughCr);

// The checksum that follows a Toledo frame: the 7-bit two's complement of the sum of its bytes.
unsigned char CheckByteAfterLine(std::string_view frame);

// True when `next`, the byte after the CR of `frame`, is its checksum rather than the start of
// the next frame: any byte but STX, which is what a frame sent without checksum is followed by.
// A wrong checksum is taken too; the reading of the line then says so.
bool BelongsToFrame(std::uint8_t next);

// The length of the line at the start of `bytes`: through its CR, LF or CR LF, and the checksum
// after a Toledo frame's CR when it is among the bytes; `count` when no line end is in them.
std::size_t ReadingLineLength(const std::uint8_t* bytes, std::size_t count);

}  // namespace vantrel
