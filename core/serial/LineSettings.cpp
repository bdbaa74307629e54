// LineSettings: the framing's text form both ways.
#include "LineSettings.h"

#include <cctype>

namespace vantrel {
namespace {

// Converts framing between its fields and three characters such as 7E1. Text and ParseFraming
// share this table, indexed by the Parity value, so its order must follow the enum.
constexpr char kParityLetters[kParityCount + 1] = "NEOMS";

}  // namespace

char ParityLetter(Parity parity) {
    const auto index = static_cast<std::int32_t>(parity);
    return index >= 0 && index < kParityCount ? kParityLetters[index] : '?';
}

std::string LineSettings::Text() const {
    return std::to_string(dataBits) + ParityLetter(parity) + std::to_string(stopBits);
}

bool LineSettings::ParseFraming(const std::string& text, LineSettings& line) {
    if (text.size() != 3) return false;
    const char data = text[0];
    // The cast comes first because toupper is undefined for a negative char other than EOF.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    const char stop = text[2];
    if ((data != '7' && data != '8') || (stop != '1' && stop != '2')) return false;
    for (std::int32_t i = 0; i < kParityCount; ++i) {
        if (kParityLetters[i] != letter) continue;
        line.dataBits = data - '0';
        line.parity = static_cast<Parity>(i);
        line.stopBits = stop - '0';
        return true;
    }
    return false;
}

std::int32_t FrameBits(const LineSettings& line) {
    // 7E1 gives 1 + 7 + 1 + 1 = 10 bits; 8N1 gives 1 + 8 + 0 + 1, also 10.
    return 1 + line.dataBits + (line.parity == Parity::NoParity ? 0 : 1) + line.stopBits;
}

}  // namespace vantrel
