// The notification area through QSystemTrayIcon: a StatusNotifierItem or XEmbed tray host.
#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/UiLanguage.h"
#include "tray/CSystemTray.h"

namespace vantrel {

class QtNotificationArea : public QObject, public NotificationArea {
    Q_OBJECT
  public:
    // `command` runs a tray-menu command on the main window; it is called from the event loop.
    QtNotificationArea(UiLanguage language, std::function<void(std::uint32_t)> command);
    ~QtNotificationArea() override;

    // The icon's rules; set once the main window's CSystemTray exists.
    void SetTray(CSystemTray* tray) { tray_ = tray; }
    // Whether a main window is there to take the commands.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }

    bool Available() override { return true; }
    void CreateTrayWindow() override;
    void DestroyTrayWindow() override;
    bool Add(const TrayIconData& data) override;
    bool Modify(const TrayIconData& data) override;
    bool Delete(const TrayIconData& data) override;
    bool HasMainWindow() override { return mainWindow_ != nullptr; }
    bool MenuLoads() override { return true; }
    std::optional<std::uint32_t> MenuItemId(std::uint32_t position) override;
    bool ShowPopupMenu(const TrayMenuState& menu) override;
    void SetForegroundMainWindow() override;
    void PostCommand(std::uint32_t commandId) override;

    // Whether the icon's menu is on the screen.
    bool menuOpen() const { return menuOpen_; }
    // The items of the open menu, in order; empty while none is open.
    const std::vector<std::string>& openMenuItems() const { return openMenuItems_; }
    // The position of the open menu's highlighted item; -1 while none is.
    int activeMenuItem() const { return activeMenuItem_; }
    // Called when the menu opens, when its highlight moves and when it closes.
    void SetMenuWatcher(std::function<void()> watcher) { menuWatcher_ = std::move(watcher); }

    // Where the icon is on the screen; empty while it is not shown.
    QRect IconGeometry() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Hands a mouse message of the icon to the tray rules from the event loop.
    void Notify(std::uint32_t mouseMessage);
    void Apply(const TrayIconData& data);

    UiLanguage language_;
    std::function<void(std::uint32_t)> command_;
    CSystemTray* tray_ = nullptr;
    QWidget* mainWindow_ = nullptr;
    std::unique_ptr<QSystemTrayIcon> icon_;
    bool waitingForRightUp_ = false;
    bool menuOpen_ = false;
    std::vector<std::string> openMenuItems_;
    int activeMenuItem_ = -1;
    std::function<void()> menuWatcher_;
};

}  // namespace vantrel
