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
