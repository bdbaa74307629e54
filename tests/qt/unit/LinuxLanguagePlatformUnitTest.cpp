// The UI language on Linux: locale names to ids, and the start-up rule choosing a text set.
#include <gtest/gtest.h>

#include <map>

#include "LinuxLanguagePlatform.h"
#include "app/Profile.h"

namespace vantrel {
namespace {

TEST(LocaleNames, MapToTheIdsOfTheirLanguage) {
    // The encoding and the "@" modifier do not count, and a bare "zh" is taken as 2052. "zhx_YY"
    // shows that starting with "zh" is not enough: like any language here other than Chinese, it
    // gets 1033.
    const std::map<std::string, std::uint32_t> cases{
        {"zh_CN.UTF-8", 2052}, {"zh_SG.GB2312", 4100}, {"zh_TW.UTF-8", 1028}, {"zh_HK", 3076},
        {"zh_MO.UTF-8", 5124}, {"zh", 2052},           {"en_US.UTF-8", 1033}, {"de_DE@euro", 1033},
        {"C", 1033},           {"zhx_YY", 1033}};
    for (const auto& [name, id] : cases) EXPECT_EQ(LocaleIdFromPosixName(name), id) << name;
}

// A profile in memory that keeps numbers by entry name and ignores the section, so a test can set
// a value without touching a file.
class MapProfile : public ProfileStore {
  public:
    std::int32_t GetProfileInt(const std::string&, const std::string& entry,
                               std::int32_t defaultValue) override {
        // A missing entry returns the caller's default, which is how a case with nothing stored
        // differs from one that stores -1.
        auto it = values.find(entry);
        return it == values.end() ? defaultValue : it->second;
    }
    bool WriteProfileInt(const std::string&, const std::string& entry, std::int32_t v) override {
        values[entry] = v;
        return true;
    }
    std::string GetProfileText(const std::string&, const std::string&,
                               const std::string& defaultValue) override {
        return defaultValue;
    }
    // Texts are not kept: writing reports failure, and reading gives back the default.
    bool WriteProfileText(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    std::map<std::string, std::int32_t> values;
};

struct RuleCase {
    const char* locale;
    std::optional<std::int32_t> stored;  // nothing: no Language value
    UiLanguage texts;
};

class StartUpRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(StartUpRule, ChoosesTheTextSet) {
    MapProfile profile;
    // The map is left empty for nullopt, so the rule sees its own default instead of a stored
    // number.
    if (GetParam().stored) profile.values[kLanguageEntry] = *GetParam().stored;
    // The platform starts from the locale's id; ApplyUiLanguage then settles the language from the
    // profile, so TextSet is read only afterwards.
    LinuxLanguagePlatform language(LocaleIdFromPosixName(GetParam().locale));
    ApplyUiLanguage(profile, language);
    EXPECT_EQ(language.TextSet(), GetParam().texts);
}

// For example, zh_MO maps to 5124: with 0 stored it stays Traditional, while fr_FR maps to 1033
// and becomes English.
INSTANTIATE_TEST_SUITE_P(Cases, StartUpRule,
                         ::testing::Values(
                             // Nothing stored, or -1: the system's choice.
                             RuleCase{"zh_CN.UTF-8", std::nullopt, UiLanguage::Simplified},
                             RuleCase{"zh_SG.UTF-8", -1, UiLanguage::Simplified},
                             RuleCase{"zh_HK.UTF-8", -1, UiLanguage::Traditional},
                             RuleCase{"zh_TW.UTF-8", std::nullopt, UiLanguage::Traditional},
                             RuleCase{"de_DE.UTF-8", std::nullopt, UiLanguage::English},
                             // A stored language wins over the locale.
                             RuleCase{"zh_CN.UTF-8", 1033, UiLanguage::English},
                             RuleCase{"en_US.UTF-8", 2052, UiLanguage::Simplified},
                             RuleCase{"en_US.UTF-8", 3076, UiLanguage::Traditional},
                             // 0: a Chinese locale keeps its script, every other becomes English.
                             RuleCase{"zh_MO.UTF-8", 0, UiLanguage::Traditional},
                             RuleCase{"zh_CN.UTF-8", 0, UiLanguage::Simplified},
                             RuleCase{"fr_FR.UTF-8", 0, UiLanguage::English}));

TEST(MessagesLocale, FollowsLcAllThenLcMessagesThenLang) {
    // Three different values, so the name returned tells which variable was read.
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_MESSAGES", "zh_TW.UTF-8", 1);
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(MessagesLocaleName(), "zh_CN.UTF-8");
    unsetenv("LC_ALL");
    EXPECT_EQ(MessagesLocaleName(), "zh_TW.UTF-8");
    // An empty LC_MESSAGES counts as unset, and the choice falls through to LANG.
    setenv("LC_MESSAGES", "", 1);
    EXPECT_EQ(MessagesLocaleName(), "de_DE.UTF-8");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    // With none of the three set the name is "C", which LocaleIdFromPosixName maps to 1033.
    EXPECT_EQ(MessagesLocaleName(), "C");
}

}  // namespace
}  // namespace vantrel
