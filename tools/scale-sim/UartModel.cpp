// The line model: exact integer time, one sender bit = 2 * receiver rate units, one receiver bit
// = 2 * sender rate units, so a receiver's mid-bit sample lands on a whole unit.
#include "UartModel.h"

#include <bit>
#include <cstdlib>

namespace vantrel::scalesim {
namespace {

// The levels and their timing in units of 1 / (2 * senderBaud * receiverBaud) seconds.
class TimedLevels {
  public:
    // Example: from 2400 to 9600 baud a sender bit is 19200 units and a receiver bit 4800, so the
    // receiver samples four times within each bit sent.
    TimedLevels(const std::vector<std::uint8_t>& levels, std::uint32_t senderBaud,
                std::uint32_t receiverBaud)
        : levels_(levels), senderBit_(2ull * receiverBaud), receiverBit_(2ull * senderBaud) {}

    std::uint64_t receiverBit() const { return receiverBit_; }
    // The level at time t; idle (1) after the last bit.
    int At(std::uint64_t t) const {
        const std::uint64_t index = t / senderBit_;
        return index < levels_.size() ? levels_[index] : 1;
    }
    // The first falling edge at a time after `after` (or at 0, when `fromStart`); false when the
    // line stays idle.
    bool NextFallingEdge(std::uint64_t after, bool fromStart, std::uint64_t& edge) const {
        // The search begins at the bit after the one that contains `after`. With 19200 units per
        // bit, 50000 lies in bit 2, so bit 3 at 57600 is the first candidate.
        std::uint64_t index = fromStart ? 0 : after / senderBit_ + 1;
        for (; index < levels_.size(); ++index) {
            // The line is idle before bit 0, so a 0 there is an edge. A 0 after a 0 is none: a
            // line held low must rise before a new start is seen.
            const int before = index == 0 ? 1 : levels_[index - 1];
            if (before == 1 && levels_[index] == 0) {
                edge = index * senderBit_;
                return true;
            }
        }
        return false;
    }

