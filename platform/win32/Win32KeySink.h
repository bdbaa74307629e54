// The translator's key sink on Win32: foreground window, scan codes and keybd_event.
#pragma once

#include "keys/KeySink.h"

namespace vantrel {

class Win32KeySink : public KeySink {
  public:
    WindowId ForegroundWindow() override;
    std::uint8_t ScanCode(std::uint8_t virtualKey) override;
    void SendKey(const KeyEvent& event) override;
};

}  // namespace vantrel
