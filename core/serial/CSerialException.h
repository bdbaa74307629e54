// The serial layer's error: the OS error code of the call that failed, and where it failed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vantrel {

class CSerialException : public std::runtime_error {
  public:
    // `context` names the port and the step, e.g. "Configuring COM5"; `systemText` is the OS's
    // own text for the code (empty when it has none).
    CSerialException(std::uint32_t errorCode, const std::string& context,
                     const std::string& systemText);

    // The OS text of the code, cut to maxChars - 1 characters; false (and empty) when the OS has
    // no text for it.
    bool GetErrorMessage(std::string& text, std::size_t maxChars) const;

    std::uint32_t errorCode;
    std::string context;
    std::string systemText;
};

// Raises CSerialException for `errorCode`; the single raising routine of the serial layer.
[[noreturn]] void ThrowSerialException(std::uint32_t errorCode, const std::string& context,
                                       const std::string& systemText);

}  // namespace vantrel
