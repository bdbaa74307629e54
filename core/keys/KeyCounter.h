// A key sink in front of another that passes every call through and notes what was handed on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "KeySink.h"

namespace vantrel {

class KeyCounter : public KeySink {
  public:
    explicit KeyCounter(KeySink& keys) : keys_(keys) {}
    WindowId ForegroundWindow() override { return keys_.ForegroundWindow(); }
    bool OwnWindowInForeground(WindowId ownWindow) override {
        return keys_.OwnWindowInForeground(ownWindow);
    }
    std::uint8_t ScanCode(std::uint8_t virtualKey) override { return keys_.ScanCode(virtualKey); }
    void SendKey(const KeyEvent& event) override {
        Note(event);
        keys_.SendKey(event);
    }
    void SendKeySequence(KeyEvent* events, std::size_t count) override;

    // Starts a new count; `keepText` says whether the typed text is wanted (for the log).
    void Start(bool keepText) {
        sent = false;
        lastKey = 0;
        keepText_ = keepText;
        typed_.clear();
    }
    // The text typed since Start(true); no more is kept until the next Start(true), so keys
    // typed for no log row never pile up.
    std::string TakeText();
    // What is kept of the typed text so far.
    const std::string& text() const { return typed_; }

    // The last chunk ended with the Enter pressed after its reading: the CR that ends the
    // same line in this chunk presses no second one.
    bool dropLeadingEnter = false;
    bool sent = false;
    std::uint8_t lastKey = 0;  // the last key pressed, Shift aside

  private:
    static bool IsEnter(const KeyEvent& e) {
        return e.virtualKey == Vk::Return && e.character == 0;
    }
    void Note(const KeyEvent& event);

    KeySink& keys_;
    bool keepText_ = false;
    std::string typed_;  // what the keys typed, Tab and Enter as "{tab}", "{enter}"
};

}  // namespace vantrel