  private:
    // A reference, so the levels must outlive this object.
    const std::vector<std::uint8_t>& levels_;
    std::uint64_t senderBit_;
    std::uint64_t receiverBit_;
};

bool ParityHolds(Parity parity, std::uint8_t data, int bit) {
    return parity == Parity::NoParity || ParityBit(parity, data) == bit;
}

}  // namespace

bool ParseLineEnd(const std::string& text, LineEnd& end) {
    const std::size_t comma = text.find(',');
    // Without a comma find returns npos, and substr then takes the whole text as the rate.
    const std::string rate = text.substr(0, comma);
    // strtoul would accept a sign or leading spaces, so only digits pass. Seven of them are enough
    // for 4000000 and cannot overflow.
    if (rate.empty() || rate.size() > 7 ||
        rate.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long baud = std::strtoul(rate.c_str(), nullptr, 10);
    if (baud < 50 || baud > 4000000) return false;
    // Parsed into a local first, so `end` stays as it was when the text is refused.
    LineSettings line;
    if (comma != std::string::npos && !LineSettings::ParseFraming(text.substr(comma + 1), line))
        return false;
    end.baudRate = static_cast<std::uint32_t>(baud);
    end.line = line;
    return true;
}

// Example: 0x43 has three ones, so even parity adds 1 and odd parity adds 0.
int ParityBit(Parity parity, std::uint8_t data) {
    const int ones = std::popcount(static_cast<unsigned>(data));
    switch (parity) {
        case Parity::Even:
            return ones & 1;
        case Parity::Odd:
            return (ones & 1) ^ 1;
        case Parity::Mark:
            return 1;
        case Parity::Space:
        case Parity::NoParity:
            return 0;
    }
    return 0;
}

std::vector<std::uint8_t> Serialise(const std::string& bytes, const LineSettings& line) {
    std::vector<std::uint8_t> levels;
    levels.reserve(bytes.size() * static_cast<std::size_t>(FrameBits(line)));
    // With 7 data bits the top bit is cleared before the parity is worked out, so the parity
    // covers just the bits sent.
    const unsigned mask = line.dataBits == 7 ? 0x7F : 0xFF;
    for (const char c : bytes) {
        const auto data = static_cast<std::uint8_t>(static_cast<unsigned char>(c) & mask);
        // Example: 'A' (0x41) as 7E1 becomes 0, then 1 0 0 0 0 0 1, then parity 0 and stop 1: ten
        // levels.
        levels.push_back(0);
        for (int bit = 0; bit < line.dataBits; ++bit) levels.push_back((data >> bit) & 1);
        if (line.parity != Parity::NoParity) {
            levels.push_back(static_cast<std::uint8_t>(ParityBit(line.parity, data)));
        }
        for (int stop = 0; stop < line.stopBits; ++stop) levels.push_back(1);
    }
    return levels;
}

std::vector<ReceivedFrame> Receive(const std::vector<std::uint8_t>& levels,
                                   std::uint32_t senderBaud, const LineEnd& receiver) {
    if (senderBaud == 0 || receiver.baudRate == 0) return {};  // a line that is not running
    const TimedLevels line(levels, senderBaud, receiver.baudRate);
    const std::uint64_t bit = line.receiverBit();
    const LineSettings& r = receiver.line;
    std::vector<ReceivedFrame> frames;
    std::uint64_t edge = 0;
    bool found = line.NextFallingEdge(0, true, edge);
    while (found) {
        // Every sample is timed from this frame's own edge, so a difference in rate adds up within
        // a frame but starts afresh with the next one.
        auto sample = [&](int k) {
            return line.At(edge + bit / 2 + static_cast<std::uint64_t>(k) * bit);
        };
        if (sample(0) != 0) {  // a glitch, not a start bit
            found = line.NextFallingEdge(edge, false, edge);
            continue;
        }
        ReceivedFrame frame;
        int k = 1;
        // Example: 'C' (0x43) sent as 7E1 to an 8N1 receiver at the same rate has parity bit 1,
        // which lands in data bit 7: the frame reads 0xC3, without any error.
        for (int i = 0; i < r.dataBits; ++i, ++k) {
            frame.data = static_cast<std::uint8_t>(frame.data | sample(k) << i);
        }
        int parityBit = 0;
        // Moving k on only when there is a parity bit leaves it at the stop bit: 9 for both 8N1
        // and 7E1.
        if (r.parity != Parity::NoParity) parityBit = sample(k++);
        const int stop = sample(k);
        frame.parityError = !ParityHolds(r.parity, frame.data, parityBit);
        frame.framingError = stop == 0;
        // Example: a zero byte sent as 8N1 at 2400 baud is low for 36 bit times of a 9600 baud
        // receiver. All its samples read 0, which gives one break, and the search then waits for
        // the next falling edge.
        frame.isBreak = frame.framingError && frame.data == 0 && parityBit == 0;
        frames.push_back(frame);
        const std::uint64_t stopSample = edge + bit / 2 + static_cast<std::uint64_t>(k) * bit;
        found = line.NextFallingEdge(stopSample, false, edge);
    }
    return frames;
}

std::string Deliver(const std::vector<ReceivedFrame>& frames, const ErrorRules& rules) {
    std::string bytes;
    for (const ReceivedFrame& f : frames) {
        // Tested first, because a break is also a framing error and would otherwise fall under the
        // rules for errors.
        if (f.isBreak) {
            if (!rules.ignoresBreak) bytes.push_back('\0');
            continue;
        }
        const bool error = f.framingError || (rules.checksParity && f.parityError);
        // Dropping wins over the zero byte when both rules are set. A framing error counts even
        // where parity is not checked.
        if (error && rules.ignoresErrors) continue;
        bytes.push_back(error && rules.zeroForErrors ? '\0' : static_cast<char>(f.data));
    }
    return bytes;
}

// Unlike Deliver, this refuses a parity error whatever the terminal's rules, so a damaged request
// byte never reaches the RequestReader.
std::string AcceptWithoutErrors(const std::vector<ReceivedFrame>& frames) {
    std::string bytes;
    for (const ReceivedFrame& f : frames) {
        if (!f.parityError && !f.framingError && !f.isBreak)
            bytes.push_back(static_cast<char>(f.data));
    }
    return bytes;
}

// Example: 96 bytes as 8N1 at 9600 baud are 960 bits, so 0.1 s. The rate must not be 0;
// ParseLineEnd accepts none below 50.
double LineSeconds(std::size_t byteCount, const LineEnd& end) {
    return static_cast<double>(byteCount) * FrameBits(end.line) / end.baudRate;
}

}  // namespace vantrel::scalesim
