// Win32ImeSwitch: WM_IME_CONTROL to the focus thread's default IME window, bounded in time.
#include "Win32ImeSwitch.h"

#include "Win32ImeControl.h"

namespace vantrel {
namespace {

// A target that does not answer within this is taken as having no say: typing is not held up.
constexpr UINT kAnswerTimeoutMs = 200;

struct ThreadImeSearch {
    HWND found = nullptr;
};

BOOL CALLBACK FindImeWindow(HWND window, LPARAM search) {
    wchar_t name[8] = {};
    if (GetClassNameW(window, name, 8) == 3 && lstrcmpW(name, L"IME") == 0) {
        reinterpret_cast<ThreadImeSearch*>(search)->found = window;
        return FALSE;
    }
    return TRUE;
}

bool Ask(HWND ime, WPARAM request, LPARAM value, DWORD_PTR& answer) {
    return SendMessageTimeoutW(ime, WM_IME_CONTROL, request, value, SMTO_ABORTIFHUNG,
                               kAnswerTimeoutMs, &answer) != 0;
}

}  // namespace

std::optional<ImeContext> Win32ImeSwitch::Focused() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(0, &info)) return std::nullopt;
    const HWND focus = info.hwndFocus ? info.hwndFocus : info.hwndActive;
    if (focus == nullptr) return std::nullopt;
    const ImeContext context{reinterpret_cast<std::uintptr_t>(focus),
                             GetWindowThreadProcessId(focus, nullptr)};
    if (ImeWindowOf(context) == nullptr) return std::nullopt;
    return context;
}

HWND Win32ImeSwitch::ImeWindowOf(const ImeContext& context) {
    if (const HWND ime = ImmGetDefaultIMEWnd(reinterpret_cast<HWND>(context.window))) return ime;
    // Wine names no IME window for a window of another process, although the thread has one
    // that answers: it is the thread's window of the IME class.
    const DWORD thread = context.thread;
    if (searchedThread_ != thread ||
        (searchedIme_ && GetWindowThreadProcessId(searchedIme_, nullptr) != thread)) {
        searchedThread_ = thread;
        searchedIme_ = SearchImeWindow(thread);
    }
    return searchedIme_;
}

HWND Win32ImeSwitch::SearchImeWindow(DWORD thread) {
    ThreadImeSearch search;
    EnumThreadWindows(thread, FindImeWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::optional<bool> Win32ImeSwitch::IsOpen(const ImeContext& context) {
    const HWND ime = ImeWindowOf(context);
    DWORD_PTR open = 0;
    if (ime == nullptr || !Ask(ime, kImcGetOpenStatus, 0, open)) return std::nullopt;
    return open != 0;
}

void Win32ImeSwitch::SetOpen(const ImeContext& context, bool open) {
    const HWND ime = ImeWindowOf(context);
    DWORD_PTR ignored = 0;
    if (ime != nullptr) Ask(ime, kImcSetOpenStatus, open ? 1 : 0, ignored);
}

bool Win32ImeSwitch::StillExists(const ImeContext& context) {
    const HWND window = reinterpret_cast<HWND>(context.window);
    return IsWindow(window) && GetWindowThreadProcessId(window, nullptr) == context.thread;
}

}  // namespace vantrel
