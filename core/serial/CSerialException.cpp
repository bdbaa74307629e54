// CSerialException: "<context>: <OS text>" as its message.
#include "CSerialException.h"

namespace vantrel {
namespace {

// Builds the serial layer's exception: the message is composed once at construction, while the
// code, context and OS text stay available as separate fields. With code 5, context "Opening COM5"
// and no OS text, the message is "Opening COM5: error 5".
std::string Describe(std::uint32_t code, const std::string& context,
                     const std::string& systemText) {
    std::string text = systemText;
    if (text.empty()) text = "error " + std::to_string(code);
    return context.empty() ? text : context + ": " + text;
}

}  // namespace

CSerialException::CSerialException(std::uint32_t code, const std::string& where,
                                   const std::string& osText)
    : std::runtime_error(Describe(code, where, osText)),
      errorCode(code),
      context(where),
      systemText(osText) {}

bool CSerialException::GetErrorMessage(std::string& text, std::size_t maxChars) const {
    text = systemText;
    if (text.empty()) return false;
    // Zero is handled apart because maxChars - 1 would wrap to a huge unsigned value. One place is
    // kept for a terminator, so a limit of 7 leaves 6 characters; the result is true even when the
    // cut leaves nothing.
    if (maxChars == 0) {
        text.clear();
    } else if (text.size() > maxChars - 1) {
        text.resize(maxChars - 1);
    }
    return true;
}

void ThrowSerialException(std::uint32_t errorCode, const std::string& context,
                          const std::string& systemText) {
    throw CSerialException(errorCode, context, systemText);
}

}  // namespace vantrel
