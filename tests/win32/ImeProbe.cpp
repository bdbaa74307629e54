// Asks and switches the IME of another program's focused window the way the program does, for
// the Wine tests, and times the ask the program makes before each batch of keys.
//   ime_probe state TITLE        open, closed, or none (no IME window answers)
//   ime_probe set TITLE 0|1      asks to close or open it, then prints the state
//   ime_probe context TITLE      "WINDOW THREAD" in hexadecimal, as the program notes it
//   ime_probe cost COUNT         COUNT asks of the foreground's IME; microseconds per ask
// TITLE matches the top-level window's whole caption; its thread's focus window is asked.
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <optional>

#include "Win32ImeSwitch.h"

namespace {

using vantrel::ImeContext;

std::optional<ImeContext> FocusOf(const wchar_t* title) {
    const HWND top = FindWindowW(nullptr, title);
    if (top == nullptr) return std::nullopt;
    const DWORD thread = GetWindowThreadProcessId(top, nullptr);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const HWND focus = GetGUIThreadInfo(thread, &info) && info.hwndFocus ? info.hwndFocus : top;
    return ImeContext{reinterpret_cast<std::uintptr_t>(focus), thread};
}

int PrintState(vantrel::Win32ImeSwitch& ime, const ImeContext& context) {
    const std::optional<bool> open = ime.IsOpen(context);
    std::printf("%s\n", !open ? "none" : *open ? "open" : "closed");
    return 0;
}

int Cost(long count) {
    vantrel::Win32ImeSwitch ime;
    long answered = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        if (const std::optional<ImeContext> focused = ime.Focused();
            focused && ime.IsOpen(*focused))
            ++answered;
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    std::printf("%ld asks, %ld answered, %.1f us per ask\n", count, answered,
                spent.count() / static_cast<double>(count > 0 ? count : 1));
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wcscmp(argv[1], L"cost") == 0)
        return Cost(std::wcstol(argv[2], nullptr, 10));
    if (argc < 3) {
        std::fprintf(stderr, "usage: ime_probe state|set|context TITLE [0|1]\n");
        return 2;
    }
    const std::optional<ImeContext> context = FocusOf(argv[2]);
    if (!context) {
        std::fprintf(stderr, "no window \"%ls\"\n", argv[2]);
        return 1;
    }
    vantrel::Win32ImeSwitch ime;
    if (std::wcscmp(argv[1], L"state") == 0) return PrintState(ime, *context);
    if (std::wcscmp(argv[1], L"set") == 0 && argc == 4) {
        ime.SetOpen(*context, std::wcscmp(argv[3], L"0") != 0);
        return PrintState(ime, *context);
    }
    if (std::wcscmp(argv[1], L"context") == 0) {
        std::printf("%llx %lx\n", static_cast<unsigned long long>(context->window),
                    static_cast<unsigned long>(context->thread));
        return 0;
    }
    std::fprintf(stderr, "unknown command\n");
    return 2;
}
