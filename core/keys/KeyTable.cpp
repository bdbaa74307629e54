// Byte-to-key table: every printable ASCII character types itself on a US layout.
//
// Control bytes other than backspace, tab and CR, and every byte from 127 up, type nothing:
// a scale's binary status bytes must never press Alt, Caps Lock, arrow or function keys in
// the user's application. LF types nothing either, so a CR LF line end is one Enter.
#include "KeyTable.h"

#include <array>

#include "KeyEvent.h"

namespace vantrel {
namespace {

constexpr std::array<KeyForByte, 256> BuildTable() {
    std::array<KeyForByte, 256> t{};
    auto plain = [&t](char c, std::uint8_t vk) { t[static_cast<std::uint8_t>(c)] = {vk, false}; };
    auto shifted = [&t](char c, std::uint8_t vk) { t[static_cast<std::uint8_t>(c)] = {vk, true}; };

    t[8] = {VK_BACK, false};
    t[9] = {VK_TAB, false};
    t[13] = {VK_RETURN, false};
    plain(' ', VK_SPACE);
    for (char c = '0'; c <= '9'; ++c) plain(c, static_cast<std::uint8_t>(c));
    for (char c = 'A'; c <= 'Z'; ++c) shifted(c, static_cast<std::uint8_t>(c));
    for (char c = 'a'; c <= 'z'; ++c) plain(c, static_cast<std::uint8_t>(c - 32));

    // The shifted digit row of a US keyboard.
    shifted('!', '1');
    shifted('@', '2');
    shifted('#', '3');
    shifted('$', '4');
    shifted('%', '5');
    shifted('^', '6');
    shifted('&', '7');
    shifted('*', '8');
    shifted('(', '9');
    shifted(')', '0');

    plain(';', VK_OEM_1);
    shifted(':', VK_OEM_1);
    plain('=', VK_OEM_PLUS);
    shifted('+', VK_OEM_PLUS);
    plain(',', VK_OEM_COMMA);
    shifted('<', VK_OEM_COMMA);
    plain('-', VK_OEM_MINUS);
    shifted('_', VK_OEM_MINUS);
    plain('.', VK_OEM_PERIOD);
    shifted('>', VK_OEM_PERIOD);
    plain('/', VK_OEM_2);
    shifted('?', VK_OEM_2);
    plain('`', VK_OEM_3);
    shifted('~', VK_OEM_3);
    plain('[', VK_OEM_4);
    shifted('{', VK_OEM_4);
    plain('\\', VK_OEM_5);
    shifted('|', VK_OEM_5);
    plain(']', VK_OEM_6);
    shifted('}', VK_OEM_6);
    plain('\'', VK_OEM_7);
    shifted('"', VK_OEM_7);
    return t;
}

}  // namespace

constinit const std::array<KeyForByte, 256> kKeyTable = BuildTable();

std::uint8_t KeyForEscapeCommand(std::uint8_t letter) {
    switch (letter) {
        case 'D':
        case 'd':
            return VK_DOWN;
        case 'E':
        case 'e':
            return VK_RETURN;
        case 'L':
        case 'l':
            return VK_LEFT;
        case 'R':
        case 'r':
            return VK_RIGHT;
        case 'U':
        case 'u':
            return VK_UP;
        default:
            return 0;
    }
}

}  // namespace vantrel
