// How vantrel-monitor writes bytes and key events as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "keys/KeyEvent.h"

namespace vantrel::monitor {

// "+XX" for a press, "-XX" for a release, XX the virtual key in upper-case hex.
std::string EventNotation(const KeyEvent& event);

// The bytes with control bytes and bytes from 127 up written as "<13>".
std::string VisibleBytes(const std::uint8_t* bytes, std::uint32_t count);

// The text the events type on a US layout; keys without a character as "<Enter>", "<Left>"...
std::string TypedText(const std::vector<KeyEvent>& events);

}  // namespace vantrel::monitor
