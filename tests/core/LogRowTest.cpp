// The log's CSV rows: columns, separator by decimal mark, quoting, formulas kept out.
#include <gtest/gtest.h>

#include <string>

#include "output/LogRow.h"

namespace vantrel::test {
namespace {

LogEntry Entry(const std::string& line, const std::string& typed) {
    LogEntry e;
    e.time = {2026, 12, 16, 14, 5, 9, 60};
    e.port = "COM5";
    e.reading = *ParseScaleReading(line);
    e.typed = typed;
    e.raw = line;
    return e;
}

struct RowCase {
    const char* line;
    const char* typed;
    const char* mark;
    const char* row;
};

class LogRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(LogRowTest, WritesOneWholeRow) {
    EXPECT_EQ(LogRowText(Entry(GetParam().line, GetParam().typed), NumberForm(GetParam().mark)),
              GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LogRowTest,
    ::testing::Values(
        RowCase{"ST,+00012.30  g\r\n", "12.30{enter}", ".",
                "2026-12-16T14:05:09+01:00,COM5,A&D,12.30,g,stable,12.30{enter},"
                "\"ST,+00012.30  g\\r\\n\"\r\n"},
        // A comma mark: ';' separates, so "12,30" needs no quotes; the raw line's commas none.
        RowCase{"ST,+00012.30  g\r\n", "12,30", ",",
                "2026-12-16T14:05:09+01:00;COM5;A&D;12,30;g;stable;12,30;"
                "ST,+00012.30  g\\r\\n\r\n"},
        // A plain negative number stays a number; the raw line's '-' start is no formula here.
        RowCase{"S D     -0.042 kg\r\n", "-0.042", ".",
                "2026-12-16T14:05:09+01:00,COM5,MT-SICS,-0.042,kg,moving,-0.042,"
                "S D     -0.042 kg\\r\\n\r\n"},
        // What a spreadsheet would run as a formula gets a ' in front; quotes are doubled.
        RowCase{"ST,+00001.00  g\r\n", "=1+1\"x", ".",
                "2026-12-16T14:05:09+01:00,COM5,A&D,1.00,g,stable,\"'=1+1\"\"x\","
                "\"ST,+00001.00  g\\r\\n\"\r\n"},
        // Control bytes of the raw line written out: a Toledo frame, its checksum after CR.
        RowCase{"\x02$0 001234000000\r3", "", ".",
                "2026-12-16T14:05:09+01:00,COM5,Toledo,12.34,kg,stable,,"
                "\\x02$0 001234000000\\r3\r\n"},
        // A reading of no maker's exact layout, read by its shape, says so; a Rinstrum frame
        // names its family.
        RowCase{"US,GS    92.6g  \r\n", "", ".",
                "2026-12-16T14:05:09+01:00,COM5,generic,92.6,g,moving,,"
                "\"US,GS    92.6g  \\r\\n\"\r\n"},
        RowCase{"\x02   12.50G\x03", "12.50", ".",
                "2026-12-16T14:05:09+01:00,COM5,Rinstrum,12.50,,stable,12.50,"
                "\\x02   12.50G\\x03\r\n"}));

TEST(LogRowTest, HeaderNamesTheColumnsWithTheSameSeparator) {
    EXPECT_EQ(LogHeader(','), "time,port,family,value,unit,status,typed,raw\r\n");
    EXPECT_EQ(LogHeader(';'), "time;port;family;value;unit;status;typed;raw\r\n");
}

TEST(LogRowTest, OneFilePerDay) {
    EXPECT_EQ(LogFileName({2026, 1, 2, 23, 59, 59, 0}), "vantrel-2026-01-02.csv");
    EXPECT_EQ(LogFileName({2026, 1, 2, 23, 59, 59, 0}, 2), "vantrel-2026-01-02-2.csv");
}

TEST(LogRowTest, TheHeaderAtAFilesStartNamesItsSeparator) {
    EXPECT_EQ(HeaderSeparator(LogHeader(',') + "2026-"), ',');
    EXPECT_EQ(HeaderSeparator(LogHeader(';')), ';');
    EXPECT_EQ(HeaderSeparator("earlier\r\n"), std::nullopt);
    EXPECT_EQ(HeaderSeparator("time,port"), std::nullopt);
}

TEST(LogRowTest, RawLineEscapes) {
    EXPECT_EQ(EscapedRawLine("a\\b\x7F\xC3\xA9\n"), "a\\\\b\\x7F\\xC3\\xA9\\n");
}

}  // namespace
}  // namespace vantrel::test
