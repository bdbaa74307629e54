// Win32NotificationArea: what the shell is told and what its notifications turn into.
#include "Win32NotificationArea.h"

#include <cwchar>

#include "AppContext.h"
#include "Utf8.h"
#include "Win32Api.h"
#include "resource.h"

namespace vantrel::win32 {

// Keeps the shell's tray icon in step with the tray logic and turns the shell's messages into
// calls on it. A hidden popup window receives the icon's notifications, and WindowProc forwards
// them to tray_; the menu and its commands go to the main window instead. Explorer broadcasts the
// message registered here when it has made a new taskbar, on which icons must be added again. The
// tray window must exist before an icon is added, because its handle goes into each request.
const UINT g_taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");

namespace {
constexpr const wchar_t* kTrayWindowClass = L"VantrelTrayWindow";
}

Win32NotificationArea::~Win32NotificationArea() {
    DestroyTrayWindow();
}

bool Win32NotificationArea::Available() {
    // The low byte of the low word is the major version, so 4 and above have a notification area.
    return LOBYTE(LOWORD(GetVersion())) >= 4;
}

void Win32NotificationArea::CreateTrayWindow() {
    // A second call keeps the window already there.
    if (m_hWnd != nullptr) return;
    CreateOwnWindow(kTrayWindowClass, WS_POPUP, nullptr);
}

void Win32NotificationArea::DestroyTrayWindow() {
    // The window's last message unbinds it from this object.
    if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
}

bool Win32NotificationArea::Send(DWORD request, const TrayIconData& data) {
    // Zeroed first, so unused fields are 0 and the tip stays terminated.
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof record;
    record.hWnd = m_hWnd;
    record.uID = data.id;
    record.uFlags = data.flags;
    record.uCallbackMessage = data.callbackMessage;
    record.hIcon = reinterpret_cast<HICON>(data.icon);
    const std::wstring tip = Widen(data.tip);
    // A tip that is too long is cut; the last place keeps its zero.
    wcsncpy(record.szTip, tip.c_str(), std::size(record.szTip) - 1);
    return Shell_NotifyIconW(request, &record) != FALSE;
}

bool Win32NotificationArea::Add(const TrayIconData& data) {
    return Send(NIM_ADD, data);
}
bool Win32NotificationArea::Modify(const TrayIconData& data) {
    return Send(NIM_MODIFY, data);
}
bool Win32NotificationArea::Delete(const TrayIconData& data) {
    return Send(NIM_DELETE, data);
}

bool Win32NotificationArea::HasMainWindow() {
    return App().mainWindow.load() != nullptr;
}

// Loads the menu just to test it, popup included, and frees it again.
bool Win32NotificationArea::MenuLoads() {
    const HMENU menu = App().resources.Menu(IDR_TRAY_MENU);
    if (menu == nullptr) return false;
    const bool ok = GetSubMenu(menu, 0) != nullptr;
    DestroyMenu(menu);
    return ok;
}

std::optional<std::uint32_t> Win32NotificationArea::MenuItemId(std::uint32_t position) {
    const HMENU menu = App().resources.Menu(IDR_TRAY_MENU);
    if (menu == nullptr) return std::nullopt;
    const HMENU popup = GetSubMenu(menu, 0);
    std::optional<std::uint32_t> id;
    // A position with a submenu or no item gives 0xFFFFFFFF, not an empty result.
    if (popup != nullptr) id = GetMenuItemID(popup, static_cast<int>(position));
    DestroyMenu(menu);
    return id;
}

bool Win32NotificationArea::ShowPopupMenu(const TrayMenuState& state) {
    const HWND owner = App().mainWindow.load();
    const HMENU menu = App().resources.Menu(IDR_TRAY_MENU);
    if (menu == nullptr) return false;
    const HMENU popup = GetSubMenu(menu, 0);
    if (popup == nullptr) {
        DestroyMenu(menu);
        return false;
    }
    for (UINT position = 0; position < state.checkStates.size(); ++position) {
        CheckMenuItem(popup, position,
                      static_cast<UINT>(state.checkStates[position]) | MF_BYPOSITION);
        EnableMenuItem(popup, position,
                       static_cast<UINT>(state.grayStates[position]) | MF_BYPOSITION);
    }
    SetMenuDefaultItem(popup, state.defaultItem, state.defaultByPosition ? TRUE : FALSE);
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    // Without the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    TrackPopupMenu(popup, 0, cursor.x, cursor.y, 0, owner, nullptr);
    PostMessageW(owner, WM_NULL, 0, 0);
    DestroyMenu(menu);
    return true;
}

void Win32NotificationArea::SetForegroundMainWindow() {
    SetForegroundWindow(App().mainWindow.load());
}

void Win32NotificationArea::PostCommand(std::uint32_t commandId) {
    PostMessageW(App().mainWindow.load(), WM_COMMAND, commandId, 0);
}

LRESULT Win32NotificationArea::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages can arrive before Bind has set tray_.
    if (tray_ == nullptr) return Default(message, wParam, lParam);
    if (message == tray_->notifyData.callbackMessage) return tray_->OnIconNotify(wParam, lParam);
    if (message == WM_SETTINGCHANGE) {
        // Default handling comes first, so the tray logic acts after it; its result is still the
        // one returned.
        const LRESULT result = Default(message, wParam, lParam);
        tray_->OnSettingChange(static_cast<std::uint32_t>(wParam));
        return result;
    }
    // If registering failed the id is 0, which equals WM_NULL; the second test keeps that from
    // passing for a new taskbar.
    if (message == g_taskbarCreatedMessage && message != 0) {
        tray_->OnTaskbarRecreated();
        return 0;
    }
    return Default(message, wParam, lParam);
}

}  // namespace vantrel::win32
