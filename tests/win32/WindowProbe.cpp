// Looks at and drives the windows of a Wine session from a test: lists top-level windows with
// their children's texts, clicks a dialog's button, fills an edit, picks a combo box row, sends a
// system command, focuses a window, checks that a window's controls and their texts fit, tells
// which window has the keyboard and where a window lies on the screen, and lists a list view's
// rows.
//   window_probe list
//   window_probe active                       (the foreground window's title)
//   window_probe layout TITLE                 (exit 3 when a control or its text is clipped)
//   window_probe click TITLE CONTROL-ID       (BM_CLICK on a control of the window)
//   window_probe settext TITLE CONTROL-ID TEXT
//   window_probe select TITLE CONTROL-ID ROW  (CB_SETCURSEL, then CBN_SELCHANGE to the window)
//   window_probe syscommand TITLE COMMAND-ID  (posts WM_SYSCOMMAND)
//   window_probe foreground TITLE
//   window_probe where TITLE                  (its screen rectangle, then the screen's size)
//   window_probe rows TITLE CONTROL-ID        (a list view's rows, one a line, a tab between
//                                              columns, escaped as texts)
// TITLE matches the window's whole caption. Output is UTF-8, one window per line:
//   <visible 0|1> <class> "<title>" [<control id>:"<text>" ...]
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Win32Api.h"

namespace {

std::string Utf8(const std::wstring& text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), bytes,
                        nullptr, nullptr);
    return out;
}

std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    // WM_GETTEXT reaches controls of other processes, unlike GetWindowTextW.
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, nullptr);
    return text;
}

std::string Escaped(const std::wstring& text) {
    std::string out;
    for (char c : Utf8(text)) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '"') {
            out += "\\\"";
        } else {
            out += c;
        }
    }
    return out;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
    std::printf(" %d:\"%s\"", GetDlgCtrlID(child), Escaped(TextOf(child)).c_str());
    return TRUE;
}

void PrintWindow(HWND window) {
    wchar_t className[256] = {};
    GetClassNameW(window, className, 255);
    std::printf("%d %s \"%s\"", IsWindowVisible(window) ? 1 : 0, Utf8(className).c_str(),
                Escaped(TextOf(window)).c_str());
    EnumChildWindows(window, PrintChild, 0);
    std::printf("\n");
}

BOOL CALLBACK CollectDialog(HWND child, LPARAM lParam) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 15);
    if (std::wstring(className) == L"#32770") {
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(child);
    }
    return TRUE;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
    EnumChildWindows(window, CollectDialog, lParam);
    return TRUE;
}

// Top-level windows, and the dialogs hung under another window (the main window in the tray).
std::vector<HWND> AllWindows() {
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HWND FindByTitle(const wchar_t* title) {
    for (HWND window : AllWindows()) {
        if (TextOf(window) == title) return window;
    }
    return nullptr;
}

BOOL CALLBACK CollectOwnChild(HWND child, LPARAM lParam) {
    auto* children = reinterpret_cast<std::pair<HWND, std::vector<HWND>>*>(lParam);
    if (GetParent(child) == children->first && IsWindowVisible(child)) {
        children->second.push_back(child);
    }
    return TRUE;
}

// The window's own visible controls, not the parts inside them (a combo box's edit).
std::vector<HWND> ControlsOf(HWND window) {
    std::pair<HWND, std::vector<HWND>> children{window, {}};
    EnumChildWindows(window, CollectOwnChild, reinterpret_cast<LPARAM>(&children));
    return children.second;
}

// The control's own font where this process can read it; a font belongs to the process that made
// it, so otherwise the dialogs' resource font (9 pt MS Shell Dlg) at this session's DPI.
HFONT FontLike(HWND control, HDC dc) {
    LOGFONTW font = {};
    const auto own = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (own == nullptr || GetObjectW(own, sizeof font, &font) != sizeof font) {
        font = {};
        font.lfHeight = -MulDiv(9, GetDeviceCaps(dc, LOGPIXELSY), 72);
        font.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(font.lfFaceName, L"MS Shell Dlg", LF_FACESIZE);
    }
    return CreateFontIndirectW(&font);
}

// Whether the control's text fits its client area: a button's on one line inside its frame, a
// static's wrapped to its width, a combo box's chosen row on one line beside its arrow.
bool TextFits(HWND control, const std::wstring& text, const RECT& client) {
    wchar_t className[32] = {};
    GetClassNameW(control, className, 31);
    const std::wstring kind = className;
    if (text.empty() || (kind != L"Button" && kind != L"Static" && kind != L"ComboBox")) {
        return true;
    }
    // An icon's text is its resource id, not something drawn.
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (kind == L"Static" && (style & SS_TYPEMASK) == SS_ICON) return true;
    const HDC dc = GetDC(nullptr);
    const HFONT font = FontLike(control, dc);
    const HGDIOBJ old = SelectObject(dc, font);
    const bool oneLine = kind != L"Static";
    int frame = kind == L"Static" ? 0 : 2 * GetSystemMetrics(SM_CXEDGE);
    if (kind == L"ComboBox") frame += GetSystemMetrics(SM_CXVSCROLL);
    RECT needed{0, 0, client.right - frame, 0};
    DrawTextW(dc, text.c_str(), -1, &needed,
              DT_CALCRECT | DT_NOPREFIX | (oneLine ? DT_SINGLELINE : DT_WORDBREAK));
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return needed.right <= client.right - frame && needed.bottom <= client.bottom;
}

// One line per control: id, class, its rectangle in the window's client area, and what does not
// fit. Returns the number of clipped controls.
int CheckLayout(HWND window) {
    RECT area = {};
    GetClientRect(window, &area);
    std::printf("client %ldx%ld\n", area.right, area.bottom);
    int clipped = 0;
    for (HWND control : ControlsOf(window)) {
        RECT box = {};
        GetWindowRect(control, &box);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
        RECT client = {};
        GetClientRect(control, &client);
        const std::wstring text = TextOf(control);
        const bool inside =
            box.left >= 0 && box.top >= 0 && box.right <= area.right && box.bottom <= area.bottom;
        const bool fits = TextFits(control, text, client);
        wchar_t className[32] = {};
        GetClassNameW(control, className, 31);
        // A group box frames other controls: the tests' overlap check needs to tell it apart.
        const bool group = std::wstring(className) == L"Button" &&
                           (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
        std::printf("%d %s %ld,%ld %ldx%ld%s%s%s \"%s\"\n", GetDlgCtrlID(control),
                    Utf8(className).c_str(), box.left, box.top, box.right - box.left,
                    box.bottom - box.top, group ? " GROUP" : "", inside ? "" : " OUTSIDE",
                    fits ? "" : " TEXT-CLIPPED", Escaped(text).c_str());
        if (!inside || !fits) ++clipped;
    }
    return clipped;
}

// WM_SETTEXT, unlike most messages with a pointer, has its string carried into the other process.
int SetText(HWND control, const wchar_t* text) {
    DWORD_PTR done = 0;
    const LRESULT sent = SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text),
                                             SMTO_ABORTIFHUNG, 2000, &done);
    return sent != 0 && done == TRUE ? 0 : 1;
}

