// The tray menu, defined once: its commands in menu order, their texts and check groups.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/Strings.h"

namespace vantrel {

// Command ids of the tray menu, which the main window handles; the resource ids of the Windows
// menu are checked against these when that program is compiled.
inline constexpr std::uint32_t kCmdRecovery = 32773;
inline constexpr std::uint32_t kCmdMinimize = 32775;
inline constexpr std::uint32_t kCmdExit = 32776;
inline constexpr std::uint32_t kCmdNormalMode = 32780;
inline constexpr std::uint32_t kCmdOnlyWeight = 32781;
inline constexpr std::uint32_t kCmdOnlyNumber = 32782;
inline constexpr std::uint32_t kCmdSettings = 32783;
inline constexpr std::uint32_t kCmdOpenLogFolder = 32784;
inline constexpr std::uint32_t kCmdFindScale = 32785;
inline constexpr std::uint32_t kCmdZero = 32786;
inline constexpr std::uint32_t kCmdTare = 32787;
inline constexpr std::uint32_t kCmdPrint = 32788;

// Items that share a check mark: at most one of a group is checked.
enum class CheckGroup : std::uint8_t {
    None,
    ReceiveMode,  // the n-th item of the group stands for receive mode n
};

struct TrayMenuItem {
    std::uint32_t command;
    TextId text;
    CheckGroup group;
};

// The menu by position. "Settings...", "Find the scale..." and "Open the log folder" follow the
// receive modes, and the commands to the scale follow them, so the items above keep their
// positions and "Exit" stays last.
inline constexpr std::array<TrayMenuItem, 12> kTrayMenu{{
    {kCmdRecovery, TextId::MenuRecovery, CheckGroup::None},
    {kCmdMinimize, TextId::MenuMinimize, CheckGroup::None},
    {kCmdNormalMode, TextId::MenuNormalMode, CheckGroup::ReceiveMode},
    {kCmdOnlyWeight, TextId::MenuOnlyWeight, CheckGroup::ReceiveMode},
    {kCmdOnlyNumber, TextId::MenuOnlyNumber, CheckGroup::ReceiveMode},
    {kCmdSettings, TextId::SettingsItem, CheckGroup::None},
    {kCmdFindScale, TextId::FindItem, CheckGroup::None},
    {kCmdOpenLogFolder, TextId::MenuOpenLogFolder, CheckGroup::None},
    {kCmdZero, TextId::MenuZero, CheckGroup::None},
    {kCmdTare, TextId::MenuTare, CheckGroup::None},
    {kCmdPrint, TextId::MenuPrint, CheckGroup::None},
    {kCmdExit, TextId::MenuExit, CheckGroup::None},
}};

// Position of a command in the menu; kTrayMenu.size() when it is not there.
constexpr std::size_t TrayMenuPosition(std::uint32_t command) {
    for (std::size_t i = 0; i < kTrayMenu.size(); ++i) {
        if (kTrayMenu[i].command == command) return i;
    }
    return kTrayMenu.size();
}

// Position of the item that stands for member `index` of a group; kTrayMenu.size() when the
// group has fewer members.
constexpr std::size_t TrayMenuGroupPosition(CheckGroup group, std::size_t index) {
    for (std::size_t i = 0; i < kTrayMenu.size(); ++i) {
        if (kTrayMenu[i].group != group) continue;
        if (index == 0) return i;
        --index;
    }
    return kTrayMenu.size();
}

constexpr std::size_t TrayMenuGroupSize(CheckGroup group) {
    std::size_t count = 0;
    for (const TrayMenuItem& item : kTrayMenu) count += item.group == group ? 1 : 0;
    return count;
}

}  // namespace vantrel
