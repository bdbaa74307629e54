// Key=value lines of sysfs and the hex IDs inside them.
#include "HidUevent.h"

#include <algorithm>
#include <charconv>

namespace vantrel {
namespace {

// Uevent text is walked line by line, split at the first equals sign, and three keys are copied
// into the caller's identity. The ID value goes on to be cut at its two colons and parsed as hex.
// The returned bool concerns the ID alone, so a missing name or serial just leaves that field as
// it was.
template <typename Number>
bool ParseHex(std::string_view text, std::size_t maxDigits, Number& value) {
    if (text.empty() || text.size() > maxDigits) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Parsing stops at the first character that is not a hex digit, so the end check is what
    // rejects "09g2".
    return error == std::errc() && end == text.data() + text.size();
}

// "0003:00000922:00008009": bus, vendor and product, each in hex.
bool ParseHidId(std::string_view text, HidDeviceIdentity& identity) {
    const std::size_t first = text.find(':');
    const std::size_t second = text.find(':', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return false;
    std::uint32_t vendor = 0;
    std::uint32_t product = 0;
    // In "0003:00000922:00008009" the colons are at 4 and 13, so the vendor is the 8 characters
    // from 5, giving 0x0922. The bus is stored directly and may be changed even when false is
    // returned.
    if (!ParseHex(text.substr(0, first), 8, identity.bus) ||
        !ParseHex(text.substr(first + 1, second - first - 1), 8, vendor) ||
        !ParseHex(text.substr(second + 1), 8, product) || vendor > 0xFFFF || product > 0xFFFF) {
        return false;
    }
    identity.vendor = static_cast<std::uint16_t>(vendor);
    identity.product = static_cast<std::uint16_t>(product);
    return true;
}

}  // namespace

bool ParseHidUevent(std::string_view text, HidDeviceIdentity& identity) {
    bool haveId = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // The last line may lack a newline; the clamp then removes just what is left and ends the
        // loop.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "HID_ID") {
            haveId = ParseHidId(value, identity);
        } else if (key == "HID_NAME") {
            identity.name = value;
        } else if (key == "HID_UNIQ") {
            identity.serial = value;
        }
    }
    return haveId;
}

}  // namespace vantrel
