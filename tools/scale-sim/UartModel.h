// What a receiving UART makes of frames sent at another rate or framing: the simulator's model
// of a real serial line, in both directions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serial/LineSettings.h"

namespace vantrel::scalesim {

// One end of a line: its rate and framing.
struct LineEnd {
    std::uint32_t baudRate = 9600;
    LineSettings line;
};

// "2400,7E1" (the framing may be left out: "2400" is 8N1); false for anything else.
bool ParseLineEnd(const std::string& text, LineEnd& end);

// The line's level for each bit time of the sender, 1 idle / stop, 0 start: every byte as a
// start bit, its data bits (least significant first), the parity bit if any and the stop bits,
// frames back to back.
std::vector<std::uint8_t> Serialise(const std::string& bytes, const LineSettings& line);

// The parity bit a sender adds to `data` (its data bits only).
int ParityBit(Parity parity, std::uint8_t data);

struct ReceivedFrame {
    std::uint8_t data = 0;  // the receiver's data bits
    bool parityError = false;
    bool framingError = false;  // the first stop bit read 0
    bool isBreak = false;       // every bit, stop bit included, read 0
    friend bool operator==(const ReceivedFrame&, const ReceivedFrame&) = default;
};

// The frames a receiver finds in `levels` sent at `senderBaud` (the line idle before and after).
// The receiver waits for a falling edge, samples the start bit in its middle (a 1 there is no
// start: it waits for the next edge), then every following bit in its middle at its own rate,
// checks parity and only the first stop bit, and waits for the next falling edge after that
// stop bit's sample. Time is counted exactly in integers, so the result depends on nothing else.
std::vector<ReceivedFrame> Receive(const std::vector<std::uint8_t>& levels,
                                   std::uint32_t senderBaud, const LineEnd& receiver);

// How the receiving terminal hands on a frame with an error, as Linux does.
struct ErrorRules {
    bool checksParity = false;   // INPCK: parity errors are seen at all
    bool ignoresErrors = false;  // IGNPAR: a frame with an error is dropped
    bool zeroForErrors = false;  // INPCK without PARMRK: it reads as 0x00
    bool ignoresBreak = false;   // IGNBRK
};

// The bytes the terminal delivers for `frames` under `rules`. A mark (PARMRK) cannot pass a
// pseudo-terminal, which doubles 0xFF itself: such a frame is delivered as its data bits.
std::string Deliver(const std::vector<ReceivedFrame>& frames, const ErrorRules& rules);

// What a scale's receiver takes from a request: frames with any error are dropped.
std::string AcceptWithoutErrors(const std::vector<ReceivedFrame>& frames);

// The seconds the frames of `byteCount` bytes take on the line.
double LineSeconds(std::size_t byteCount, const LineEnd& end);

}  // namespace vantrel::scalesim
