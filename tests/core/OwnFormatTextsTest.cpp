// The own format in the settings: its texts, its place in the profile, and its use once applied.
#include <gtest/gtest.h>

#include "MemoryProfile.h"
#include "app/OwnFormatTexts.h"
#include "app/Profile.h"
#include "app/UserSettings.h"
#include "readings/OwnFormatInUse.h"

namespace vantrel::test {
namespace {

std::string English(TextId id) {
    return Text(UiLanguage::English, id);
}

TEST(OwnFormatTextsTest, AFaultIsSaidWithThePieceAtFault) {
    OwnFormatError error;
    ASSERT_FALSE(OwnFormat::Parse("{weight} g", error));
    EXPECT_EQ(OwnFormatFaultText(error, English),
              "Unknown field (value, unit, status and skip are fields): {weight}");
    ASSERT_FALSE(OwnFormat::Parse("{unit}", error));
    EXPECT_EQ(OwnFormatFaultText(error, English), "The format needs {value}.");
    const TextOf simplified = [](TextId id) { return Text(UiLanguage::Simplified, id); };
    EXPECT_EQ(OwnFormatFaultText(error, simplified), "格式需要 {value}。");
    EXPECT_EQ(OwnFormatFaultText(OwnFormatError{}, English), "");
}

TEST(OwnFormatTextsTest, ALineIsSaidAsItReads) {
    EXPECT_EQ(ReadsAsText(ParseScaleReading("US,-00000.02  g\r\n", nullptr), English),
              "A&D, moving, -0.02 g");
    EXPECT_EQ(ReadsAsText(ParseScaleReading("hello\r\n", nullptr), English), "no reading");
    OwnFormatError error;
    const auto own = OwnFormat::Parse("hello {value}", error);
    EXPECT_EQ(ReadsAsText(ParseScaleReading("hello 5\r\n", &*own), English), "own, unsaid, 5");
}

TEST(OwnFormatTextsTest, TheFieldSaysTheHintOrTheFaultAndOkIsRefusedOnlyAFault) {
    const std::string hint = English(TextId::OwnPatternHint);
    EXPECT_EQ(CheckOwnFormat("", English).said, hint);
    EXPECT_TRUE(CheckOwnFormat("", English).reads);
    EXPECT_EQ(CheckOwnFormat("W:{value} {unit}", English).said, hint);
    const OwnFormatCheck fault = CheckOwnFormat("W:{value", English);
    EXPECT_FALSE(fault.reads);
    EXPECT_EQ(fault.said, English(TextId::OwnFaultUnclosed) + " {value");
    EXPECT_EQ(OwnFormatRefusal("W:{value} {unit}", English), "");
    EXPECT_EQ(OwnFormatRefusal("", English), "");
    EXPECT_EQ(OwnFormatRefusal("W:{value", English),
              English(TextId::OwnPattern) + "\nW:{value\n" + fault.said);
}

TEST(OwnFormatTextsTest, TheLastLinesReadUnderThePatternOrWithoutOneAtFault) {
    const std::vector<std::string> lines{"W: 1.5 kg MO\r\n", "ST,+00012.30  g\r\n"};
    const auto unread = LinesReadUnder(lines, "", English);
    ASSERT_EQ(unread.size(), 2u);
    EXPECT_EQ(unread[0].line, "W: 1.5 kg MO\\r\\n");
    EXPECT_EQ(unread[0].readsAs, "no reading");
    EXPECT_EQ(unread[1].readsAs, "A&D, stable, 12.30 g");
    const auto own =
        LinesReadUnder(lines, "W:{value} {unit} {status:ST=stable,MO=moving}", English);
    EXPECT_EQ(own[0].readsAs, "own, moving, 1.5 kg");
    EXPECT_EQ(own[1].readsAs, "A&D, stable, 12.30 g");
    EXPECT_EQ(LinesReadUnder(lines, "W:{value", English)[0].readsAs, "no reading");
    const auto none = LinesReadUnder({}, "", English);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].line, English(TextId::OwnNoLines));
}

TEST(OwnFormatTextsTest, StoredInTheProfileAndAPatternThatDoesNotReadIsDropped) {
    MemoryProfile profile;
    UserSettings s;
    s.ownFormat = "W:{value} {unit} {status:ST=stable,MO=moving}";
    ASSERT_TRUE(SaveUserSettings(profile, s));
    EXPECT_EQ(LoadUserSettings(profile).ownFormat, s.ownFormat);
    s.ownFormat = "W:{weight}";
    ASSERT_TRUE(SaveUserSettings(profile, s));
    EXPECT_EQ(LoadUserSettings(profile).ownFormat, "");
}

}  // namespace
}  // namespace vantrel::test
