// The user's own format: any pattern (the input's first line) and any lines after it. A pattern
// either reads or names its fault; a line either reads whole as an "own" reading or not at all,
// in one pass.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "readings/OwnFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantrel;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\n');
    const std::string_view pattern = input.substr(0, end);
    OwnFormatError error;
    const auto format = OwnFormat::Parse(pattern, error);
    if (format.has_value() != (error.fault == OwnFormatFault::None)) std::abort();
    if (!format || end == std::string_view::npos) return 0;
    std::string_view rest = input.substr(end + 1);
    while (!rest.empty()) {
        const std::size_t cut = rest.find('\n');
        const auto reading = format->Read(rest.substr(0, cut));
        if (reading && reading->family != ReadingFamily::Own) std::abort();
        if (reading && !reading->HasValue()) std::abort();
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return 0;
}
