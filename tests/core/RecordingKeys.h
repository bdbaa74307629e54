// A key platform that records every event as "+XX"/"-XX" and answers a chosen foreground window.
#pragma once

#include <string>
#include <vector>

#include "keys/KeySink.h"

namespace vantrel::test {

class RecordingKeys : public KeySink {
  public:
    WindowId ForegroundWindow() override { return foreground; }
    std::uint8_t ScanCode(std::uint8_t vk) override {
        ++scanQueries;
        return static_cast<std::uint8_t>(vk ^ 0x5A);
    }
    void SendKey(const KeyEvent& e) override { events.push_back(e); }

    // Events in the monitor's notation, joined by spaces.
    std::string Trace() const;
    // The characters the events would produce on a US layout ('\n' for Enter, '<L>' and the like
    // for arrows).
    std::string Typed() const;

    WindowId foreground = 1;
    int scanQueries = 0;
    std::vector<KeyEvent> events;
};

}  // namespace vantrel::test
