// The start-up language rule against a recording thread-language platform, and the text sets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MemoryProfile.h"
#include "app/UiLanguage.h"

namespace vantrel::test {
namespace {

// The setters only record and do not change threadLocale, so the locale a case starts with is the
// one read throughout.
class RecordingLanguage : public LanguagePlatform {
  public:
    std::uint32_t GetThreadLocale() override { return threadLocale; }
    void SetThreadLocale(std::uint32_t id) override {
        calls.push_back("locale " + std::to_string(id));
    }
    void SetThreadUILanguage(std::uint16_t id) override {
        calls.push_back("ui " + std::to_string(id));
    }
    // Empty stands for a version that could not be read. The rule then behaves as for version 5
    // and leaves out the UI language call.
    std::optional<std::uint32_t> MajorVersion() override { return major; }

    std::uint32_t threadLocale = 1033;
    std::optional<std::uint32_t> major = 10;
    std::vector<std::string> calls;
};

struct LanguageCase {
    std::optional<std::int32_t> stored;  // nothing: the profile has no value
    std::uint32_t threadLocale;
    std::optional<std::uint32_t> major;
    std::vector<std::string> calls;
};

class ApplyUiLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ApplyUiLanguageTest, MakesExactlyTheseCalls) {
    MemoryProfile profile;
    // An absent value and a stored 0 are different inputs: absent reads as -1 and is passed on,
    // while 0 lets the thread locale decide. Storing a placeholder here would lose that case.
    if (GetParam().stored) profile.Set(kLanguageEntry, *GetParam().stored);
    RecordingLanguage platform;
    platform.threadLocale = GetParam().threadLocale;
    platform.major = GetParam().major;
    ApplyUiLanguage(profile, platform);
    EXPECT_EQ(platform.calls, GetParam().calls);
    // The rule only reads the profile; what it settles on at start-up is not saved as if the user
    // had chosen it.
    EXPECT_TRUE(profile.writes.empty());
}

using Calls = std::vector<std::string>;
// The UI language takes 16 bits and the locale 32, so -1 arrives as 65535 in one and 4294967295 in
// the other. With 0 stored, a Chinese locale such as 4100 is left alone without any call, and 1031
// is switched to English: UI 9, locale 1033. The UI call is made from version 6 on and comes
// first. In 0x20804 the low 16 bits are 2052, but the whole id is compared, so it counts as
// non-Chinese.
INSTANTIATE_TEST_SUITE_P(
    Rule, ApplyUiLanguageTest,
    ::testing::Values(
        // Nothing stored: -1 passes through and the platform keeps its own choice.
        LanguageCase{std::nullopt, 2052, 10, Calls{"ui 65535", "locale 4294967295"}},
        LanguageCase{1033, 2052, 6, Calls{"ui 1033", "locale 1033"}},
        LanguageCase{3076, 1033, 5, Calls{"locale 3076"}},
        LanguageCase{2052, 1033, std::nullopt, Calls{"locale 2052"}},
        LanguageCase{0, 4100, 10, Calls{}}, LanguageCase{0, 1028, 10, Calls{}},
        LanguageCase{0, 1031, 6, Calls{"ui 9", "locale 1033"}},
        LanguageCase{0, 1031, 5, Calls{"locale 1033"}},
        // A Chinese locale with a non-default sort order is not one of the five.
        LanguageCase{0, 0x20804, 10, Calls{"ui 9", "locale 1033"}}));

// Carries both the stored value and the locale, because the locale alone cannot tell whether the
// rule set it or found it there.
struct ResourceCase {
    std::int32_t stored;
    std::uint32_t threadLocale;  // after the rule ran
    std::uint16_t uiLanguage;
    UiLanguage set;
};

class ResourceTextSetTest : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(ResourceTextSetTest, FollowsTheUiLanguageWhereTheRuleLeavesTheChoice) {
    const ResourceCase& c = GetParam();
    EXPECT_EQ(ResourceTextSet(c.stored, c.threadLocale, c.uiLanguage), c.set);
}

// With 0 stored and locale 2052 the rule changed nothing, so UI language 1033 decides and the set
// is English. With 0 stored and locale 1033 the locale decides, and UI language 2052 is ignored.
// Negative values other than -1, such as -7, also follow the UI language.
INSTANTIATE_TEST_SUITE_P(Rule, ResourceTextSetTest,
                         ::testing::Values(
                             // Left to the platform: an English Windows with a Chinese format stays
                             // English, a Chinese one with an English format stays Chinese.
                             ResourceCase{-1, 2052, 1033, UiLanguage::English},
                             ResourceCase{-1, 1033, 2052, UiLanguage::Simplified},
                             ResourceCase{0, 2052, 1033, UiLanguage::English},
                             ResourceCase{0, 3076, 1028, UiLanguage::Traditional},
                             ResourceCase{-7, 1031, 3076, UiLanguage::Traditional},
                             // Set by the rule: a stored id, or English for a non-Chinese locale.
                             ResourceCase{0, 1033, 2052, UiLanguage::English},
                             ResourceCase{2052, 2052, 1033, UiLanguage::Simplified},
                             ResourceCase{1033, 1033, 2052, UiLanguage::English},
                             ResourceCase{3076, 3076, 2052, UiLanguage::Traditional}));

struct TextSetCase {
    std::uint32_t id;
    UiLanguage set;
};

class TextSetForTest : public ::testing::TestWithParam<TextSetCase> {};

TEST_P(TextSetForTest, PicksTheTextSet) {
    EXPECT_EQ(TextSetFor(GetParam().id), GetParam().set);
}

// English is the fallback for whatever is not a listed Chinese id, including 0xFFFFFFFF, the
// 32-bit form of -1.
INSTANTIATE_TEST_SUITE_P(Ids, TextSetForTest,
                         ::testing::Values(TextSetCase{2052, UiLanguage::Simplified},
                                           TextSetCase{4100, UiLanguage::Simplified},
                                           TextSetCase{1028, UiLanguage::Traditional},
                                           TextSetCase{3076, UiLanguage::Traditional},
                                           TextSetCase{5124, UiLanguage::Traditional},
                                           TextSetCase{1033, UiLanguage::English},
                                           TextSetCase{9, UiLanguage::English},
                                           TextSetCase{1031, UiLanguage::English},
                                           TextSetCase{0xFFFFFFFF, UiLanguage::English}));

}  // namespace
}  // namespace vantrel::test
