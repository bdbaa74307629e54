// Which key (and whether Shift) types each byte on a US keyboard layout.
#pragma once

#include <array>
#include <cstdint>

namespace vantrel {

struct KeyForByte {
    std::uint8_t virtualKey = 0;  // 0: the byte types nothing
    bool shift = false;
};

// Indexed by the byte; built at compile time.
extern const std::array<KeyForByte, 256> kKeyTable;

inline KeyForByte KeyForByteValue(std::uint8_t byte) {
    return kKeyTable[byte];
}

// The key of an escape command letter ('D', 'E', 'L', 'R', 'U', either case); 0 for none.
std::uint8_t KeyForEscapeCommand(std::uint8_t letter);

}  // namespace vantrel
