// A key platform that keeps every event, and passes them on to a real sink when asked to.
#pragma once

#include <vector>

#include "keys/KeySink.h"

namespace vantrel::monitor {

// The monitor has no window of its own: no X window carries this id, so none is ever in front.
constexpr WindowId kNoWindow = ~WindowId{0};

class KeyRecorder : public KeySink {
  public:
    // `forward` (may be null) answers the queries and receives the events as well.
    explicit KeyRecorder(KeySink* forward = nullptr) : forward_(forward) {}

    WindowId ForegroundWindow() override;
    std::uint8_t ScanCode(std::uint8_t virtualKey) override;
    void SendKey(const KeyEvent& event) override;
    // Hands the forward sink the whole batch, so that it meets an input method once per batch
    // (one switch to direct input, not one per key event).
    void SendKeySequence(KeyEvent* events, std::size_t count) override;

    std::vector<KeyEvent> events;

  private:
    KeySink* forward_;
};

}  // namespace vantrel::monitor
