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

    t[8] = {Vk::Back, false};
    t[9] = {Vk::Tab, false};
    t[13] = {Vk::Return, false};
    plain(' ', Vk::Space);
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

    plain(';', Vk::Oem1);
    shifted(':', Vk::Oem1);
    plain('=', Vk::OemPlus);
    shifted('+', Vk::OemPlus);
    plain(',', Vk::OemComma);
    shifted('<', Vk::OemComma);
    plain('-', Vk::OemMinus);
    shifted('_', Vk::OemMinus);
    plain('.', Vk::OemPeriod);
    shifted('>', Vk::OemPeriod);
    plain('/', Vk::Oem2);
    shifted('?', Vk::Oem2);
    plain('`', Vk::Oem3);
    shifted('~', Vk::Oem3);
    plain('[', Vk::Oem4);
    shifted('{', Vk::Oem4);
    plain('\\', Vk::Oem5);
    shifted('|', Vk::Oem5);
    plain(']', Vk::Oem6);
    shifted('}', Vk::Oem6);
    plain('\'', Vk::Oem7);
    shifted('"', Vk::Oem7);
    return t;
}

}  // namespace

constinit const std::array<KeyForByte, 256> kKeyTable = BuildTable();

std::uint8_t KeyForEscapeCommand(std::uint8_t letter) {
    switch (letter) {
        case 'D':
        case 'd':
            return Vk::Down;
        case 'E':
        case 'e':
            return Vk::Return;
        case 'L':
        case 'l':
            return Vk::Left;
        case 'R':
        case 'r':
            return Vk::Right;
        case 'U':
        case 'u':
            return Vk::Up;
        default:
            return 0;
    }
}

}  // namespace vantrel
