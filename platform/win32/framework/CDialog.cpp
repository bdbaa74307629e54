// CDialog: the modal loop lets the window see keys before the dialog manager does, and every
// handler runs inside a catch that reports what escaped it instead of ending the program.
#include "CDialog.h"

#include <exception>

#include "AppContext.h"
#include "Utf8.h"

namespace vantrel::win32 {

CDialog::CDialog(UINT templateId, HWND parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() {
    if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
}

INT_PTR CDialog::DoModal() {
    const DLGTEMPLATE* dialogTemplate = App().resources.Dialog(templateId_);
    if (dialogTemplate == nullptr) return -1;
    ended_ = false;
    result_ = IDCANCEL;
    const HWND window =
        CreateDialogIndirectParamW(App().instance, dialogTemplate, parent_, &CDialog::DialogProc,
                                   reinterpret_cast<LPARAM>(this));
    if (window == nullptr) return -1;
    const bool parentWasEnabled = parent_ != nullptr && IsWindowEnabled(parent_);
    if (parentWasEnabled) EnableWindow(parent_, FALSE);
    ShowWindow(window, SW_SHOW);
    MSG msg;
    while (!ended_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (PreTranslateMessage(&msg)) continue;
        if (m_hWnd != nullptr && IsDialogMessageW(m_hWnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (parentWasEnabled) EnableWindow(parent_, TRUE);
    if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
    if (parent_ != nullptr) SetActiveWindow(parent_);
    return result_;
}

void CDialog::EndDialog(int result) {
    result_ = result;
    ended_ = true;
    PostMessageW(nullptr, WM_NULL, 0, 0);  // wakes the loop so it sees the end at once
}

BOOL CDialog::OnInitDialog() {
    // Placed in the middle of the screen or of the owner, as the template asks no position.
    RECT self{};
    RECT area{};
    GetWindowRect(m_hWnd, &self);
    if (parent_ != nullptr && IsWindowVisible(parent_)) {
        GetWindowRect(parent_, &area);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    }
    const int width = self.right - self.left;
    const int height = self.bottom - self.top;
    SetWindowPos(m_hWnd, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

bool CDialog::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(LOWORD(wParam));
        return true;
    }
    if (message == WM_CLOSE) {
        EndDialog(IDCANCEL);
        return true;
    }
    return false;
}

std::string CDialog::ItemText(int control) const {
    const HWND item = GetDlgItem(m_hWnd, control);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

BOOL CDialog::PreTranslateMessage(MSG*) {
    return FALSE;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The dialog manager owns the window procedure; the object is only bound to the window.
    if (message == WM_INITDIALOG) reinterpret_cast<CDialog*>(lParam)->Attach(hwnd);
    auto* self = static_cast<CDialog*>(FromHandle(hwnd));
    if (self == nullptr) return FALSE;
    INT_PTR answer = FALSE;
    try {
        answer = self->Dispatch(message, wParam, lParam);
    } catch (const std::exception& e) {
        ReportException(hwnd, e.what());
        answer = message == WM_INITDIALOG ? FALSE : TRUE;
    }
    if (message == WM_NCDESTROY) self->OnNcDestroyed();
    return answer;
}

INT_PTR CDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog();
    LRESULT result = 0;
    if (!OnMessage(message, wParam, lParam, result)) return FALSE;
    // These few answer through the return value itself.
    if (message == WM_QUERYDRAGICON ||
        (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)) {
        return static_cast<INT_PTR>(result);
    }
    SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace vantrel::win32
