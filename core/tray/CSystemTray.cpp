// The notification-area icon: its state flags, pop-up menu rules, re-add and single delete.
#include "CSystemTray.h"

namespace vantrel {

std::string TruncateTrayTip(const std::string& tip) {
    std::size_t units = 0;
    std::size_t at = 0;
    while (at < tip.size()) {
        const unsigned char lead = static_cast<unsigned char>(tip[at]);
        std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 1;
        // Characters beyond the basic plane take a surrogate pair.
        const std::size_t needed = length == 4 ? 2 : 1;
        if (units + needed > kTrayTipMaxUnits) break;
        units += needed;
        at += length;
    }
    return tip.substr(0, at);
}

CSystemTray::CSystemTray(NotificationArea& area) : area_(area) {}

CSystemTray::~CSystemTray() {
    RemoveTrayIcon();
    if (windowCreated_) area_.DestroyTrayWindow();
}

bool CSystemTray::CreateTrayIcon(const std::string& tip, IconHandle icon) {
    trayAvailable = area_.Available();
    if (!trayAvailable) return false;
    area_.CreateTrayWindow();
    windowCreated_ = true;
    notifyData.icon = icon;
    notifyData.id = kTrayIconId;
    notifyData.flags = kNifMessage | kNifIcon | kNifTip;
    notifyData.callbackMessage = kTrayCallbackMessage;
    notifyData.tip = TruncateTrayTip(tip);
    iconMissing = false;
    addFlags = notifyData.flags;
    const bool ok = area_.Add(notifyData);
    iconDeleted = !ok;
    iconMissing = !ok;
    return ok;
}

void CSystemTray::RemoveTrayIcon() {
    // A lost icon is still deleted: the shell may hold it even though the re-add was refused.
    if (!trayAvailable || iconDeleted) return;
    notifyData.flags = 0;
    if (area_.Delete(notifyData)) {
        iconMissing = true;
        iconDeleted = true;
    }
}

bool CSystemTray::SetDefaultItem(std::uint32_t item, bool byPosition) {
    if (item == defaultItem && byPosition == defaultByPosition) return true;
    defaultItem = item;
    defaultByPosition = byPosition;
    return area_.MenuLoads();
}

std::int32_t CSystemTray::OnIconNotify(std::uintptr_t wParam, std::intptr_t lParam) {
    if (wParam != notifyData.id) return 0;
    if (!area_.HasMainWindow()) return 0;
    const std::uint32_t mouse = static_cast<std::uint32_t>(lParam) & 0xFFFF;
    if (mouse == kMouseRightButtonUp) {
        TrayMenuState menu;
        menu.checkStates = menuCheckStates;
        menu.defaultItem = defaultItem;
        menu.defaultByPosition = defaultByPosition;
        if (grayMenuItems) grayMenuItems(menu);
        return area_.ShowPopupMenu(menu) ? 1 : 0;
    }
    if (mouse == kMouseLeftDoubleClick) {
        area_.SetForegroundMainWindow();
        std::uint32_t command = defaultItem;
        if (defaultByPosition) {
            const std::optional<std::uint32_t> id = area_.MenuItemId(defaultItem);
            if (!id) return 0;
            command = *id;
        }
        area_.PostCommand(command);
        return 1;
    }
    return 1;
}

void CSystemTray::ReAdd() {
    // Only a shown icon comes back; once lost, failed or deleted it stays away.
    if (iconMissing) return;
    notifyData.flags = addFlags;
    iconMissing = !area_.Add(notifyData);
}

void CSystemTray::OnTaskbarRecreated() {
    ReAdd();
}

void CSystemTray::OnSettingChange(std::uint32_t flags) {
    // The shell still holds the icon after a work-area change and refuses to add it twice; only
    // when it no longer knows the icon is it added anew.
    if (flags != kSettingWorkArea || iconMissing) return;
    notifyData.flags = addFlags;
    if (!area_.Modify(notifyData)) iconMissing = !area_.Add(notifyData);
}

}  // namespace vantrel
