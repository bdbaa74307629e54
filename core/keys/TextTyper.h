// Types a rendered reading: its text as characters, its Tab and Enter as keys.
#pragma once

#include <chrono>
#include <vector>

#include "KeySink.h"
#include "KeystrokeOwner.h"
#include "output/ReadingTemplate.h"

namespace vantrel {

class TextTyper {
  public:
    explicit TextTyper(KeySink& keys) : keys_(keys) {}

    // Types `pieces` for `owner` under the same guard, pause and typing method as a received
    // chunk. False when the guard typed nothing (the program's own window has the focus, the
    // port is closed); a stop part-way returns true.
    bool Type(const KeystrokeOwner& owner, const std::vector<TypedPiece>& pieces);

  private:
    void TypeText(const std::string& utf8);
    void PressAndRelease(std::uint8_t virtualKey, bool shift, char32_t character);
    void Flush();

    KeySink& keys_;
    std::vector<KeyEvent> pending_;
    std::chrono::milliseconds keyDelay_{0};
    std::int32_t method_ = TypeByLayout;
    bool stopped_ = false;
    std::chrono::steady_clock::time_point lastKeySent_{};
};

// The code points of UTF-8 text; a byte that starts no valid sequence is left out.
std::vector<char32_t> DecodeUtf8(const std::string& text);
// Appends `c` to `text` in UTF-8.
void AppendUtf8(std::string& text, char32_t c);

}  // namespace vantrel
