// Which receiver settings bring bytes at all from a scale at another rate and framing: the line
// model's answer, behind the search's rule that a port silent at one 8N1 rate is silent at all.
#include <cstdio>
#include <string>
#include <vector>

#include "ScaleFormats.h"
#include "UartModel.h"
#include "search/LineClues.h"
#include "search/SearchSetting.h"

namespace {

using namespace vantrel;
using namespace vantrel::scalesim;

// A receiver at 8N1 as the search sets it: no parity check, a break read as a 0 byte.
std::string HeardAtEightN1(const std::string& sent, const LineEnd& scale, std::uint32_t rate) {
    const LineEnd receiver{rate, LineSettings{}};
    const auto frames = Receive(Serialise(sent, scale.line), scale.baudRate, receiver);
    return Deliver(frames, ErrorRules{});
}

}  // namespace

int main() {
    const std::vector<std::string> formats = {"and", "sics", "sbi", "ohaus", "toledo"};
    const std::vector<const char*> framings = {"8N1", "7E1", "7O1", "8E1", "7E2", "8N2", "7M1"};
    const std::vector<std::uint32_t> rates = SearchBaudRates();
    std::printf(
        "Bytes heard at 8N1 from ONE reading line (fewest over %zu formats); * = a reading "
        "is found there (bit 7 cleared)\n",
        formats.size());
    std::printf("%-14s", "scale \\ 8N1 at");
    for (const std::uint32_t rate : rates) std::printf("%8u", rate);
    std::printf("\n");
    std::size_t fewestAnywhere = SIZE_MAX;
    int readingsAtWrongRate = 0;
    for (const std::uint32_t scaleRate : rates) {
        for (const char* framing : framings) {
            LineEnd scale{scaleRate, {}};
            LineSettings::ParseFraming(framing, scale.line);
            std::printf("%6u %-7s", scaleRate, framing);
            for (const std::uint32_t rate : rates) {
                std::size_t fewest = SIZE_MAX;
                bool reading = false;
                for (const std::string& format : formats) {
                    const std::string line = FormatReading(format, {12.34, 0, true});
                    const std::string one = HeardAtEightN1(line, scale, rate);
                    fewest = std::min(fewest, one.size());
                    const std::string three = HeardAtEightN1(line + line + line, scale, rate);
                    if (FindReading(three, true, true)) reading = true;
                }
                fewestAnywhere = std::min(fewestAnywhere, fewest);
                if (reading && rate != scaleRate) ++readingsAtWrongRate;
                std::printf("%7zu%c", fewest, reading ? '*' : ' ');
            }
            std::printf("\n");
        }
    }
    std::printf("fewest bytes from one line anywhere: %zu\n", fewestAnywhere);
    std::printf("readings found at a rate that is not the scale's: %d\n", readingsAtWrongRate);
    return 0;
}
