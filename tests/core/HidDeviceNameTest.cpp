// The IDs and names HID scales are shown and looked up by.
#include <gtest/gtest.h>

#include "hid/HidDeviceName.h"

namespace vantrel::test {
namespace {

// Checks that a pair of hex IDs is read into two 16-bit numbers and written back in one form,
// which names also carry.
TEST(VendorProduct, ReadsAndWritesHexPairs) {
    std::uint16_t vendor = 0, product = 0;
    EXPECT_TRUE(ParseVendorProduct("0922:8009", vendor, product));
    EXPECT_EQ(VendorProductText(vendor, product), "0922:8009");
    // Three digits are enough to read; writing pads to four in lower case, so EB8 becomes 0eb8.
    EXPECT_TRUE(ParseVendorProduct("EB8:F000", vendor, product));
    EXPECT_EQ(VendorProductText(vendor, product), "0eb8:f000");
    for (const char* bad : {"0922", "0922:", ":8009", "09220:8009", "0922:8009x", "/dev/hidraw0"}) {
        EXPECT_FALSE(ParseVendorProduct(bad, vendor, product)) << bad;
    }
}

TEST(HidScaleName, MakerAndProductWithTheIds) {
    EXPECT_EQ(HidScaleName("DYMO M10 Scale", 0x0922, 0x8009), "DYMO M10 Scale (0922:8009)");
    // Without a name the IDs stand without brackets.
    EXPECT_EQ(HidScaleName("", 0x0B67, 0x555E), "HID scale 0b67:555e");
}

}  // namespace
}  // namespace vantrel::test
