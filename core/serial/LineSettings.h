// The serial line's framing, flow control and modem lines, and its short text form ("7E1").
#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// Stored by number in the profile: keep the values. (No enumerator is called None: Xlib
// defines that name as a macro, and X11 code includes this header too.)
enum class Parity : std::int32_t { NoParity = 0, Even = 1, Odd = 2, Mark = 3, Space = 4 };
enum class FlowControl : std::int32_t { NoFlow = 0, RtsCts = 1, XonXoff = 2 };

inline constexpr std::int32_t kParityCount = 5;
inline constexpr std::int32_t kFlowControlCount = 3;

// The defaults are the line as the program has always set it: 8N1, no flow control, DTR and RTS
// as the driver has them.
struct LineSettings {
    std::int32_t dataBits = 8;  // 7 or 8
    Parity parity = Parity::NoParity;
    std::int32_t stopBits = 1;  // 1 or 2
    FlowControl flow = FlowControl::NoFlow;
    // Raised while the port is open: a handshake scale sends only while it sees them.
    bool raiseDtrRts = false;

    // "8N1", "7E1", "7O2": data bits, N/E/O/M/S, stop bits.
    std::string Text() const;
    // Reads Text()'s form (the parity letter in either case) into the framing of `line`, leaving
    // its flow control and modem lines; false, and `line` untouched, for anything else.
    static bool ParseFraming(const std::string& text, LineSettings& line);
    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// 'N', 'E', 'O', 'M', 'S'.
char ParityLetter(Parity parity);

// The bits of one frame on the wire: start, data, parity (if any) and stop bits.
std::int32_t FrameBits(const LineSettings& line);

}  // namespace vantrel
