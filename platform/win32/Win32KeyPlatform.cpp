// Win32KeyPlatform: the three user32 calls the translator types through.
#include "Win32KeyPlatform.h"

#include "Win32Api.h"

namespace vantrel {

WindowId Win32KeyPlatform::ForegroundWindow() {
    return reinterpret_cast<WindowId>(GetForegroundWindow());
}

std::uint8_t Win32KeyPlatform::ScanCode(std::uint8_t virtualKey) {
    return static_cast<std::uint8_t>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC) & 0xFF);
}

void Win32KeyPlatform::SendKey(const KeyEvent& event) {
    keybd_event(event.virtualKey, event.scanCode, event.flags, event.extraInfo);
}

}  // namespace vantrel
