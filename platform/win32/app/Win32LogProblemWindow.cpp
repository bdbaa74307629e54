// Win32LogProblemWindow: a modeless dialog from the resources, laid out to its text at run time
// (the detail after the table's text is a path or the system's words, of any length).
#include "Win32LogProblemWindow.h"

#include <algorithm>

#include "AppContext.h"
#include "Utf8.h"
#include "resource.h"

namespace vantrel::win32 {
namespace {

// Dialog units: the margin, the widest text before it wraps, the button.
constexpr int kMargin = 7;
constexpr int kTextWidth = 240;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;

SIZE DialogUnits(HWND dialog, int x, int y) {
    RECT r{0, 0, x, y};
    MapDialogRect(dialog, &r);
    return {r.right, r.bottom};
}

// The text as the static control draws it: wrapped between words at `width`, a word wider than
// that on a line of its own.
SIZE TextSize(HWND control, const std::wstring& text, int width) {
    const HDC dc = GetDC(control);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {r.right, r.bottom};
}

void Place(HWND control, int x, int y, int width, int height) {
    SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

Win32LogProblemWindow::~Win32LogProblemWindow() {
    Close();
}

void Win32LogProblemWindow::Show(const std::string& text) {
    if (window_ == nullptr && !Create()) return;
    const std::wstring wide = Widen(text);
    SetDlgItemTextW(window_, IDC_LOG_PROBLEM_TEXT, wide.c_str());
    FitTo(wide);
    // In front of the other windows, the keyboard left where it is.
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
}

bool Win32LogProblemWindow::PreTranslateMessage(MSG* msg) {
    if (window_ == nullptr || (msg->hwnd != window_ && !IsChild(window_, msg->hwnd))) return false;
    return IsDialogMessageW(window_, msg) != FALSE;
}

void Win32LogProblemWindow::Close() {
    if (window_ == nullptr) return;
    const HWND window = window_;
    window_ = nullptr;
    DestroyWindow(window);
}

bool Win32LogProblemWindow::Create() {
    const DLGTEMPLATE* dialogTemplate = App().resources.Dialog(IDD_LOG_PROBLEM);
    if (dialogTemplate == nullptr) return false;
    // No owner: the main window hides in the tray, and the note must show while it does.
    window_ = CreateDialogIndirectParamW(App().instance, dialogTemplate, nullptr,
                                         &Win32LogProblemWindow::DialogProc,
                                         reinterpret_cast<LPARAM>(this));
    if (window_ == nullptr) return false;
    SetWindowTextW(window_, App().name.c_str());
    SendDlgItemMessageW(window_, IDC_LOG_PROBLEM_ICON, STM_SETICON,
                        reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_WARNING)), 0);
    return true;
}

void Win32LogProblemWindow::FitTo(const std::wstring& text) {
    const SIZE margin = DialogUnits(window_, kMargin, kMargin);
    const SIZE button = DialogUnits(window_, kButtonWidth, kButtonHeight);
    const SIZE icon{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const HWND label = GetDlgItem(window_, IDC_LOG_PROBLEM_TEXT);
    // A long path on one line may be wider than the wrapping width, never wider than the screen.
    const int widest = std::max<int>(work.right - work.left - 4 * margin.cx - icon.cx, button.cx);
    SIZE textSize = TextSize(label, text, DialogUnits(window_, kTextWidth, 0).cx);
    textSize.cx = std::min<LONG>(textSize.cx, widest);
    textSize = TextSize(label, text, textSize.cx);
    textSize.cx = std::min<LONG>(textSize.cx, widest);

    const int textLeft = 2 * margin.cx + icon.cx;
    const int body = std::max(icon.cy, textSize.cy);
    const int clientWidth = std::max(textLeft + textSize.cx + margin.cx, 2 * margin.cx + button.cx);
    const int clientHeight = 3 * margin.cy + body + button.cy;
    Place(GetDlgItem(window_, IDC_LOG_PROBLEM_ICON), margin.cx, margin.cy, icon.cx, icon.cy);
    Place(label, textLeft, margin.cy, textSize.cx, textSize.cy);
    Place(GetDlgItem(window_, IDOK), clientWidth - margin.cx - button.cx, 2 * margin.cy + body,
          button.cx, button.cy);

    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(window_, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK Win32LogProblemWindow::DialogProc(HWND hwnd, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // FALSE: the dialog manager would otherwise focus the button, and with it activate
            // the window and take the keyboard from the window the readings are typed into.
            SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
            break;
        case WM_CLOSE:
            break;
        default:
            return FALSE;
    }
    auto* self = reinterpret_cast<Win32LogProblemWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (self != nullptr) self->Close();
    return TRUE;
}

}  // namespace vantrel::win32
