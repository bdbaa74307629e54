// Request presets and the user's escape text.
#include <gtest/gtest.h>

#include "serial/ScaleRequest.h"

namespace vantrel::test {
namespace {

// Checks how request bytes and their typed text turn into each other. Presets give fixed bytes,
// ParseRequestText turns escapes into bytes or refuses the text, and RequestText writes bytes so
// that parsing them gives the same bytes again.
TEST(ScaleRequestTest, PresetsSendTheFamiliesCommands) {
    EXPECT_EQ(PresetRequest(RequestPreset::AandD), "Q\r\n");
    EXPECT_EQ(PresetRequest(RequestPreset::MtSics), "SI\r\n");
    EXPECT_EQ(PresetRequest(RequestPreset::Sartorius), "\x1BP\r\n");
    EXPECT_EQ(PresetRequest(RequestPreset::Ohaus), "IP\r\n");
    EXPECT_EQ(PresetRequest(RequestPreset::Own), "");
}

struct EscapeCase {
    const char* text;
    bool valid;
    // A std::string, so the row for \x00 can expect a NUL byte, where a C string would end.
    std::string bytes;
};

class RequestTextTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(RequestTextTest, ParsesOrRefuses) {
    // Filled beforehand to show that a refused text leaves the caller's bytes as they were.
    std::string bytes = "untouched";
    EXPECT_EQ(ParseRequestText(GetParam().text, bytes), GetParam().valid) << GetParam().text;
    EXPECT_EQ(bytes, GetParam().valid ? GetParam().bytes : "untouched") << GetParam().text;
}

// The escapes are \r, \n, a doubled backslash, and \x with exactly two hex digits in either case.
// Control characters and bytes beyond ASCII are refused unless escaped, and so is an empty text.
// Thirty-two digits pass and thirty-three do not.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestTextTest,
    ::testing::Values(
        EscapeCase{"SI\\r\\n", true, "SI\r\n"}, EscapeCase{"\\x1BP\\r\\n", true, "\x1BP\r\n"},
        EscapeCase{"\\x1bp", true, "\x1Bp"}, EscapeCase{"\\x00", true, std::string(1, '\0')},
        EscapeCase{"\\xFF", true, "\xFF"}, EscapeCase{"a\\\\b", true, "a\\b"},
        EscapeCase{"P", true, "P"}, EscapeCase{"", false, ""}, EscapeCase{"\\", false, ""},
        EscapeCase{"SI\\", false, ""}, EscapeCase{"\\t", false, ""}, EscapeCase{"\\x1", false, ""},
        EscapeCase{"\\x1G", false, ""}, EscapeCase{"\\xG1", false, ""},
        EscapeCase{"SI\r\n", false, ""}, EscapeCase{"caf\xC3\xA9", false, ""},
        EscapeCase{"01234567890123456789012345678901", true, "01234567890123456789012345678901"},
        EscapeCase{"012345678901234567890123456789012", false, ""},
        EscapeCase{"\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r"
                   "\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r\\r",
                   false, ""}));

TEST(ScaleRequestTest, RequestTextReadsBackAsTheSameBytes) {
    // Includes a backslash, a NUL and bytes on both sides of 0x80, which need escaping to come
    // back.
    for (const std::string& bytes : {std::string("SI\r\n"), std::string("\x1BP\r\n"),
                                     std::string("a\\b\x7F\x80"), std::string(1, '\0')}) {
        std::string back;
        ASSERT_TRUE(ParseRequestText(RequestText(bytes), back)) << RequestText(bytes);
        EXPECT_EQ(back, bytes);
    }
    // The round trip would accept any spelling that parses; this fixes the short \r and \n and the
    // upper case hex digits.
    EXPECT_EQ(RequestText("\x1BP\r\n"), "\\x1BP\\r\\n");
}

}  // namespace
}  // namespace vantrel::test
