// The family of the last line the parser read, across chunks, and forgotten as a port opens.
#include <gtest/gtest.h>

#include <string>

#include "app/LastReadingFamily.h"

namespace vantrel::test {
namespace {

void Feed(LastReadingFamily& family, const std::string& bytes) {
    family.Take(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                static_cast<std::uint32_t>(bytes.size()));
}

TEST(LastReadingFamilyTest, UnknownUntilALineReads) {
    LastReadingFamily family;
    EXPECT_FALSE(family.Get());
    Feed(family, "hello\r\n");
    EXPECT_FALSE(family.Get());
    Feed(family, "S S     12.3");
    EXPECT_FALSE(family.Get());  // the line has not ended yet
    Feed(family, "45 g\r\n");
    EXPECT_EQ(family.Get(), ReadingFamily::MtSics);
}

TEST(LastReadingFamilyTest, TheLastReadLineCountsAndTextKeepsIt) {
    LastReadingFamily family;
    Feed(family, "S S     12.345 g\r\nST,+00123.45  g\r\n");
    EXPECT_EQ(family.Get(), ReadingFamily::AandD);
    Feed(family, "no reading\r\n");
    EXPECT_EQ(family.Get(), ReadingFamily::AandD);
}

TEST(LastReadingFamilyTest, ForgetStartsOverAtALineStart) {
    LastReadingFamily family;
    Feed(family, "ST,+00123.45  g\r\nS S     12.345 g");
    family.Forget();
    EXPECT_FALSE(family.Get());
    // The half line of before is gone: its line end alone reads as nothing.
    Feed(family, "\r\n");
    EXPECT_FALSE(family.Get());
    family.Set(ReadingFamily::Ohaus);
    EXPECT_EQ(family.Get(), ReadingFamily::Ohaus);
}

}  // namespace
}  // namespace vantrel::test
