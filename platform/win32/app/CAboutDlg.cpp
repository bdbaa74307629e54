// CAboutDlg: a click on the link opens the maker's address with the system's browser.
#include "CAboutDlg.h"

#include "Utf8.h"
#include "Win32Api.h"
#include "app/Strings.h"
#include "resource.h"

namespace vantrel::win32 {
// Routes the link control's two notifications, NM_CLICK for the mouse and NM_RETURN for the Enter
// key, to one handler, while OnMessage passes whatever the table does not handle on to CDialog.
const MessageEntry<CAboutDlg> CAboutDlg::messageMap[2] = {
    {WM_NOTIFY, nullptr, IDC_MAKER_LINK, NM_CLICK, &CAboutDlg::OnLinkClick},
    {WM_NOTIFY, nullptr, IDC_MAKER_LINK, NM_RETURN, &CAboutDlg::OnLinkClick},
};

CAboutDlg::CAboutDlg(HWND parent) : CDialog(IDD_ABOUTBOX, parent) {}

bool CAboutDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return DispatchMessageTable(this, messageMap, message, wParam, lParam, result) ||
           CDialog::OnMessage(message, wParam, lParam, result);
}

bool CAboutDlg::OnLinkClick(WPARAM, LPARAM, LRESULT& result) {
    // The target is read from the English texts, whatever language the rest of the program shows.
    const std::wstring target = Widen(Text(UiLanguage::English, TextId::AboutLinkTarget));
    ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    result = 0;
    return true;
}

}  // namespace vantrel::win32
