// From the friendly names the system gives serial ports to the rows of the port list.
#include "PortDiscovery.h"

#include <algorithm>
#include <climits>

namespace vantrel {
namespace {

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal digits to int the way _wtoi does it: empty is 0, too large saturates.
std::int32_t DigitsToInt(const std::string& digits) {
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t PortNumberFromFriendlyName(const std::string& friendlyName) {
    // Names like "Adapter X2 (COM4)" carry digits of their own; the port is the one named by COM.
    for (std::size_t at = friendlyName.rfind("COM"); at != std::string::npos;
         at = at == 0 ? std::string::npos : friendlyName.rfind("COM", at - 1)) {
        std::size_t end = at + 3;
        while (end < friendlyName.size() && IsAsciiDigit(friendlyName[end])) ++end;
        if (end > at + 3) return DigitsToInt(friendlyName.substr(at + 3, end - at - 3));
    }
    std::string digits;
    std::copy_if(friendlyName.begin(), friendlyName.end(), std::back_inserter(digits),
                 IsAsciiDigit);
    return DigitsToInt(digits);
}

std::vector<std::int32_t> PortNumbersFromNames(const std::vector<std::string>& friendlyNames) {
    std::vector<std::int32_t> numbers;
    numbers.reserve(friendlyNames.size());
    for (const std::string& name : friendlyNames)
        numbers.push_back(PortNumberFromFriendlyName(name));
    return numbers;
}

std::int32_t PortListLength(const std::vector<std::int32_t>& portNumbers) {
    // Only the last port found decides, so a long list needs its highest port discovered last.
    if (portNumbers.empty() || portNumbers.back() < 21) return 20;
    return std::min(portNumbers.back(), 99);
}

std::vector<std::string> FillPortList(const std::vector<std::string>& portNames,
                                      const std::vector<std::int32_t>& portNumbers) {
    const std::int32_t length = PortListLength(portNumbers);
    const std::size_t known = std::min(portNames.size(), portNumbers.size());
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(length));
    for (std::int32_t port = 1; port <= length; ++port) {
        auto found = std::find(portNumbers.begin(), portNumbers.begin() + known, port);
        rows.push_back(found != portNumbers.begin() + known
                           ? portNames[static_cast<std::size_t>(found - portNumbers.begin())]
                           : "COM" + std::to_string(port));
    }
    return rows;
}

}  // namespace vantrel
