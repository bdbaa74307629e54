// The translator's key sink on Win32: foreground window, scan codes and keybd_event.
#pragma once

#include "keys/KeyPlatform.h"

namespace vantrel {

class Win32KeyPlatform : public KeyPlatform {
  public:
    WindowId ForegroundWindow() override;
    std::uint8_t ScanCode(std::uint8_t virtualKey) override;
    void SendKey(const KeyEvent& event) override;
};

}  // namespace vantrel