// A list view's item texts are read and written through memory of the list's own process, as
// LVM_GETITEMTEXTW carries nothing across.
std::wstring ListViewText(HWND control, HANDLE process, char* remote, int row, int column) {
    constexpr std::size_t kChars = 1024;
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof item);
    item.cchTextMax = kChars;
    wchar_t text[kChars] = {};
    if (!WriteProcessMemory(process, remote, &item, sizeof item, nullptr)) return L"";
    SendMessageTimeoutW(control, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                        reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 2000, nullptr);
    ReadProcessMemory(process, remote + sizeof item, text, sizeof text - sizeof(wchar_t), nullptr);
    return text;
}

// A list view's rows, each its columns' texts with a tab between them.
int PrintRows(HWND control) {
    DWORD id = 0;
    GetWindowThreadProcessId(control, &id);
    const HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    if (process == nullptr) return 1;
    auto* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    DWORD_PTR count = 0;
    const bool counted = remote != nullptr && SendMessageTimeoutW(control, LVM_GETITEMCOUNT, 0, 0,
                                                                  SMTO_ABORTIFHUNG, 2000, &count);
    for (int row = 0; counted && row < static_cast<int>(count); ++row) {
        std::printf("%s\t%s\n", Escaped(ListViewText(control, process, remote, row, 0)).c_str(),
                    Escaped(ListViewText(control, process, remote, row, 1)).c_str());
    }
    if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return counted ? 0 : 1;
}

// CB_SETCURSEL tells the owner nothing, so the notification a user's choice sends follows it.
int SelectRow(HWND window, HWND control, int id, const wchar_t* row) {
    DWORD_PTR chosen = 0;
    SendMessageTimeoutW(control, CB_SETCURSEL, static_cast<WPARAM>(_wtoi(row)), 0, SMTO_ABORTIFHUNG,
                        2000, &chosen);
    if (static_cast<LRESULT>(chosen) != _wtoi(row)) return 1;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Sizes in the session's own pixels, as the DPI-aware program sees them.
    SetProcessDPIAware();
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"list") {
        for (HWND window : AllWindows()) PrintWindow(window);
        return 0;
    }
    if (command == L"active") {
        const HWND active = GetForegroundWindow();
        std::printf("%s\n", active != nullptr ? Escaped(TextOf(active)).c_str() : "");
        return 0;
    }
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: window_probe list | active | "
            "layout|click|settext|select|syscommand|foreground|where|rows TITLE [ID [TEXT|ROW]]\n");
        return 2;
    }
    const HWND window = FindByTitle(argv[2]);
    if (window == nullptr) {
        std::fprintf(stderr, "no window titled %s\n", Utf8(argv[2]).c_str());
        return 1;
    }
    if (command == L"layout") {
        return CheckLayout(window) == 0 ? 0 : 3;
    }
    if (command == L"foreground") {
        SetForegroundWindow(window);
        return 0;
    }
    if (command == L"where") {
        RECT box = {};
        GetWindowRect(window, &box);
        std::printf("%ld,%ld %ldx%ld screen %dx%d\n", box.left, box.top, box.right - box.left,
                    box.bottom - box.top, GetSystemMetrics(SM_CXSCREEN),
                    GetSystemMetrics(SM_CYSCREEN));
        return 0;
    }
    if (argc < 4) return 2;
    const int id = _wtoi(argv[3]);
    if (command == L"click") {
        const HWND control = GetDlgItem(window, id);
        if (control == nullptr) return 1;
        PostMessageW(control, BM_CLICK, 0, 0);
        return 0;
    }
    if (command == L"rows") {
        const HWND control = GetDlgItem(window, id);
        return control == nullptr ? 1 : PrintRows(control);
    }
    if (command == L"settext" || command == L"select") {
        const HWND control = GetDlgItem(window, id);
        if (control == nullptr || argc < 5) return 1;
        return command == L"settext" ? SetText(control, argv[4])
                                     : SelectRow(window, control, id, argv[4]);
    }
    if (command == L"syscommand") {
        PostMessageW(window, WM_SYSCOMMAND, static_cast<WPARAM>(id), 0);
        return 0;
    }
    return 2;
}
