// Where the rest of a line ends whose start went by unseen (before the port opened).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vantrel {

struct LineRest {
    std::size_t length = 0;  // through its line end, or all the bytes when none is in them
    bool ended = false;      // a line end is among the bytes
    bool crLast = false;     // the bytes end with its CR: the next byte may still belong to it
    // The byte before its CR is a digit or a blank, as a Toledo frame's last tare digit is:
    // a checksum may follow the CR.
    bool mayBeFrame = false;
    std::uint8_t last = 0;  // the last byte taken
};

// The rest at the start of `bytes`: through its CR, LF or CR LF, and through the checksum that
// may follow the CR of a Toledo frame. `before` is the byte of the rest ahead of `bytes`, 0 when
// none.
LineRest FindLineRest(const std::uint8_t* bytes, std::size_t count, std::uint8_t before);

// True when the first of `bytes`, after a rest's CR, still belongs to that rest: its LF, or the
// checksum of a frame (`mayBeFrame`) followed by the next frame's STX or by nothing yet.
bool ContinuesLineRest(const std::uint8_t* bytes, std::size_t count, bool mayBeFrame);

}  // namespace vantrel
