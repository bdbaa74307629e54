// SearchSetting: the rate order comes from the baud list, so a rate added there is searched too.
#include "SearchSetting.h"

#include <algorithm>
#include <cstdlib>

#include "app/Strings.h"

namespace vantrel {
namespace {

// Supplies the rates, framings and requests a search goes through, and the time bytes take on the
// line. The rates are read from the display texts of the baud list, then reordered so that the
// common ones lead.
constexpr std::uint32_t kCommonRates[] = {9600, 2400, 1200, 4800, 19200};

std::vector<std::uint32_t> BaudListRates() {
    std::vector<std::uint32_t> rates;
    for (std::size_t i = 0; i < kBaudEntryCount; ++i) {
        const char* text = Text(UiLanguage::English, BaudRateText(i));
        // strtoul stops at the first character that is not a digit, so text after the number is
        // ignored.
        rates.push_back(static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)));
    }
    return rates;
}

}  // namespace

std::string SearchSetting::Text() const {
    return std::to_string(baudRate) + " " + line.Text();
}

LineSettings SearchSetting::LineAsOpened() const {
    LineSettings opened = line;
    opened.flow = FlowControl::NoFlow;
    opened.raiseDtrRts = true;
    return opened;
}

std::vector<std::uint32_t> SearchBaudRates() {
    const std::vector<std::uint32_t> listed = BaudListRates();
    std::vector<std::uint32_t> rates;
    for (const std::uint32_t rate : kCommonRates) {
        // A common rate missing from the baud list is not tried. A list of 1200, 9600, 38400 gives
        // 9600, 1200, 38400.
        if (std::find(listed.begin(), listed.end(), rate) != listed.end()) rates.push_back(rate);
    }
    for (const std::uint32_t rate : listed) {
        if (std::find(rates.begin(), rates.end(), rate) == rates.end()) rates.push_back(rate);
    }
    return rates;
}

std::vector<LineSettings> SearchFramings() {
    std::vector<LineSettings> framings;
    for (const char* text : {"8N1", "7E1", "7O1"}) {
        LineSettings line;
        LineSettings::ParseFraming(text, line);
        framings.push_back(line);
    }
    return framings;
}

std::vector<RequestPreset> SearchRequests() {
    return {RequestPreset::AandD, RequestPreset::MtSics, RequestPreset::Sartorius,
            RequestPreset::Ohaus};
}

SearchScope SearchScope::FixedLine(std::uint32_t baudRate) {
    SearchScope scope;
    scope.rates = {baudRate};
    scope.framings = {LineSettings{}};
    return scope;
}

double LineSeconds(std::size_t byteCount, const SearchSetting& setting) {
    // The cast comes first, so short times keep their fraction: 12 bytes of 10 bits at 2400 baud
    // take 0.05 s. The rate must not be zero.
    return static_cast<double>(byteCount) * FrameBits(setting.line) / setting.baudRate;
}

}  // namespace vantrel
