// The system's own text for a Win32 error code, for the messages of the Win32 serial layer.
#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

// In UTF-8, without its trailing line break; empty for 0 or a code the system has no text for.
std::string SystemErrorText(std::uint32_t errorCode);

}  // namespace vantrel
