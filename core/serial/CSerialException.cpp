// CSerialException: "<context>: <OS text>" as its message.
#include "CSerialException.h"

namespace vantrel {
namespace {

std::string Describe(std::uint32_t code, const std::string& context) {
    std::string text = SystemErrorText(code);
    if (text.empty()) text = "error " + std::to_string(code);
    return context.empty() ? text : context + ": " + text;
}

}  // namespace

CSerialException::CSerialException(std::uint32_t code, const std::string& where)
    : std::runtime_error(Describe(code, where)), errorCode(code), context(where) {}

bool CSerialException::GetErrorMessage(std::string& text, std::size_t maxChars) const {
    text = SystemErrorText(errorCode);
    if (text.empty()) return false;
    if (maxChars == 0) {
        text.clear();
    } else if (text.size() > maxChars - 1) {
        text.resize(maxChars - 1);
    }
    return true;
}

void ThrowSerialException(std::uint32_t errorCode, const std::string& context) {
    throw CSerialException(errorCode, context);
}

}  // namespace vantrel
