// The OS text of an errno value.
#include "SystemErrorText.h"

#include <cstring>

namespace vantrel {

std::string SystemErrorText(std::uint32_t errorCode) {
    if (errorCode == 0) return {};
    char buffer[256] = {};
    // GNU strerror_r returns the text, which may or may not live in `buffer`.
    const char* text = strerror_r(static_cast<int>(errorCode), buffer, sizeof buffer);
    return text != nullptr ? text : "";
}

}  // namespace vantrel
