// Byte and key-event notation of the monitor. The typed text is read back through the
// translator's own byte-to-key table, so the two can never disagree.
#include "ChunkText.h"

#include <array>
#include <cstdio>

#include "keys/KeyTable.h"

namespace vantrel::monitor {
namespace {

// [virtual key][shift] -> the printable byte that types it; 0 for none.
std::array<std::array<char, 2>, 256> BuildCharacters() {
    // Starts as all zeros, so a key and shift state that no printable byte maps to sends TypedText
    // to KeyName.
    std::array<std::array<char, 2>, 256> characters{};
    // Control bytes lie outside this range, so no tab or line feed can enter the table and split
    // port mode's tab-separated line.
    for (int byte = 0x20; byte < 0x7F; ++byte) {
        const KeyForByte key = KeyForByteValue(static_cast<std::uint8_t>(byte));
        if (key.virtualKey != 0) characters[key.virtualKey][key.shift ? 1 : 0] = char(byte);
    }
    return characters;
}

std::string KeyName(std::uint8_t vk) {
    switch (vk) {
        case Vk::Back:
            return "<BackSpace>";
        case Vk::Tab:
            return "<Tab>";
        case Vk::Return:
            return "<Enter>";
        case Vk::Left:
            return "<Left>";
        case Vk::Up:
            return "<Up>";
        case Vk::Right:
            return "<Right>";
        case Vk::Down:
            return "<Down>";
        default: {
            char name[8];
            std::snprintf(name, sizeof name, "<%02X>", vk);
            return name;
        }
    }
}

}  // namespace

std::string EventNotation(const KeyEvent& event) {
    // Sign, two hex digits and the terminating zero fill the array exactly: a press of key 0x1B
    // gives "+1B".
    char text[4];
    std::snprintf(text, sizeof text, "%c%02X", event.IsRelease() ? '-' : '+', event.virtualKey);
    return text;
}

std::string VisibleBytes(const std::uint8_t* bytes, std::uint32_t count) {
    std::string out;
    out.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t b = bytes[i];
        // Written in decimal, so byte 200 becomes "<200>", whereas KeyName writes hex. Tab becomes
        // "<9>", which keeps OnChunk's columns apart.
        if (b < 32 || b >= 127) {
            out += '<' + std::to_string(b) + '>';
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

std::string TypedText(const std::vector<KeyEvent>& events) {
    static const auto kCharacters = BuildCharacters();
    std::string out;
    // Shift counts as up at the start of each call; a press from an earlier call is not
    // remembered.
    bool shift = false;
    for (const KeyEvent& e : events) {
        if (e.virtualKey == Vk::Shift) {
            shift = !e.IsRelease();
        } else if (!e.IsRelease()) {
            // Only presses add text: Shift down, a key down and up, then Shift up give one shifted
            // character.
            const char c = kCharacters[e.virtualKey][shift ? 1 : 0];
            out += c != 0 ? std::string(1, c) : KeyName(e.virtualKey);
        }
    }
    return out;
}

}  // namespace vantrel::monitor
