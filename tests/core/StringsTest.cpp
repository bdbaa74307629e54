// The text table: complete in three languages, and the texts that must read exactly so.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/Strings.h"

namespace vantrel::test {
namespace {

// Checks the table behind Text(language, id) from several sides. One sweep asks for each id in
// each language and looks for empty texts and repeated names. Parameterized tests then take rows
// from tables, one comparing whole texts, the other looking for the fields that are filled in
// later. The last tests go through BaudRateText and look for the maker's address inside longer
// texts. The sweeps share this array, so a language left out of it goes unchecked there, while the
// fixed texts need a column of their own for each language.
constexpr UiLanguage kLanguages[] = {UiLanguage::English, UiLanguage::Simplified,
                                     UiLanguage::Traditional};

TEST(StringsTest, EveryIdHasATextInEveryLanguage) {
    std::set<std::string> names;
    for (TextId id : kAllTextIds) {
        for (UiLanguage language : kLanguages) {
            // Compares characters, not pointers, so a separate empty literal in the table is
            // caught too.
            EXPECT_STRNE(Text(language, id), "") << TextIdName(id);
        }
        // insert reports false when the name is already in the set, so an id listed twice in
        // kAllTextIds, or two ids with one name, fails here.
        EXPECT_TRUE(names.insert(TextIdName(id)).second) << TextIdName(id);
    }
    // The cast makes an id that is outside the table. The lookup has to check its range and throw,
    // not read past the end.
    EXPECT_THROW(Text(UiLanguage::English, static_cast<TextId>(105)), std::out_of_range);
}

// The columns are filled by position, and all three texts have the same type: swapping two
// languages in a row still compiles and shows only as a failed comparison.
struct TextCase {
    TextId id;
    const char* english;
    const char* simplified;
    const char* traditional;
};

class FixedTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FixedTextTest, ReadsExactly) {
    // None of these checks is fatal, so one run reports each language of a row that differs.
    EXPECT_STREQ(Text(UiLanguage::English, GetParam().id), GetParam().english);
    EXPECT_STREQ(Text(UiLanguage::Simplified, GetParam().id), GetParam().simplified);
    EXPECT_STREQ(Text(UiLanguage::Traditional, GetParam().id), GetParam().traditional);
}

// The version literal is split after \x8C because a hex escape takes in every hex digit that
// follows: joined up, the 1 of "1.0" would become part of the escape. The three bytes before it
// are one fullwidth comma in UTF-8. The language names read the same in every column.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedTextTest,
    ::testing::Values(TextCase{TextId::AboutItem, "关于 Vantrel(&A)...", "关于 Vantrel(&A)...",
                               "关于 Vantrel(&A)..."},
                      TextCase{TextId::OpenCaption, "Open", "打开", "打開"},
                      TextCase{TextId::CloseCaption, "Close", "关闭", "關閉"},
                      TextCase{TextId::OpenFailed, "Open fail", "打开失败", "打開失敗"},
                      TextCase{TextId::MenuRecovery, "Recovery", "显示主窗口", "顯示主窗口"},
                      TextCase{TextId::MenuMinimize, "Minimize", "最小化", "最小化"},
                      TextCase{TextId::MenuNormalMode, "Normal Mode", "普通模式", "普通模式"},
                      TextCase{TextId::MenuOnlyWeight, "Only weight", "仅重量", "僅重量"},
                      TextCase{TextId::MenuOnlyNumber, "Only number", "仅数字", "僅數量"},
                      TextCase{TextId::MenuExit, "Exit", "退出", "退出"},
                      TextCase{TextId::LanguageSimplified, "简体中文", "简体中文", "简体中文"},
                      TextCase{TextId::LanguageTraditional, "繁体中文", "繁体中文", "繁体中文"},
                      TextCase{TextId::LanguageEnglish, "English", "English", "English"},
                      TextCase{TextId::AboutCaption, "About Vantrel", "About Vantrel",
                               "About Vantrel"},
                      TextCase{TextId::AboutVersion,
                               "Vantrel\xEF\xBC\x8C"
                               "1.0",
                               "Vantrel\xEF\xBC\x8C"
                               "1.0",
                               "Vantrel\xEF\xBC\x8C"
                               "1.0"},
                      TextCase{TextId::AboutOk, "OK", "OK", "OK"}));

// Holds field names without their braces, which the test adds.
struct FieldCase {
    TextId id;
    std::vector<std::string> fields;
};

class TextFieldsTest : public ::testing::TestWithParam<FieldCase> {};

// A translation that drops a field loses the address or the reason from what the user reads.
TEST_P(TextFieldsTest, EveryLanguageKeepsTheFieldsItIsFilledWith) {
    for (UiLanguage language : kLanguages) {
        const std::string text = Text(language, GetParam().id);
        for (const std::string& field : GetParam().fields) {
            // The braces are part of the search: "port" is looked for as "{port}", so neither the
            // bare word nor "{ports}" counts. The order of the fields and extra fields are not
            // checked.
            EXPECT_NE(text.find("{" + field + "}"), std::string::npos)
                << TextIdName(GetParam().id) << " in language " << static_cast<int>(language)
                << " has no {" << field << "}";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TextFieldsTest,
                         ::testing::Values(FieldCase{TextId::NetLost, {"address", "why"}},
                                           FieldCase{TextId::NetConnectedAgain, {"address"}},
                                           FieldCase{TextId::NetCannotConnect, {"address", "why"}},
                                           FieldCase{TextId::NetErrorCode, {"code"}},
                                           FieldCase{TextId::NetComPortRefused, {"address"}},
                                           FieldCase{TextId::FindTrying, {"port", "setting"}},
                                           FieldCase{
                                               TextId::FindFound,
                                               {"family", "port", "baud", "framing", "reading"}},
                                           FieldCase{TextId::FindAsks, {"ms"}},
                                           FieldCase{TextId::FindNothing, {"ports"}}));

TEST(StringsTest, BaudListInOrderWith56000) {
    // Needs one entry for each index below kBaudEntryCount, in the order of the list; 56000
    // belongs between 38400 and 115200.
    const char* expected[] = {"1200", "2400", "4800", "9600", "19200", "38400", "56000", "115200"};
    for (std::size_t i = 0; i < kBaudEntryCount; ++i) {
        EXPECT_STREQ(Text(UiLanguage::Simplified, BaudRateText(i)), expected[i]);
    }
    // Indexes run from 0 to kBaudEntryCount - 1, so the count itself is the first one that must
    // throw.
    EXPECT_THROW(BaudRateText(kBaudEntryCount), std::out_of_range);
}

TEST(StringsTest, MakerTextsUseTheReservedExampleDomain) {
    EXPECT_STREQ(Text(UiLanguage::English, TextId::AboutLinkTarget), "https://vantrel.example/");
    const std::string tip[] = {Text(UiLanguage::English, TextId::TrayTip),
                               Text(UiLanguage::Simplified, TextId::TrayTip),
                               Text(UiLanguage::Traditional, TextId::TrayTip)};
    EXPECT_NE(tip[0].find("electronic weighing assistant"), std::string::npos);
    // The phrase and the address are one search string: they must be adjacent, in this order, with
    // a single space between them.
    EXPECT_NE(tip[1].find("称重助手 https://vantrel.example/"), std::string::npos);
    EXPECT_NE(tip[2].find("稱重助手 https://vantrel.example/"), std::string::npos);
    for (UiLanguage language : kLanguages) {
        // The address may stand anywhere in the caption; only its absence fails.
        EXPECT_NE(std::string(Text(language, TextId::MainCaption)).find(kMakerAddress),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace vantrel::test
