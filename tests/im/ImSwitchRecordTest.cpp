// The record of switches to direct input: read back as written, an older run's form read too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ImSwitchRecord.h"

namespace vantrel {
namespace {

// Writes switch records to a real file and reads them back, or hands the reader text written
// directly, to pin down the line format. SetUp only composes a path, with the process id in it so
// that test processes running side by side keep apart. Each test creates the file itself, and
// TearDown removes it, which is harmless when the test has already left none.
class ImSwitchRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = (std::filesystem::temp_directory_path() /
                ("vantrel-im-record-" + std::to_string(getpid())))
                   .string();
    }
    void TearDown() override { std::filesystem::remove(path); }

    std::string path;
};

TEST_F(ImSwitchRecordTest, ReadsBackWhatWasWritten) {
    // The second record covers colons inside a value and an empty last field.
    const std::vector<ImSwitchRecord> written = {
        {InputMethodKind::Fcitx5, "2", "1", "x11:6291460"},
        {InputMethodKind::IBus, "libpinyin", "xkb:fr::fra", ""},
    };
    WriteSwitchRecords(path, written);
    const std::vector<ImSwitchRecord> read = ReadSwitchRecords(path);
    // Stops the test here on a wrong count, so the loop never indexes past `written`.
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].kind, written[i].kind);
        EXPECT_EQ(read[i].from, written[i].from);
        EXPECT_EQ(read[i].direct, written[i].direct);
        EXPECT_EQ(read[i].window, written[i].window);
    }
}

TEST_F(ImSwitchRecordTest, ReadsAnOlderRunsTwoLines) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // read.
    std::ofstream(path) << "ibus\nlibpinyin\n";
    const std::vector<ImSwitchRecord> read = ReadSwitchRecords(path);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].kind, InputMethodKind::IBus);
    EXPECT_EQ(read[0].from, "libpinyin");
    EXPECT_EQ(read[0].direct, "");
    EXPECT_EQ(read[0].window, "");
}

TEST_F(ImSwitchRecordTest, NoRecordsRemovesTheFile) {
    // Without a file to begin with, the check for its absence would prove nothing.
    WriteSwitchRecords(path, {{InputMethodKind::Fcitx5, "2", "1", ""}});
    ASSERT_TRUE(std::filesystem::exists(path));
    WriteSwitchRecords(path, {});
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(ReadSwitchRecords(path).empty());
}

TEST_F(ImSwitchRecordTest, AnUnknownKindIsLeftOut) {
    // Four lines make a record: the empty fourth line is the first one's window, so "fcitx5" on
    // line five starts the next.
    std::ofstream(path) << "kime\n1\n0\n\nfcitx5\n2\n1\nx11:5\n";
    const std::vector<ImSwitchRecord> read = ReadSwitchRecords(path);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].window, "x11:5");
}

}  // namespace
}  // namespace vantrel
