// Decoding of recorded key events back into text, for readable expectations.
#include "RecordingKeys.h"

#include <cstdio>

#include "keys/KeyEvent.h"

namespace vantrel::test {
namespace {

// Turns recorded key events back into text in two ways. Trace lists each press and release as it
// was sent, while Typed replays them with a running Shift state and looks up each remaining key as
// on a US layout. Both walk the events in recorded order and change nothing. A key without an
// entry gives '?', which is also what a shifted slash gives.
char Character(std::uint8_t vk, bool shift) {
    // Indexed by digit, so it starts with the character above 0: key '1' with Shift gives '!'.
    static const char* const kDigitsShifted = ")!@#$%^&*(";
    if (vk >= '0' && vk <= '9') return shift ? kDigitsShifted[vk - '0'] : static_cast<char>(vk);
    // Letter keys have the codes of capital letters, so adding 32 gives the small one: 65 'A'
    // becomes 97 'a'.
    if (vk >= 'A' && vk <= 'Z') return shift ? static_cast<char>(vk) : static_cast<char>(vk + 32);
    switch (vk) {
        case Vk::Space:
            return ' ';
        case Vk::Tab:
            return '\t';
        case Vk::Back:
            return '\b';
        case Vk::Return:
            return '\n';
        case Vk::Oem1:
            return shift ? ':' : ';';
        case Vk::OemPlus:
            return shift ? '+' : '=';
        case Vk::OemComma:
            return shift ? '<' : ',';
        case Vk::OemMinus:
            return shift ? '_' : '-';
        case Vk::OemPeriod:
            return shift ? '>' : '.';
        case Vk::Oem2:
            return shift ? '?' : '/';
        case Vk::Oem3:
            return shift ? '~' : '`';
        case Vk::Oem4:
            return shift ? '{' : '[';
        case Vk::Oem5:
            return shift ? '|' : '\\';
        case Vk::Oem6:
            return shift ? '}' : ']';
        case Vk::Oem7:
            return shift ? '"' : '\'';
        default:
            return '?';
    }
}

}  // namespace

std::string RecordingKeys::Trace() const {
    std::string out;
    for (const KeyEvent& e : events) {
        char item[8];
        // A press of key 0x41 gives "+41" and its release "-41".
        std::snprintf(item, sizeof item, "%c%02X", e.IsRelease() ? '-' : '+', e.virtualKey);
        if (!out.empty()) out += ' ';
        out += item;
    }
    return out;
}

std::string RecordingKeys::Typed() const {
    std::string out;
    bool shift = false;
    for (const KeyEvent& e : events) {
        if (e.virtualKey == Vk::Shift) {
            // Has to come before releases are skipped, or Shift would stay down for the rest of
            // the text.
            shift = !e.IsRelease();
            continue;
        }
        // A character counts when its key goes down; counting the release too would double it.
        if (e.IsRelease()) continue;
        switch (e.virtualKey) {
            case Vk::Left:
                out += "<L>";
                break;
            case Vk::Right:
                out += "<R>";
                break;
            case Vk::Up:
                out += "<U>";
                break;
            case Vk::Down:
                out += "<D>";
                break;
            default:
                out += Character(e.virtualKey, shift);
        }
    }
    return out;
}

}  // namespace vantrel::test
