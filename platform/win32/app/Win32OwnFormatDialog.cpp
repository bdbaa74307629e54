// Win32OwnFormatDialog: the core reads the lines and judges the pattern; this window polls the
// ring of received lines and shows what the core says, in a list of two columns.
#include "Win32OwnFormatDialog.h"

#include <commctrl.h>

#include <utility>

#include "AppContext.h"
#include "Utf8.h"
#include "app/Strings.h"
#include "readings/RecentLines.h"
#include "resource.h"

namespace vantrel::win32 {
namespace {

constexpr UINT_PTR kPollTimer = 1;
// Often enough that a line shows while the user looks at the scale, rare enough to cost nothing.
constexpr UINT kPollMs = 250;
// The printed line's share of the list's width, in percent: room for about 30 characters.
constexpr int kLineColumnShare = 42;
// The fault stands out from the hint.
constexpr COLORREF kFaultColour = RGB(0xC0, 0, 0);

}  // namespace

const MessageEntry<Win32OwnFormatDialog> Win32OwnFormatDialog::messageMap[4] = {
    {WM_COMMAND, nullptr, IDOK, BN_CLICKED, &Win32OwnFormatDialog::OnOk},
    {WM_COMMAND, nullptr, IDC_OWN_PATTERN, EN_CHANGE, &Win32OwnFormatDialog::OnPatternChanged},
    {WM_TIMER, nullptr, 0, 0, &Win32OwnFormatDialog::OnPoll},
    {WM_CTLCOLORSTATIC, nullptr, 0, 0, &Win32OwnFormatDialog::OnCheckColour},
};

Win32OwnFormatDialog::Win32OwnFormatDialog(HWND parent, std::string pattern)
    : CDialog(IDD_OWN_FORMAT, parent), pattern_(std::move(pattern)) {}

BOOL Win32OwnFormatDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    AddColumns();
    SetDlgItemTextW(m_hWnd, IDC_OWN_PATTERN, Widen(pattern_).c_str());
    ShowCheck();
    ShowLines(true);
    SetTimer(m_hWnd, kPollTimer, kPollMs, nullptr);
    // The user came to write the pattern.
    SetFocus(GetDlgItem(m_hWnd, IDC_OWN_PATTERN));
    return FALSE;
}

bool Win32OwnFormatDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return DispatchMessageTable(this, messageMap, message, wParam, lParam, result) ||
           CDialog::OnMessage(message, wParam, lParam, result);
}

TextOf Win32OwnFormatDialog::Texts() const {
    const UiLanguage language = TextSetFor(App().resources.Language());
    return [language](TextId id) { return std::string(Text(language, id)); };
}

bool Win32OwnFormatDialog::ShowCheck() {
    const OwnFormatCheck check = CheckOwnFormat(ItemText(IDC_OWN_PATTERN), Texts());
    reads_ = check.reads;
    SetDlgItemTextW(m_hWnd, IDC_OWN_CHECK, Widen(check.said).c_str());
    return check.reads;
}

void Win32OwnFormatDialog::AddColumns() {
    const HWND list = GetDlgItem(m_hWnd, IDC_OWN_LINES);
    RECT client{};
    GetClientRect(list, &client);
    const int width = client.right - GetSystemMetrics(SM_CXVSCROLL);
    const int lineWidth = width * kLineColumnShare / 100;
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_SUBITEM;
    for (int i : {0, 1}) {
        column.iSubItem = i;
        column.cx = i == 0 ? lineWidth : width - lineWidth;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&column));
    }
}

void Win32OwnFormatDialog::ShowLines(bool always) {
    std::vector<std::string> lines = ReceivedLines().Lines();
    if (!always && lines == shown_) return;
    shown_ = std::move(lines);
    const HWND list = GetDlgItem(m_hWnd, IDC_OWN_LINES);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    int row = 0;
    for (const LineReadsAs& shown : LinesReadUnder(shown_, ItemText(IDC_OWN_PATTERN), Texts())) {
        std::wstring line = Widen(shown.line);
        std::wstring readsAs = Widen(shown.readsAs);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = line.data();
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 1;
        item.pszText = readsAs.data();
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row++),
                     reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // The newest line is the one the user waits for; a list not drawn does not scroll.
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row - 1), FALSE);
    InvalidateRect(list, nullptr, TRUE);
}

bool Win32OwnFormatDialog::OnPatternChanged(WPARAM, LPARAM, LRESULT& result) {
    ShowCheck();
    ShowLines(true);
    result = 0;
    return true;
}

bool Win32OwnFormatDialog::OnPoll(WPARAM wParam, LPARAM, LRESULT& result) {
    if (wParam != kPollTimer) return false;
    ShowLines(false);
    result = 0;
    return true;
}

bool Win32OwnFormatDialog::OnCheckColour(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (reads_ || reinterpret_cast<HWND>(lParam) != GetDlgItem(m_hWnd, IDC_OWN_CHECK)) {
        return false;
    }
    const HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, kFaultColour);
    SetBkMode(dc, TRANSPARENT);
    result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    return true;
}

bool Win32OwnFormatDialog::OnOk(WPARAM, LPARAM, LRESULT& result) {
    result = 0;
    // The fault is shown under the field already.
    if (!ShowCheck()) {
        SetFocus(GetDlgItem(m_hWnd, IDC_OWN_PATTERN));
        return true;
    }
    pattern_ = ItemText(IDC_OWN_PATTERN);
    EndDialog(IDOK);
    return true;
}

}  // namespace vantrel::win32
