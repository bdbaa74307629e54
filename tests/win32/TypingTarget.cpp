// A window with one multi-line edit control that takes the keyboard focus and writes its whole
// text to a file after every change, so that a test outside Wine can see what was typed; beside
// it, "FILE.keys" counts the key presses that came as VK_PACKET and those that did not.
#include <cstdio>
#include <string>

#include "Win32ImeControl.h"

namespace {

// Keeps one window with an edit control running and reports what reaches it. The message loop
// counts each key press before dispatching it; a change in the edit then comes back to the window
// procedure as a notification, and SaveText writes the counts and the text. The globals are shared
// by the loop and the window procedure, which run on the same thread, so they need no lock. The
// output path has to be set before the first save.
std::wstring g_outputPath;
// Set while the main window handles WM_CREATE, so it is ready once CreateWindowExW returns in
// wmain.
HWND g_edit = nullptr;
unsigned long g_packetPresses = 0;
unsigned long g_otherPresses = 0;
// Counts presses already included in one of the two counters above, so it never exceeds their sum.
unsigned long g_imeOpenPresses = 0;

// An edit without an input context counts as closed.
bool ImeOpen() {
    const HIMC context = ImmGetContext(g_edit);
    const bool open = context != nullptr && ImmGetOpenStatus(context);
    if (context != nullptr) ImmReleaseContext(g_edit, context);
    return open;
}

void OpenIme() {
    const HIMC context = ImmGetContext(g_edit);
    if (context == nullptr) return;
    ImmSetOpenStatus(context, TRUE);
    ImmReleaseContext(g_edit, context);
}

// Written aside and renamed, so a reader never sees half a file.
void WriteWhole(const std::wstring& path, const std::string& bytes) {
    const std::wstring temporary = path + L".tmp";
    // Binary mode keeps the edit's "\r\n" as it is; text mode would write another "\r" before each
    // "\n".
    FILE* file = _wfopen(temporary.c_str(), L"wb");
    if (file == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Closing flushes the data and releases the file, which has to happen before the rename.
    std::fclose(file);
    MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Modifier keys are left out, so a capital typed with Shift counts as one press, not two.
// Auto-repeated key-down messages count each time.
void CountPress(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return;
    if (msg.wParam == VK_PACKET) {
        ++g_packetPresses;
    } else if (msg.wParam != VK_SHIFT && msg.wParam != VK_CONTROL && msg.wParam != VK_MENU &&
               msg.wParam != VK_CAPITAL) {
        ++g_otherPresses;
    } else {
        return;
    }
    if (ImeOpen()) ++g_imeOpenPresses;
}

void SaveText() {
    const int length = GetWindowTextLengthW(g_edit);
    // One extra place for the terminator GetWindowTextW writes, cut off again below.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(g_edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    // The first conversion only measures. With an empty edit both calls return 0 and an empty file
    // is written.
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), length, utf8.data(), bytes, nullptr, nullptr);
    // The counts first: once the text shows a character, the press that made it is counted.
    char counts[96];
    // Three 10-digit counts and the longer word "closed" take 73 bytes with the terminator, so the
    // line fits.
    std::snprintf(counts, sizeof counts, "packet=%lu other=%lu imeopenpresses=%lu ime=%s\n",
                  g_packetPresses, g_otherPresses, g_imeOpenPresses, ImeOpen() ? "open" : "closed");
    WriteWhole(g_outputPath + L".keys", counts);
    WriteWhole(g_outputPath, utf8);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            g_edit = CreateWindowExW(
                0, L"EDIT", L"",
                WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                4, 4, 392, 192, hwnd, reinterpret_cast<HMENU>(1), nullptr, nullptr);
            return 0;
        case WM_ACTIVATE:
        case WM_SETFOCUS:
            // Passes the focus on to the edit; default handling of activation would give it to the
            // main window.
            SetFocus(g_edit);
            return 0;
        case WM_COMMAND:
            // EN_CHANGE comes after the edit has taken the change, so the text read back includes
            // it.
            if (HIWORD(wParam) == EN_CHANGE) SaveText();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: typing_target OUTPUT-FILE [--ime-open]\n");
        return 2;
    }
    g_outputPath = argv[1];
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"VantrelTypingTarget";
    RegisterClassExW(&windowClass);
    const HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Typing target",
                                        WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 120, 420, 240,
                                        nullptr, nullptr, windowClass.hInstance, nullptr);
    SetForegroundWindow(window);
    SetFocus(g_edit);
    if (argc > 2 && std::wstring(argv[2]) == L"--ime-open") OpenIme();
    // Creates both files before any key is pressed, with the input method's starting state.
    SaveText();
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        CountPress(msg);
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
