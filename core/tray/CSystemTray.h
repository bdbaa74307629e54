// The notification-area icon: its state flags, pop-up menu rules, re-add and single delete.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "TrayMenu.h"

namespace vantrel {

// The icon's id, which is also the id of the menu resource its pop-up comes from.
inline constexpr std::uint32_t kTrayIconId = 131;
inline constexpr std::uint32_t kTrayCallbackMessage = 32778;  // WM_APP + 10
inline constexpr std::uint32_t kMenuChecked = 8;              // MF_CHECKED
inline constexpr std::uint32_t kMenuGrayed = 1;               // MF_GRAYED
inline constexpr std::uint32_t kMenuCheckPositions = 50;
static_assert(kTrayMenu.size() <= kMenuCheckPositions);
// The mouse messages that the icon's notifications carry in their low 16 bits.
inline constexpr std::uint32_t kMouseRightButtonUp = 517;    // WM_RBUTTONUP
inline constexpr std::uint32_t kMouseLeftDoubleClick = 515;  // WM_LBUTTONDBLCLK
inline constexpr std::uint32_t kSettingWorkArea = 47;        // SPI_SETWORKAREA
// The tip holds at most this many UTF-16 code units.
inline constexpr std::size_t kTrayTipMaxUnits = 127;

inline constexpr std::uint32_t kNifMessage = 1;
inline constexpr std::uint32_t kNifIcon = 2;
inline constexpr std::uint32_t kNifTip = 4;

// An icon as the platform names it (HICON value, or an index of the platform's own icons).
using IconHandle = std::uintptr_t;

// What every request to the notification area carries.
struct TrayIconData {
    std::uint32_t id = kTrayIconId;
    std::uint32_t flags = 0;  // kNif* bits; 0 for a delete
    std::uint32_t callbackMessage = kTrayCallbackMessage;
    IconHandle icon = 0;
    std::string tip;  // UTF-8, at most kTrayTipMaxUnits UTF-16 code units
};

// What the right-click menu is opened with.
struct TrayMenuState {
    std::array<std::int32_t, kMenuCheckPositions> checkStates{};  // 0 or kMenuChecked by position
    std::array<std::int32_t, kMenuCheckPositions> grayStates{};   // 0 or kMenuGrayed by position
    std::uint32_t defaultItem = 0;
    bool defaultByPosition = true;
};

// The platform's notification area (Shell_NotifyIconW, a tray host through Qt) and the few
// window-manager calls the icon's rules need.
class NotificationArea {
  public:
    virtual ~NotificationArea() = default;

    // Whether the platform has a notification area at all (Win32: major version 4 or later).
    virtual bool Available() = 0;
    // The invisible window that receives the icon's notifications.
    virtual void CreateTrayWindow() = 0;
    virtual void DestroyTrayWindow() = 0;
    // Each answers whether the notification area accepted the request.
    virtual bool Add(const TrayIconData& data) = 0;
    virtual bool Modify(const TrayIconData& data) = 0;
    virtual bool Delete(const TrayIconData& data) = 0;

    // Whether the application currently has a main window to own the menu and get commands.
    virtual bool HasMainWindow() = 0;
    // Whether the tray menu resource and its first sub-menu load.
    virtual bool MenuLoads() = 0;
    // Command id at a position of the tray menu (0xFFFFFFFF where there is no item); nothing
    // when the menu does not load.
    virtual std::optional<std::uint32_t> MenuItemId(std::uint32_t position) = 0;
    // Loads the menu, applies the checks and the default item, brings the main window to the
    // front, tracks the menu at the cursor until it closes (the chosen command reaching the main
    // window), posts WM_NULL to the main window and destroys the menu. False when the menu does
    // not load; nothing is shown then.
    virtual bool ShowPopupMenu(const TrayMenuState& menu) = 0;
    virtual void SetForegroundMainWindow() = 0;
    // Posts the command to the main window (WM_COMMAND, lParam 0).
    virtual void PostCommand(std::uint32_t commandId) = 0;
};

// `tip` cut to its first kTrayTipMaxUnits UTF-16 code units, never inside a character.
std::string TruncateTrayTip(const std::string& tip);

class CSystemTray {
  public:
    explicit CSystemTray(NotificationArea& area);
    // Deletes the icon if it is still there, then destroys the tray window.
    virtual ~CSystemTray();
    CSystemTray(const CSystemTray&) = delete;
    CSystemTray& operator=(const CSystemTray&) = delete;

    // Creates the tray window and adds the icon. The notification area's answer to the add;
    // false without a notification area.
    bool CreateTrayIcon(const std::string& tip, IconHandle icon);
    // Deletes the icon once; later calls send nothing.
    void RemoveTrayIcon();
    // Records the menu's default item; false when the menu does not load.
    bool SetDefaultItem(std::uint32_t item, bool byPosition);

    // A notification of the icon: 0 when it is dropped, 1 when handled.
    std::int32_t OnIconNotify(std::uintptr_t wParam, std::intptr_t lParam);
    // The shell's "TaskbarCreated" broadcast.
    void OnTaskbarRecreated();
    // A setting change; only a work-area change refreshes the icon, adding it if it is gone.
    void OnSettingChange(std::uint32_t flags);

    // True when an icon is in the notification area.
    bool HasIcon() const { return trayAvailable && !iconMissing; }

    TrayIconData notifyData;
    bool trayAvailable = false;
    bool iconMissing = true;
    bool iconDeleted = true;
    std::uint32_t defaultItem = 0;
    bool defaultByPosition = true;
    std::uint32_t addFlags = 0;
    // Written by the main window: the receive-mode group's positions hold its checks.
    std::array<std::int32_t, kMenuCheckPositions> menuCheckStates{};
    // Set by the main window: fills the menu's gray states as it opens, since what can be done
    // (a command to the scale) changes on the reader thread.
    std::function<void(TrayMenuState&)> grayMenuItems;

  private:
    void ReAdd();

    NotificationArea& area_;
    bool windowCreated_ = false;
};

}  // namespace vantrel
