// The tray menu's resource ids checked against the core's menu table when the program is built.
#include <array>
#include <iterator>

#include "resource.h"
#include "tray/TrayMenu.h"

namespace vantrel::win32 {
namespace {

constexpr std::uint32_t kResourceIds[] = {
    ID_TRAY_RECOVERY,    ID_TRAY_MINIMIZE, ID_TRAY_NORMAL_MODE, ID_TRAY_ONLY_WEIGHT,
    ID_TRAY_ONLY_NUMBER, ID_TRAY_SETTINGS, ID_TRAY_FIND_SCALE,  ID_TRAY_OPEN_LOG_FOLDER,
    ID_TRAY_ZERO,        ID_TRAY_TARE,     ID_TRAY_PRINT,       ID_TRAY_EXIT};

static_assert(ID_TRAY_RECOVERY == kCmdRecovery);
static_assert(ID_TRAY_MINIMIZE == kCmdMinimize);
static_assert(ID_TRAY_NORMAL_MODE == kCmdNormalMode);
static_assert(ID_TRAY_ONLY_WEIGHT == kCmdOnlyWeight);
static_assert(ID_TRAY_ONLY_NUMBER == kCmdOnlyNumber);
static_assert(ID_TRAY_SETTINGS == kCmdSettings);
static_assert(ID_TRAY_OPEN_LOG_FOLDER == kCmdOpenLogFolder);
static_assert(ID_TRAY_FIND_SCALE == kCmdFindScale);
static_assert(ID_TRAY_ZERO == kCmdZero);
static_assert(ID_TRAY_TARE == kCmdTare);
static_assert(ID_TRAY_PRINT == kCmdPrint);
static_assert(ID_TRAY_EXIT == kCmdExit);

// Every resource id is an item of the table and every item has a resource id: the menu in
// Vantrel.rc is written with these names, so it can name no other command. (Its order and
// texts are compared with the table in every language by the resource tests.)
constexpr bool EachIdOnceInTheTable() {
    if (std::size(kResourceIds) != kTrayMenu.size()) return false;
    std::array<bool, kTrayMenu.size()> seen{};
    for (std::uint32_t id : kResourceIds) {
        const std::size_t position = TrayMenuPosition(id);
        if (position == kTrayMenu.size() || seen[position]) return false;
        seen[position] = true;
    }
    return true;
}
static_assert(EachIdOnceInTheTable(), "resource.h's tray ids and the core's tray menu differ");

}  // namespace
}  // namespace vantrel::win32
