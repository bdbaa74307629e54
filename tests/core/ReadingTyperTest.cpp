// A chunk's way to the keys: the stable-only filter and the key after each reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingKeys.h"
#include "keys/ReadingTyper.h"

namespace vantrel::test {
namespace {

class ReadingTyperTest : public ::testing::Test {
  protected:
    ReadingTyperTest() : typer(keys) {
        owner.window = 7;
        owner.portOpen = 1;
    }

    void Chunk(const std::string& bytes) {
        typer.TypeChunk(owner, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                        static_cast<std::uint32_t>(bytes.size()));
    }

    RecordingKeys keys;
    KeystrokeOwner owner;
    ReadingTyper typer;
};

struct AfterCase {
    std::int32_t after;
    std::vector<std::string> chunks;
    std::string typed;  // Enter shows as '\n', Tab as '\t'
};

class KeyAfterReadingTest : public ReadingTyperTest,
                            public ::testing::WithParamInterface<AfterCase> {};

TEST_P(KeyAfterReadingTest, PressesTheKeyOnceAfterAChunkThatTyped) {
    owner.keyAfterReading = GetParam().after;
    for (const auto& chunk : GetParam().chunks) Chunk(chunk);
    EXPECT_EQ(keys.Typed(), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyAfterReadingTest,
    ::testing::Values(AfterCase{KeyAfterNothing, {"12.5\n"}, "12.5"},
                      AfterCase{KeyAfterEnter, {"12.5\n"}, "12.5\n"},
                      AfterCase{KeyAfterTab, {"12.5\n", "7\n"}, "12.5\t7\t"},
                      // CR already presses Enter; the chosen key still follows, as asked.
                      AfterCase{KeyAfterEnter, {"12.5\r\n"}, "12.5\n\n"},
                      // A chunk that types nothing gets no key: LF alone, status bytes.
                      AfterCase{KeyAfterTab, {"\n", "\x01\x02\n", "9\n"}, "9\t"},
                      // One key per chunk, however many lines it holds.
                      AfterCase{KeyAfterTab, {"1\n2\n"}, "12\t"},
                      // An unknown value names no key.
                      AfterCase{7, {"1\n"}, "1"}));

TEST_F(ReadingTyperTest, NoKeyAfterAReadingThatTheGuardStopped) {
    owner.keyAfterReading = KeyAfterEnter;
    keys.foreground = 7;  // the program's own window has the focus
    Chunk("12.5\n");
    EXPECT_EQ(keys.Typed(), "");
    keys.foreground = 1;
    owner.RDataMode = OnlyNumber;
    Chunk("ST,+00012.50  g\r\n");
    EXPECT_EQ(keys.Typed(), "+00012.50\n\n");  // the line end, then the chosen key
}

TEST_F(ReadingTyperTest, StableOnlyTypesOnlyStableReadingsAndNoKeyForTheDropped) {
    owner.stableOnly = true;
    owner.keyAfterReading = KeyAfterTab;
    Chunk("US,+00012.40  g\r\n");
    Chunk("S D     100.02 g\r\n");
    Chunk("     123.9 g ?\r\n");
    Chunk("+    123.45    \r\n");
    Chunk("OL,+9999999E+19\r\n");
    EXPECT_EQ(keys.Typed(), "");
    Chunk("ST,+00012.50  g\r\n");
    EXPECT_EQ(keys.Typed(), "ST,+00012.50  g\n\t");
}

TEST_F(ReadingTyperTest, StableOnlyOffTypesMovingReadingsAsBefore) {
    Chunk("US,+00012.40  g\r\n");
    EXPECT_EQ(keys.Typed(), "US,+00012.40  g\n");
}

TEST_F(ReadingTyperTest, ALineHeldWhenStableOnlyIsSwitchedOffIsTypedWhole) {
    owner.stableOnly = true;
    Chunk("     123.4 g");
    EXPECT_EQ(keys.Typed(), "");
    owner.stableOnly = false;
    Chunk("  \r\n");
    EXPECT_EQ(keys.Typed(), "     123.4 g  \n");
    owner.stableOnly = true;
    Chunk("     123.9 g ?\r\n");
    EXPECT_EQ(keys.Typed(), "     123.4 g  \n");
}

}  // namespace
}  // namespace vantrel::test
