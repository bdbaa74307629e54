// Decoding of recorded key events back into text, for readable expectations.
#include "RecordingKeys.h"

#include <cstdio>

#include "keys/KeyEvent.h"

namespace vantrel::test {
namespace {

char Character(std::uint8_t vk, bool shift) {
    static const char* const kDigitsShifted = ")!@#$%^&*(";
    if (vk >= '0' && vk <= '9') return shift ? kDigitsShifted[vk - '0'] : static_cast<char>(vk);
    if (vk >= 'A' && vk <= 'Z') return shift ? static_cast<char>(vk) : static_cast<char>(vk + 32);
    switch (vk) {
        case VK_SPACE:
            return ' ';
        case VK_TAB:
            return '\t';
        case VK_BACK:
            return '\b';
        case VK_RETURN:
            return '\n';
        case VK_OEM_1:
            return shift ? ':' : ';';
        case VK_OEM_PLUS:
            return shift ? '+' : '=';
        case VK_OEM_COMMA:
            return shift ? '<' : ',';
        case VK_OEM_MINUS:
            return shift ? '_' : '-';
        case VK_OEM_PERIOD:
            return shift ? '>' : '.';
        case VK_OEM_2:
            return shift ? '?' : '/';
        case VK_OEM_3:
            return shift ? '~' : '`';
        case VK_OEM_4:
            return shift ? '{' : '[';
        case VK_OEM_5:
            return shift ? '|' : '\\';
        case VK_OEM_6:
            return shift ? '}' : ']';
        case VK_OEM_7:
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
        if (e.virtualKey == VK_SHIFT) {
            shift = !e.IsRelease();
            continue;
        }
        if (e.IsRelease()) continue;
        switch (e.virtualKey) {
            case VK_LEFT:
                out += "<L>";
                break;
            case VK_RIGHT:
                out += "<R>";
                break;
            case VK_UP:
                out += "<U>";
                break;
            case VK_DOWN:
                out += "<D>";
                break;
            default:
                out += Character(e.virtualKey, shift);
        }
    }
    return out;
}

}  // namespace vantrel::test
