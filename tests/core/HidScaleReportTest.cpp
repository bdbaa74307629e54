// HID scale input reports read into readings, and report descriptors told apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "hid/HidScaleDescriptor.h"
#include "hid/HidScaleReport.h"

namespace vantrel::test {
namespace {

using S = ReadingStatus;
using Bytes = std::vector<std::uint8_t>;

struct ReportCase {
    Bytes report;
    S status;
    const char* text;  // the value with its minus; "" without a value
    const char* unit;
    const char* error = "";
};

void PrintTo(const ReportCase& c, std::ostream* out) {
    for (std::uint8_t b : c.report) *out << std::hex << int(b) << ' ';
}

class HidReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(HidReportTest, ReadsTheReading) {
    const ReportCase& c = GetParam();
    const auto reading = DecodeHidScaleReport(c.report.data(), c.report.size());
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->family, ReadingFamily::Hid);
    EXPECT_EQ(reading->status, c.status);
    EXPECT_EQ(reading->Text(), c.text);
    EXPECT_EQ(reading->unit, c.unit);
    EXPECT_EQ(reading->error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, HidReportTest,
    ::testing::Values(
        // The usage tables' example: stable, ounces, exponent -1, raw 25.
        ReportCase{{0x03, 0x04, 0x0B, 0xFF, 0x19, 0x00}, S::Stable, "2.5", "oz"},
        ReportCase{{0x03, 0x04, 0x02, 0x00, 0x34, 0x12}, S::Stable, "4660", "g"},
        ReportCase{{0x03, 0x03, 0x0C, 0xFE, 0x05, 0x00}, S::Moving, "0.05", "lb"},
        ReportCase{{0x03, 0x02, 0x02, 0x00, 0x00, 0x00}, S::Stable, "0", "g"},
        ReportCase{{0x03, 0x02, 0x0B, 0xFF, 0x00, 0x00}, S::Stable, "0.0", "oz"},
        ReportCase{{0x03, 0x04, 0x03, 0xFD, 0xE8, 0x03}, S::Stable, "1.000", "kg"},
        ReportCase{{0x03, 0x04, 0x02, 0x01, 0x0C, 0x00}, S::Stable, "120", "g"},
        ReportCase{{0x03, 0x04, 0x02, 0x00, 0xFF, 0xFF}, S::Stable, "65535", "g"},
        ReportCase{{0x03, 0x05, 0x02, 0x00, 0x0A, 0x00}, S::Underload, "-10", "g"},
        ReportCase{{0x03, 0x05, 0x02, 0x00, 0x00, 0x00}, S::Underload, "0", "g"},
        ReportCase{{0x03, 0x06, 0x0C, 0xFF, 0x00, 0x00}, S::Overload, "0.0", "lb"},
        ReportCase{{0x03, 0x01, 0x02, 0x00, 0x00, 0x00}, S::Error, "", "g", "fault"},
        ReportCase{{0x03, 0x07, 0x02, 0x00, 0x00, 0x00}, S::Error, "", "g", "needs calibration"},
        ReportCase{{0x03, 0x08, 0x02, 0x00, 0x00, 0x00}, S::Error, "", "g", "needs re-zeroing"},
        ReportCase{{0x03, 0x09, 0x02, 0x00, 0x00, 0x00}, S::Error, "", "g", "status 9"},
        // Some scales carry the reading in report 4; a longer buffer keeps its tail unread.
        ReportCase{{0x04, 0x04, 0x0C, 0xFF, 0x2A, 0x00, 0x77, 0x77}, S::Stable, "4.2", "lb"},
        ReportCase{{0x03, 0x04, 0x0D, 0x00, 0x01, 0x00}, S::Stable, "1", ""}));

TEST(HidReport, UnitsFollowTheUsageTable) {
    const char* const expected[] = {"mg",  "g", "kg",  "ct",  "tael", "gr",
                                    "dwt", "t", "ton", "ozt", "oz",   "lb"};
    for (std::uint8_t code = 1; code <= 12; ++code) {
        EXPECT_STREQ(HidUnitText(code), expected[code - 1]) << int(code);
    }
    EXPECT_STREQ(HidUnitText(0), "");
    EXPECT_STREQ(HidUnitText(200), "");
}

TEST(HidReport, NoReadingInOtherReports) {
    const Bytes notReadings[] = {
        {0x03, 0x00, 0x00, 0x00, 0x00, 0x00},  // all zero after the ID: a scale waking up
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x01, 0x04, 0x0B, 0xFF, 0x19, 0x00},  // a feature report
        {0x05, 0x04, 0x0B, 0xFF, 0x19, 0x00},
        {0x03, 0x04, 0x0B, 0xFF, 0x19},  // cut short
        {},
    };
    for (const Bytes& report : notReadings) {
        EXPECT_FALSE(DecodeHidScaleReport(report.data(), report.size()).has_value())
            << ::testing::PrintToString(report);
    }
}

// The report descriptor of a typical shipping scale: Scales application collection holding the
// reading report 3, then the control output report 2.
const Bytes kScaleDescriptor = {
    0x05, 0x8D, 0x09, 0x01, 0xA1, 0x01,  // Usage Page Scales, Usage Scales, Application
    0x85, 0x03, 0x09, 0x20, 0xA1, 0x02,  // Report ID 3, Scale Data Report, Logical
    0x15, 0x00, 0x25, 0x0F, 0x75, 0x08, 0x95, 0x01, 0x09, 0x70, 0x81, 0x02, 0x09, 0x40, 0x75, 0x10,
    0x95, 0x01, 0x81, 0x02, 0xC0, 0x85, 0x02, 0x09, 0x80, 0x75, 0x08, 0x95, 0x01, 0x91, 0x02, 0xC0};

TEST(HidDescriptor, KnowsAScale) {
    EXPECT_TRUE(DescribesHidScale(kScaleDescriptor.data(), kScaleDescriptor.size()));
    // A four-byte usage that carries the page itself, after a long item.
    const Bytes extendedUsage = {0xFE, 0x01, 0x10, 0x00, 0x0B, 0x01,
                                 0x00, 0x8D, 0x00, 0xA1, 0x01, 0xC0};
    EXPECT_TRUE(DescribesHidScale(extendedUsage.data(), extendedUsage.size()));
    // The scale collection after a vendor collection.
    const Bytes second = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0xC0,
                          0x05, 0x8D, 0x09, 0x01, 0xA1, 0x01, 0xC0};
    EXPECT_TRUE(DescribesHidScale(second.data(), second.size()));
}

TEST(HidDescriptor, TellsOtherDevicesApart) {
    const Bytes others[] = {
        {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0xC0},  // a keyboard
        {0x05, 0x8D, 0x09, 0x20, 0xA1, 0x01, 0xC0},  // a scale usage, not the Scales one
        {0x05, 0x8D, 0x09, 0x01, 0xA1, 0x02, 0xC0},  // not an application collection
        // The usage is spent by the input item before the collection.
        {0x05, 0x8D, 0x09, 0x01, 0x81, 0x02, 0xA1, 0x01, 0xC0},
        {0x05, 0x8D, 0x09},  // cut inside an item
        {0xFE, 0x40, 0x00},  // a long item running past the end
        {},
    };
    for (const Bytes& descriptor : others) {
        EXPECT_FALSE(DescribesHidScale(descriptor.data(), descriptor.size()))
            << ::testing::PrintToString(descriptor);
    }
    const Bytes cut(kScaleDescriptor.begin(), kScaleDescriptor.begin() + 4);
    EXPECT_FALSE(DescribesHidScale(cut.data(), cut.size()));
}

}  // namespace
}  // namespace vantrel::test
