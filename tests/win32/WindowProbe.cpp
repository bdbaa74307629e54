// Looks at and drives the windows of a Wine session from a test: lists top-level windows with
// their children's texts, clicks a dialog's button, sends a system command, focuses a window.
//   window_probe list
//   window_probe click TITLE CONTROL-ID       (BM_CLICK on a control of the window)
//   window_probe syscommand TITLE COMMAND-ID  (posts WM_SYSCOMMAND)
//   window_probe foreground TITLE
// TITLE matches the window's whole caption. Output is UTF-8, one window per line:
//   <visible 0|1> <class> "<title>" [<control id>:"<text>" ...]
#include <cstdio>
#include <string>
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
        if (c == '\n') {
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"list") {
        for (HWND window : AllWindows()) PrintWindow(window);
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_probe list | click|syscommand|foreground TITLE [ID]\n");
        return 2;
    }
    const HWND window = FindByTitle(argv[2]);
    if (window == nullptr) {
        std::fprintf(stderr, "no window titled %s\n", Utf8(argv[2]).c_str());
        return 1;
    }
    if (command == L"foreground") {
        SetForegroundWindow(window);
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
    if (command == L"syscommand") {
        PostMessageW(window, WM_SYSCOMMAND, static_cast<WPARAM>(id), 0);
        return 0;
    }
    return 2;
}
