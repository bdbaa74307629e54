// What the search reads as a reading in bytes heard at a setting other than the scale's, by the
// line model: the evidence behind counting a bare number (a line that says no status) as a
// reading.
#include <gtest/gtest.h>

#include <cstdio>

#include "ScaleFormats.h"
#include "UartModel.h"
#include "search/LineClues.h"
#include "search/SearchSetting.h"

namespace vantrel::scalesim {
namespace {

struct Heard {
    int pairs = 0;   // scale and receiver at different rates
    int found = 0;   // ... where a reading was read anyway
    int unsaid = 0;  // ... one that says no status
};

void Count(const std::string& printout, const LineEnd& scale, const LineEnd& heard, Heard& h) {
    // At the scale's own rate a framing that differs only in parity reads the printout as it
    // is: the search then finds the scale's own line, not noise.
    if (scale.baudRate == heard.baudRate) return;
    ++h.pairs;
    std::string lines;
    for (int i = 0; i < 3; ++i) lines += printout;
    const std::string bytes =
        Deliver(Receive(Serialise(lines, scale.line), scale.baudRate, heard), ErrorRules{});
    for (const bool sevenBits : {false, true}) {
        if (const auto reading = FindReading(bytes, true, sevenBits)) {
            ++h.found;
            if (reading->reading.status == ReadingStatus::Unsaid) ++h.unsaid;
            std::printf("%zu-byte printout read at %u %s heard at %u %s: \"%s\"\n", printout.size(),
                        scale.baudRate, scale.line.Text().c_str(), heard.baudRate,
                        heard.line.Text().c_str(), reading->line.c_str());
            return;
        }
    }
}

// Every scale of the simulator's formats, and two that print bare numbers, at every rate and
// framing the search tries, heard at every other rate: nothing there reads as a reading. (While
// any bare number counted, a 7E1 MT-SICS scale heard at half its rate read as "8" CR.)
TEST(SearchClueModelTest, AtAWrongRateNothingReadsAsAReading) {
    Heard heard;
    const std::vector<std::string> printouts = {FormatReading("and", {12.34, 0, true}),
                                                FormatReading("sics", {12.34, 0, true}),
                                                FormatReading("sbi", {12.34, 0, true}),
                                                FormatReading("ohaus", {12.34, 0, true}),
                                                FormatReading("toledo", {12.34, 0, true}),
                                                "000013.5\r\n",
                                                "-  186.65g \r\n"};
    for (const std::string& printout : printouts) {
        for (const std::uint32_t scaleRate : SearchBaudRates()) {
            for (const LineSettings& scaleLine : SearchFramings()) {
                for (const std::uint32_t rate : SearchBaudRates()) {
                    for (const LineSettings& line : SearchFramings()) {
                        Count(printout, {scaleRate, scaleLine}, {rate, line}, heard);
                    }
                }
            }
        }
    }
    std::printf("%d wrong rates: %d read as a reading, %d of them as a bare number\n", heard.pairs,
                heard.found, heard.unsaid);
    EXPECT_EQ(heard.found, 0);
}

}  // namespace
}  // namespace vantrel::scalesim
