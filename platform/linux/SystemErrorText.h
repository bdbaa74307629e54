// The OS's own text for an errno value, for the messages of the Linux serial layer.
#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// Without a trailing line break; empty for 0.
std::string SystemErrorText(std::uint32_t errorCode);

}  // namespace vantrel
