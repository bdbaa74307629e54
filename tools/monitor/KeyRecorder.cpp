// KeyRecorder: records first, so the monitor shows what was sent even when typing fails.
#include "KeyRecorder.h"

namespace vantrel::monitor {

// Keeps each key event and, with a forward sink, passes it on and takes foreground window and scan
// codes from there. Without one both queries give 0, which never equals kNoWindow.
WindowId KeyRecorder::ForegroundWindow() {
    return forward_ != nullptr ? forward_->ForegroundWindow() : 0;
}

std::uint8_t KeyRecorder::ScanCode(std::uint8_t virtualKey) {
    return forward_ != nullptr ? forward_->ScanCode(virtualKey) : 0;
}

void KeyRecorder::SendKey(const KeyEvent& event) {
    events.push_back(event);
    if (forward_ != nullptr) forward_->SendKey(event);
}

void KeyRecorder::SendKeySequence(KeyEvent* events, std::size_t count) {
    if (forward_ == nullptr) {
        KeySink::SendKeySequence(events, count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Filled in before recording, so the record holds the scan codes the sink receives.
        events[i].scanCode = forward_->ScanCode(events[i].virtualKey);
        this->events.push_back(events[i]);
    }
    forward_->SendKeySequence(events, count);
}

}  // namespace vantrel::monitor
