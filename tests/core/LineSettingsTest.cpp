// The line's text form, and what the reader makes of marked and 7-bit bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "serial/LineSettings.h"
#include "serial/ReceivedByteFilter.h"

namespace vantrel::test {
namespace {

using namespace std::string_literals;

TEST(LineSettingsTest, TextAndFramingReadBack) {
    for (const char* text : {"8N1", "7E1", "7O1", "8M2", "7S2", "8E2"}) {
        LineSettings line;
        // Set to something other than the framing text can express, so that a parse resetting the
        // whole struct would be noticed.
        line.flow = FlowControl::XonXoff;
        ASSERT_TRUE(LineSettings::ParseFraming(text, line)) << text;
        EXPECT_EQ(line.Text(), text);
        EXPECT_EQ(line.flow, FlowControl::XonXoff);  // framing only
    }
    LineSettings line;
    ASSERT_TRUE(LineSettings::ParseFraming("7e1", line));
    EXPECT_EQ(line.Text(), "7E1");
    // Start bit, data bits, parity bit if there is one, and stop bits: 7E1 is 1+7+1+1 = 10, 8N1 is
    // 1+8+0+1 = 10, and 8O2 is 1+8+1+2 = 12.
    EXPECT_EQ(FrameBits(line), 10);
    EXPECT_EQ(FrameBits(LineSettings{}), 10);
    EXPECT_EQ(FrameBits(LineSettings{8, Parity::Odd, 2}), 12);
}

TEST(LineSettingsTest, OtherTextLeavesTheLineAlone) {
    // "8N1 " and "8N10" begin with a valid framing, so the whole text has to match and not just
    // its first three characters.
    for (const char* text : {"", "9N1", "6N1", "8X1", "8N3", "8N", "8N1 ", "N81", "8N10"}) {
        // Starts from 7E2, so a parse that stored the 8 of "8X1" before failing at the X would
        // show.
        LineSettings line{7, Parity::Even, 2};
        EXPECT_FALSE(LineSettings::ParseFraming(text, line)) << text;
        EXPECT_EQ(line.Text(), "7E2");
    }
}

std::string Filtered(ReceivedByteFilter& filter, std::string bytes) {
    auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
    // The filter works in place and returns how many bytes are left, so the string is cut to that
    // count.
    bytes.resize(filter.Filter(data, static_cast<std::uint32_t>(bytes.size())));
    return bytes;
}

struct FilterCase {
    const char* name;
    LineSettings line;
    // With marks on, 0xFF is an escape: 0xFF 0x00 x is the byte x received with an error, and a
    // doubled 0xFF is one real 0xFF.
    bool marked;
    // All reads go through one filter, so a mark may begin in one and end in another.
    std::vector<std::string> reads;  // each Filter call's bytes
    std::string expected;            // all that came out, in order
    std::uint64_t errors;
};

// GoogleTest finds this by argument lookup and prints the name for a case instead of its raw
// bytes.
void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.name;
}

class ReceivedByteFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ReceivedByteFilterTest, KeepsTheDataAndCountsTheMarks) {
    const FilterCase& c = GetParam();
    ReceivedByteFilter filter;
    filter.Reset(c.line, c.marked);
    std::string out;
    for (const std::string& read : c.reads) out += Filtered(filter, read);
    EXPECT_EQ(out, c.expected) << c.name;
    EXPECT_EQ(filter.errors(), c.errors) << c.name;
}

const LineSettings k8N1{};
const LineSettings k7E1{7, Parity::Even, 1};
const LineSettings k8E1{8, Parity::Even, 1};

// The s suffix keeps the zero bytes, where a plain C string would end at the first. For the 7-bit
// case, D3 54 AC with bit 7 cleared is 53 54 2C, "ST,". In "7 bits after the mark", FF 00 goes as
// the mark and B2 B3 become 32 33, "23", with one error.
INSTANTIATE_TEST_SUITE_P(
    Table, ReceivedByteFilterTest,
    // Octal escapes, so a digit after a 0 byte stays a digit of its own.
    ::testing::Values(
        FilterCase{"8N1 passes every byte", k8N1, false, {"\377\000\261 1"s}, "\377\000\261 1"s, 0},
        FilterCase{"7 bits clear bit 7", k7E1, false, {"\323\124\254"s}, "ST,"s, 0},
        FilterCase{"a mark keeps its byte", k8E1, true, {"1\377\00023"s}, "123"s, 1},
        FilterCase{"a doubled 0xFF is one", k8E1, true, {"\377\377A"s}, "\377A"s, 0},
        FilterCase{"a mark split over reads", k8E1, true, {"A\377"s, "\000"s, "BC"s}, "ABC"s, 1},
        FilterCase{"a doubled 0xFF split", k8E1, true, {"\377"s, "\377"s}, "\377"s, 0},
        FilterCase{"a break is a 0 with an error", k8E1, true, {"\377\000\000"s}, "\000"s, 1},
        FilterCase{"7 bits after the mark", k7E1, true, {"\377\000\262\263"s}, "23"s, 1},
        FilterCase{"two marks in a row", k8E1, true, {"\377\000a\377\000b"s}, "ab"s, 2}),
    [](const auto& info) {
        std::string name;
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so other
        // characters become '_'; the results must stay distinct.
        for (const char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
        return name;
    });

TEST(ReceivedByteFilterTest, ANewOpeningStartsAfresh) {
    ReceivedByteFilter filter;
    filter.Reset(k8E1, true);
    // The last 0xFF begins a mark that is never finished. Had Reset kept it, the next read's 0 and
    // '2' would complete it and come out as "2" alone, not as both bytes.
    EXPECT_EQ(Filtered(filter,
                       "\xFF\x00"
                       "1\xFF"s),
              "1");
    filter.Reset(k8E1, true);
    EXPECT_EQ(filter.errors(), 0u);
    EXPECT_EQ(Filtered(filter,
                       "\0"
                       "2"s),
              "\0"
              "2"s);
}

}  // namespace
}  // namespace vantrel::test
