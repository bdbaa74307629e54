// Discovery of HID scales in a sysfs-like folder, and the uevent lines it reads.
#include <gtest/gtest.h>

#include <ostream>

#include "FakeHidScaleRun.h"
#include "HidUevent.h"
#include "HidrawDiscovery.h"

namespace vantrel::test {
namespace {

// Nothing is served, so the listing has to work from sysfs alone; the device paths it returns have
// no node behind them.
TEST(HidrawDiscovery, ListsOnlyTheScalesByNumber) {
    FakeHidScaleRun run;  // hidraw0: a DYMO M10
    run.AddSysfsDevice("hidraw1", "HID_ID=0003:0000046D:0000C52B\nHID_NAME=Logitech Receiver\n",
                       KeyboardDescriptor());
    // This one is added before hidraw2 and must still be listed after it: by number 2 comes before
    // 10, while as text "hidraw10" would come first.
    run.AddSysfsDevice("hidraw10", "HID_ID=0003:00000EB8:0000F000\nHID_NAME=Mettler Toledo PS60\n",
                       ScaleDescriptor());
    run.AddSysfsDevice("hidraw2", "HID_ID=0003:00000B67:0000555E\n", ScaleDescriptor());
    // The descriptor is a scale's, but without HID_ID there is no vendor or product, so the entry
    // is left out. hidraw1 is left out for its keyboard descriptor, which leaves three of five.
    run.AddSysfsDevice("hidraw3", "HID_NAME=No identity\n", ScaleDescriptor());
    const std::vector<HidScaleEntry> scales = ListHidScales(run.root());
    ASSERT_EQ(scales.size(), 3u);
    EXPECT_EQ(scales[0].devicePath, run.root() + "/dev/hidraw0");
    EXPECT_EQ(scales[0].identity.name, "DYMO M10 Scale");
    EXPECT_EQ(scales[0].identity.serial, "DYM0123456");
    EXPECT_EQ(scales[1].devicePath, run.root() + "/dev/hidraw2");
    // A missing HID_NAME leaves the name empty and does not keep the scale off the list.
    EXPECT_EQ(scales[1].identity.name, "");
    EXPECT_EQ(scales[1].identity.vendor, 0x0B67);
    EXPECT_EQ(scales[2].devicePath, run.root() + "/dev/hidraw10");
    EXPECT_EQ(scales[2].identity.vendor, 0x0EB8);
    EXPECT_EQ(scales[2].identity.product, 0xF000);
}

TEST(HidrawDiscovery, NoFolderNoScales) {
    EXPECT_TRUE(ListHidScales("/nonexistent-vantrel-root").empty());
}

// With `valid` false the fields after it are not compared and only fill the row.
struct UeventCase {
    const char* text;
    bool valid;
    std::uint32_t bus;
    std::uint16_t vendor, product;
    const char* name;
    const char* serial;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside UeventCase; without
// it a failing case would be printed as raw bytes.
void PrintTo(const UeventCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class HidUeventTest : public ::testing::TestWithParam<UeventCase> {};

TEST_P(HidUeventTest, ReadsTheIdentity) {
    const UeventCase& c = GetParam();
    HidDeviceIdentity identity;
    ASSERT_EQ(ParseHidUevent(c.text, identity), c.valid) << c.text;
    if (!c.valid) return;
    EXPECT_EQ(identity.bus, c.bus);
    EXPECT_EQ(identity.vendor, c.vendor);
    EXPECT_EQ(identity.product, c.product);
    EXPECT_EQ(identity.name, c.name);
    EXPECT_EQ(identity.serial, c.serial);
}

// The second case has its lines in another order, no newline at the end and a name with its own
// equals sign, so only the first one splits the line. The refused ones are a vendor of 0x10922,
// which does not fit 16 bits and must not be cut to 0x0922, an id with two parts instead of three,
// one with a letter that is no hex digit, and a text without HID_ID.
INSTANTIATE_TEST_SUITE_P(
    Uevents, HidUeventTest,
    ::testing::Values(UeventCase{"HID_ID=0003:00000922:00008009\nHID_NAME=DYMO M10\nHID_UNIQ=X1\n",
                                 true, 3, 0x0922, 0x8009, "DYMO M10", "X1"},
                      UeventCase{"DRIVER=hid-generic\nHID_NAME=A=B\nHID_ID=0005:00000EB8:0000F001",
                                 true, 5, 0x0EB8, 0xF001, "A=B", ""},
                      UeventCase{"HID_ID=0003:00010922:00008009\n", false, 0, 0, 0, "", ""},
                      UeventCase{"HID_ID=0003:00000922\n", false, 0, 0, 0, "", ""},
                      UeventCase{"HID_ID=0003:0000092g:00008009\n", false, 0, 0, 0, "", ""},
                      UeventCase{"HID_NAME=DYMO M10\n", false, 0, 0, 0, "", ""}));

}  // namespace
}  // namespace vantrel::test
