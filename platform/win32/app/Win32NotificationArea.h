// The notification area on Win32: the hidden tray window, Shell_NotifyIconW and the tray menu.
#pragma once

#include "CWnd.h"
#include "Win32Api.h"
#include "tray/CSystemTray.h"

namespace vantrel::win32 {

// The id of the shell's "TaskbarCreated" broadcast, registered during static initialisation.
extern const UINT g_taskbarCreatedMessage;

class Win32NotificationArea : public CWnd, public NotificationArea {
  public:
    ~Win32NotificationArea() override;

    // The icon whose notifications the tray window hands on.
    void Bind(CSystemTray* tray) { tray_ = tray; }
    HWND TrayWindow() const { return m_hWnd; }

    bool Available() override;
    void CreateTrayWindow() override;
    void DestroyTrayWindow() override;
    bool Add(const TrayIconData& data) override;
    bool Modify(const TrayIconData& data) override;
    bool Delete(const TrayIconData& data) override;
    bool HasMainWindow() override;
    bool MenuLoads() override;
    std::optional<std::uint32_t> MenuItemId(std::uint32_t position) override;
    bool ShowPopupMenu(const TrayMenuState& menu) override;
    void SetForegroundMainWindow() override;
    void PostCommand(std::uint32_t commandId) override;

  protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    bool Send(DWORD request, const TrayIconData& data);

    CSystemTray* tray_ = nullptr;
};

}  // namespace vantrel::win32
