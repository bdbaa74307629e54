// What a COM port control client sends: data with IAC doubled, and the line settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "serial/LineSettings.h"

namespace vantrel {

// Appends `bytes` to `out` with every IAC (0xFF) doubled, as Telnet carries data.
void AppendEscaped(std::vector<std::uint8_t>& out, const std::uint8_t* bytes, std::size_t count);

// The sub-negotiations that set the device server's line: baud rate, data size, parity, stop
// size, flow control, and DTR and RTS on when the line asks for them.
std::vector<std::uint8_t> ComPortSettings(std::uint32_t baudRate, const LineSettings& line);

}  // namespace vantrel
