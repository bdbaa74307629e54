// Win32OwnWindows: the foreground window's process against this one.
#include "Win32OwnWindows.h"

#include "Win32Api.h"

namespace vantrel {

bool Win32OwnWindows::InForeground() {
    const HWND foreground = GetForegroundWindow();
    if (foreground == nullptr) return false;
    DWORD process = 0;
    GetWindowThreadProcessId(foreground, &process);
    return process == GetCurrentProcessId();
}

}  // namespace vantrel
