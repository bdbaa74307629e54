// The log: a header in each new day's file, rows in order, a folder that fails said once.
#include <gtest/gtest.h>

#include <string>

#include "FakeReadingPlatform.h"
#include "output/ReadingLog.h"

namespace vantrel::test {
namespace {

// Feeds entries to a log that writes through a fake platform, then checks the text of the files
// and the problems reported. Rows are queued, so a test has to wait for the log, or end it, before
// it looks at a file. Entry builds a row from a printed line and dereferences the parse result
// unchecked, so the line must be one that the parser accepts.
LogEntry Entry(const LocalTime& time, const std::string& line) {
    return {time, "COM3", *ParseScaleReading(line), "", line};
}

TEST(ReadingLogTest, OneFilePerDayEachWithItsHeader) {
    FakeReadingPlatform platform;
    ReadingLog log(platform, "/logs", NumberForm(","), "cannot");
    // The two times lie two seconds apart across midnight, which is enough to move the third row
    // into another file.
    const LocalTime evening{2026, 12, 16, 23, 59, 59, 60};
    const LocalTime morning{2026, 12, 17, 0, 0, 1, 60};
    log.Add(Entry(evening, "ST,+00012.30  g\r\n"));
    log.Add(Entry(evening, "ST,+00012.40  g\r\n"));
    log.Add(Entry(morning, "ST,+00012.50  g\r\n"));
    log.WaitUntilWritten();
    const std::string first = platform.FileText("/logs/vantrel-2026-12-16.csv");
    const std::string second = platform.FileText("/logs/vantrel-2026-12-17.csv");
    // rfind from position 0 is a "starts with" test. The decimal comma is what makes the expected
    // separator a semicolon.
    EXPECT_EQ(first.rfind(LogHeader(';'), 0), 0u);
    EXPECT_NE(first.find(";12,30;"), std::string::npos);
    EXPECT_LT(first.find(";12,30;"), first.find(";12,40;"));
    EXPECT_EQ(second.rfind(LogHeader(';'), 0), 0u);
    EXPECT_NE(second.find(";12,50;"), std::string::npos);
    EXPECT_TRUE(platform.Problems().empty());
}

TEST(ReadingLogTest, AFileThatHasRowsGetsNoSecondHeader) {
    FakeReadingPlatform platform;
    platform.files["/logs/vantrel-2026-12-16.csv"] = "earlier\r\n";
    {
        ReadingLog log(platform, "/logs", NumberForm("."), "cannot");
        log.Add(Entry(platform.now, "ST,+00012.30  g\r\n"));
    }  // ending the log writes what was queued
    const std::string text = platform.FileText("/logs/vantrel-2026-12-16.csv");
    EXPECT_EQ(text.find("time,"), std::string::npos);
    EXPECT_EQ(text.rfind("earlier\r\n2026-12-16T14:05:09+01:00,COM3,A&D,12.30,", 0), 0u);
}

TEST(ReadingLogTest, RowsOfAnotherSeparatorGoToAFileOfTheirOwn) {
    FakeReadingPlatform platform;
    platform.files["/logs/vantrel-2026-12-16.csv"] = LogHeader(',') + "earlier\r\n";
    ReadingLog(platform, "/logs", NumberForm(","), "cannot")
        .Add(Entry(platform.now, "ST,+1.5 g\r\n"));
    ReadingLog(platform, "/logs", NumberForm("."), "cannot")
        .Add(Entry(platform.now, "ST,+2.5 g\r\n"));
    const std::string first = platform.FileText("/logs/vantrel-2026-12-16.csv");
    const std::string second = platform.FileText("/logs/vantrel-2026-12-16-2.csv");
    EXPECT_EQ(first.find(';'), std::string::npos) << first;
    EXPECT_NE(first.find(",2.5,"), std::string::npos) << first;
    EXPECT_EQ(second.rfind(LogHeader(';'), 0), 0u) << second;
    EXPECT_NE(second.find(";1,5;"), std::string::npos) << second;
}

TEST(ReadingLogTest, AFolderThatCannotBeWrittenIsSaidOnceAndUsedAgainWhenItCanBe) {
    FakeReadingPlatform platform;
    platform.writable = false;
    ReadingLog log(platform, "/ro", NumberForm("."), "The log cannot be written.");
    // All three rows fail for the same reason, yet one problem is expected.
    for (int i = 0; i < 3; ++i) log.Add(Entry(platform.now, "ST,+00012.30  g\r\n"));
    log.WaitUntilWritten();
    ASSERT_EQ(platform.Problems().size(), 1u);
    EXPECT_EQ(platform.Problems()[0],
              "The log cannot be written.\nOpening /ro/vantrel-2026-12-16.csv: Permission denied");
    // The same log object goes on, so this shows that a failure does not switch it off for good.
    platform.writable = true;
    log.Add(Entry(platform.now, "ST,+00012.40  g\r\n"));
    log.WaitUntilWritten();
    EXPECT_NE(platform.FileText("/ro/vantrel-2026-12-16.csv").find(",12.40,"), std::string::npos);
    EXPECT_EQ(platform.Problems().size(), 1u);
}

}  // namespace
}  // namespace vantrel::test
