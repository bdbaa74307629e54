// The serial layer's error: the OS error code of the call that failed, and where it failed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vantrel {

class CSerialException : public std::runtime_error {
  public:
    // `context` names the port and the step, e.g. "Configuring COM5".
    CSerialException(std::uint32_t errorCode, const std::string& context);

    // The OS text of the code, cut to maxChars - 1 characters; false (and empty) when the OS has
    // no text for it.
    bool GetErrorMessage(std::string& text, std::size_t maxChars) const;

    std::uint32_t errorCode;
    std::string context;
};

// Raises CSerialException for `errorCode`; the single raising routine of the serial layer.
[[noreturn]] void ThrowSerialException(std::uint32_t errorCode, const std::string& context);

// The OS's own text for an error code, without a trailing line break; empty when it has none.
// Each platform supplies it.
std::string SystemErrorText(std::uint32_t errorCode);

}  // namespace vantrel
