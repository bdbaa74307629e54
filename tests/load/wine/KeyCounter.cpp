// A Windows window that takes the keyboard focus and counts the characters typed into it, with a
// running checksum, so that a test outside Wine can check a long stream without a huge text.
#include <windows.h>

#include <cstdio>

namespace {

const wchar_t* g_outputPath = nullptr;
unsigned long long g_count = 0;
unsigned g_hash = 2166136261u;
unsigned long long g_saved = 0;

void Save(bool always = false) {
    if (!always && g_saved == g_count) return;
    wchar_t temporary[MAX_PATH + 8];
    swprintf(temporary, MAX_PATH + 8, L"%ls.tmp", g_outputPath);
    FILE* file = _wfopen(temporary, L"wb");
    if (file == nullptr) return;
    std::fprintf(file, "%llu %08x\n", g_count, g_hash);
    std::fclose(file);
    MoveFileExW(temporary, g_outputPath, MOVEFILE_REPLACE_EXISTING);
    g_saved = g_count;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CHAR:
            // The same FNV-1a as the test computes over the bytes it expects.
            ++g_count;
            g_hash = (g_hash ^ static_cast<unsigned char>(wParam)) * 16777619u;
            return 0;
        case WM_TIMER:
            Save();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    g_outputPath = commandLine;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"VantrelKeyCounter";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"VantrelKeyCounter", L"Key counter", WS_OVERLAPPEDWINDOW, 0, 100,
                                300, 100, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    // Saving on a timer keeps a stream of many thousand characters cheap.
    SetTimer(window, 1, 100, nullptr);
    Save(true);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
