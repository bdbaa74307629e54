// Win32KeySink: the three user32 calls the translator types through.
#include "Win32KeySink.h"

#include "Win32Api.h"

namespace vantrel {

WindowId Win32KeySink::ForegroundWindow() {
    return reinterpret_cast<WindowId>(GetForegroundWindow());
}

std::uint8_t Win32KeySink::ScanCode(std::uint8_t virtualKey) {
    return static_cast<std::uint8_t>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC) & 0xFF);
}

void Win32KeySink::SendKey(const KeyEvent& event) {
    keybd_event(event.virtualKey, event.scanCode, event.flags, event.extraInfo);
}

}  // namespace vantrel
