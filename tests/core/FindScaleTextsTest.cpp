// The search window's texts with their fields filled in, in each language.
#include <gtest/gtest.h>

#include "app/FindScaleTexts.h"

namespace vantrel::test {
namespace {

// Builds search results by hand and compares the texts made from them, with no port or window
// involved. The two forms of this result differ only in whether the scale has to be asked, which
// decides if the second line appears.
SearchResult AandDOnCom5(bool onRequest) {
    SearchResult found;
    found.found = true;
    found.port = 5;
    found.setting.baudRate = 2400;
    LineSettings::ParseFraming("7E1", found.setting.line);
    found.family = ReadingFamily::AandD;
    found.readingLine = "ST,+00012.34 g";
    found.onRequest = onRequest;
    found.askIntervalMs = 1000;
    return found;
}

TEST(FindScaleTextsTest, TheScaleFoundAsTheUserReadsIt) {
    EXPECT_EQ(FoundText(UiLanguage::English, AandDOnCom5(false)),
              "A&D on COM5, 2400 baud, 7E1: ST,+00012.34 g");
    // The 1000 in the second line comes from `askIntervalMs`; a scale that prints by itself gets
    // the first line alone.
    EXPECT_EQ(FoundText(UiLanguage::English, AandDOnCom5(true)),
              "A&D on COM5, 2400 baud, 7E1: ST,+00012.34 g\n"
              "The scale prints only when asked: Vantrel will ask it every 1000 ms.");
    EXPECT_EQ(FoundText(UiLanguage::Simplified, AandDOnCom5(false)),
              "COM5 上的 A&D，2400 波特，7E1：ST,+00012.34 g");
    EXPECT_EQ(FoundText(UiLanguage::Traditional, AandDOnCom5(true)),
              "COM5 上的 A&D，2400 鮑，7E1：ST,+00012.34 g\n"
              "該秤僅在被詢問時列印：Vantrel 將每 1000 毫秒詢問一次。");
}

TEST(FindScaleTextsTest, NothingFoundNamesThePortsTriedAndWhyOneDidNotOpen) {
    SearchResult nothing;
    // Both ports must be named as tried, but only the second one carries a failure text.
    nothing.ports = {{1, "", false, 1, 24}, {33, "Opening COM33: Permission denied", false, 0, 0}};
    const std::string text = NothingFoundText(UiLanguage::English, nothing);
    // rfind from position 0 can match only at the very start, so this checks the beginning of the
    // text.
    EXPECT_EQ(text.rfind("No scale was found. Tried COM1, COM33: ", 0), 0u) << text;
    EXPECT_NE(text.find("Check the cable"), std::string::npos);
    // The leading line break makes sure that the failure stands on a line of its own.
    EXPECT_NE(text.find("\nOpening COM33: Permission denied"), std::string::npos);
}

}  // namespace
}  // namespace vantrel::test
