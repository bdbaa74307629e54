// A notification area that records every request as text and answers as told; like the shell it
// refuses to add an icon it already holds, and modifies only one it holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tray/CSystemTray.h"

namespace vantrel::test {

class RecordingNotificationArea : public NotificationArea {
  public:
    bool Available() override { return available; }
    void CreateTrayWindow() override { calls.push_back("create window"); }
    void DestroyTrayWindow() override { calls.push_back("destroy window"); }
    bool Add(const TrayIconData& data) override {
        Record("add", data);
        if (!acceptAdd || iconHeld) return false;
        iconHeld = true;
        return true;
    }
    bool Modify(const TrayIconData& data) override {
        Record("modify", data);
        return iconHeld;
    }
    bool Delete(const TrayIconData& data) override {
        Record("delete", data);
        if (acceptDelete) iconHeld = false;
        return acceptDelete;
    }
    // The shell restarts ("TaskbarCreated" follows) and has forgotten every icon.
    void RestartShell() { iconHeld = false; }
    bool HasMainWindow() override { return mainWindow; }
    bool MenuLoads() override { return menuLoads; }
    std::optional<std::uint32_t> MenuItemId(std::uint32_t position) override {
        static constexpr std::uint32_t ids[] = {32773, 32775, 32780, 32781, 32782, 32776};
        if (!menuLoads) return std::nullopt;
        return position < 6 ? ids[position] : 0xFFFFFFFF;
    }
    bool ShowPopupMenu(const TrayMenuState& menu) override {
        if (!menuLoads) return false;
        shownMenus.push_back(menu);
        calls.push_back("menu");
        return true;
    }
    void SetForegroundMainWindow() override { calls.push_back("foreground"); }
    void PostCommand(std::uint32_t id) override { calls.push_back("post " + std::to_string(id)); }

    void Record(const char* what, const TrayIconData& data) {
        calls.push_back(std::string(what) + " flags " + std::to_string(data.flags));
        requests.push_back(data);
    }

    bool available = true;
    bool acceptAdd = true;
    bool acceptDelete = true;
    bool mainWindow = true;
    bool menuLoads = true;
    bool iconHeld = false;
    std::vector<std::string> calls;
    std::vector<TrayIconData> requests;
    std::vector<TrayMenuState> shownMenus;
};

}  // namespace vantrel::test
