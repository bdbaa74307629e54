// The line model behind the search's rule that a port silent at 9600 8N1 has no scale printing
// by itself at any rate or framing of the lists: every such scale brings bytes there.
#include <gtest/gtest.h>

#include "ScaleFormats.h"
#include "UartModel.h"
#include "search/SearchSetting.h"

namespace vantrel::scalesim {
namespace {

TEST(SilentLineModelTest, EveryPrintingScaleBringsBytesAtEightN1AtEveryListedRate) {
    for (const std::uint32_t scaleRate : SearchBaudRates()) {
        for (const char* framing : {"8N1", "7E1", "7O1", "8E1", "7E2", "8N2", "7M1"}) {
            LineEnd scale{scaleRate, {}};
            ASSERT_TRUE(LineSettings::ParseFraming(framing, scale.line));
            for (const char* format : {"and", "sics", "sbi", "ohaus", "toledo"}) {
                const std::string line = FormatReading(format, {12.34, 0, true});
                for (const std::uint32_t rate : SearchBaudRates()) {
                    const auto frames =
                        Receive(Serialise(line, scale.line), scale.baudRate, {rate, {}});
                    EXPECT_FALSE(Deliver(frames, ErrorRules{}).empty())
                        << format << " at " << scaleRate << " " << framing << ", heard at " << rate;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vantrel::scalesim
