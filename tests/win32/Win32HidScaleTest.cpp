// The Windows HID scale layer under Wine: a device that is not there gives the message a user
// reads, and nothing is read from it.
#include <gtest/gtest.h>

#include "Win32HidScale.h"

namespace vantrel::test {
namespace {

TEST(Win32HidScale, AMissingDeviceSaysWhichAndWhy) {
    Win32HidScale scale;
    EXPECT_FALSE(
        scale.Open(L"\\\\?\\hid#vid_0922&pid_8009#missing#{4d1e55b2-f16f-11cf-88cb-"
                   L"001111000030}",
                   "DYMO M10 Scale (0922:8009)"));
    const std::string failure = scale.OpenFailure();
    EXPECT_EQ(failure.rfind("cannot open the HID scale DYMO M10 Scale (0922:8009): ", 0), 0u)
        << failure;
    EXPECT_GT(failure.size(),
              std::string("cannot open the HID scale DYMO M10 Scale (0922:8009): ").size());
    std::uint8_t buffer[8];
    EXPECT_EQ(scale.Read(buffer, sizeof buffer).kind, HidReadResult::Failed);
}

}  // namespace
}  // namespace vantrel::test
