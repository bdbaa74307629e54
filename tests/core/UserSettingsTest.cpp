// The settings in the profile: defaults, round trip, and garbage reading as the default.
#include <gtest/gtest.h>

#include "MemoryProfile.h"
#include "app/Profile.h"
#include "app/UserSettings.h"

namespace vantrel::test {
namespace {

// Runs UserSettings through an in-memory profile, saving and loading it and planting single raw
// entries that a save would not write. Each test builds its own profile, so nothing carries over
// between them. This first test pins the defaults as literal values; later ones take them from a
// fresh UserSettings or from loading an empty profile. The rule behind most of the tests is that
// loading checks each entry by itself: one that is out of range or cannot be read gives its own
// default and leaves the rest as stored.
TEST(UserSettingsTest, AnEmptyProfileKeepsTheProgramAsItWas) {
    MemoryProfile profile;
    const UserSettings s = LoadUserSettings(profile);
    EXPECT_EQ(s.keyDelayMs, 0);
    EXPECT_EQ(s.typingMethod, TypeByLayout);
    EXPECT_EQ(s.afterReading, AfterReading::Nothing);
    EXPECT_EQ(s.ask, AskScale::Off);
    EXPECT_FALSE(s.stableOnly);
    EXPECT_FALSE(s.typeAtLineEnd);
    EXPECT_FALSE(s.startWithSession);
    EXPECT_EQ(s.askIntervalMs, 1000);
    EXPECT_EQ(s.RequestBytes(), "Q\r\n");
    EXPECT_EQ(s.askHotKey.Name(), "Ctrl+Shift+F9");
    // The zero and tare keys can be unset, and start that way, while the ask key has a default
    // combination.
    EXPECT_FALSE(s.zeroHotKey);
    EXPECT_FALSE(s.tareHotKey);
    EXPECT_EQ(s.line.Text(), "8N1");
    EXPECT_EQ(s.line.flow, FlowControl::NoFlow);
    EXPECT_FALSE(s.line.raiseDtrRts);
}

TEST(UserSettingsTest, WhatIsSavedLoadsBack) {
    MemoryProfile profile;
    // Each field set below differs from its default, so an entry that is not saved, or not loaded,
    // breaks the comparison.
    UserSettings s;
    // The longest delay accepted; 1001 is among the refused values further down.
    s.keyDelayMs = 1000;
    s.typingMethod = TypeUsKeys;
    s.afterReading = AfterReading::Tab;
    s.ask = AskScale::HotKey;
    s.askIntervalMs = 3600000;
    s.askHotKey = {HotKey::kAlt | HotKey::kControl, 'W'};
    s.zeroHotKey = HotKey{HotKey::kControl, 'Z'};
    s.tareHotKey = HotKey{HotKey::kShift, 0x7A};  // F11
    s.requestPreset = RequestPreset::Own;
    // The field keeps the escapes as typed, a backslash followed by x1B and so on. Only
    // RequestBytes turns them into the ESC, CR and LF that are sent.
    s.ownRequestText = "\\x1BP\\r\\n";
    s.stableOnly = true;
    s.typeAtLineEnd = true;
    s.startWithSession = true;
    // By position: data bits, parity, stop bits, flow and whether DTR and RTS are raised.
    s.line = {7, Parity::Space, 2, FlowControl::XonXoff, true};
    ASSERT_TRUE(SaveUserSettings(profile, s));
    EXPECT_EQ(LoadUserSettings(profile), s);
    // The stored numbers are pinned as well as the round trip: renumbering an enum would still
    // load back here, but would change the meaning of profiles already written.
    EXPECT_EQ(profile.Get(kLineParityEntry), 4);
    EXPECT_EQ(profile.Get(kLineFlowEntry), 2);
    // A hot key is packed with its modifiers in the high byte and its key code in the low one: Alt
    // (1) with Ctrl (2) gives 0x03 and 'W' is 0x57, so 0x0357. Shift is 4, which makes Shift+F11
    // 0x047A.
    EXPECT_EQ(profile.Get(kAskHotKeyEntry), 0x0357);
    EXPECT_EQ(profile.Get(kZeroHotKeyEntry), 0x025A);
    EXPECT_EQ(profile.Get(kTareHotKeyEntry), 0x047A);
    // MemoryProfile files a text under its section and entry name, joined by a slash.
    EXPECT_EQ(profile.texts["[SET]/AskOwnRequest"], "\\x1BP\\r\\n");
    EXPECT_EQ(LoadUserSettings(profile).RequestBytes(), "\x1BP\r\n");
}

TEST(UserSettingsTest, ARefusedWriteIsReported) {
    MemoryProfile profile;
    profile.refuseWrites = true;
    EXPECT_FALSE(SaveUserSettings(profile, UserSettings{}));
}

TEST(UserSettingsTest, AnOwnRequestThatDoesNotReadIsNotStored) {
    MemoryProfile profile;
    UserSettings s;
    s.ownRequestText = "\\q";
    // q is no known escape, so the text has no bytes to send. The save must report failure, and
    // the check below makes sure that nothing unusable was left in the profile.
    EXPECT_FALSE(SaveUserSettings(profile, s));
    EXPECT_EQ(profile.texts.count(std::string(kProfileSection) + "/" + kOwnRequestEntry), 0u);
}

// One raw number to plant under one entry, as if the profile had been edited by hand.
struct HostileCase {
    const char* entry;
    std::int32_t value;
};

class HostileValueTest : public ::testing::TestWithParam<HostileCase> {};

// Every other value is set to something valid and not default, so a bad one cannot spill over.
TEST_P(HostileValueTest, ReadsAsItsDefaultAndLeavesTheOthers) {
    MemoryProfile profile;
    // If a field here had its default value, a reset spilling over to it would go unseen.
    UserSettings chosen;
    chosen.keyDelayMs = 40;
    chosen.typingMethod = TypeAsUnicode;
    chosen.afterReading = AfterReading::Enter;
    chosen.ask = AskScale::Timer;
    chosen.askIntervalMs = 250;
    chosen.askHotKey = {HotKey::kControl, 'Q'};
    chosen.zeroHotKey = HotKey{HotKey::kControl, 'Z'};
    chosen.tareHotKey = HotKey{HotKey::kControl, 'T'};
    chosen.requestPreset = RequestPreset::Ohaus;
    chosen.stableOnly = true;
    chosen.typeAtLineEnd = true;
    chosen.startWithSession = true;
    chosen.line = {7, Parity::Odd, 2, FlowControl::RtsCts, true};
    chosen.typeWhat = TypeWhat::Reading;
    chosen.readingTemplate = "{date}{tab}{value}{enter}";
    chosen.decimalMark = DecimalMarkChoice::Comma;
    chosen.unparsedLines = UnparsedLines::LeftOut;
    chosen.logFolder = "/var/log/scale";
    ASSERT_TRUE(SaveUserSettings(profile, chosen));
    // Comes after the save, so that it replaces the good value of this one entry.
    profile.Set(GetParam().entry, GetParam().value);

    MemoryProfile defaults;
    // Holds nothing but the bad value, to show that it acts just like a missing entry.
    MemoryProfile onlyThis;
    onlyThis.Set(GetParam().entry, GetParam().value);
    const UserSettings loaded = LoadUserSettings(profile);
    // Loading the bad value alone gives all defaults; loading it among good ones changes only it.
    EXPECT_EQ(LoadUserSettings(onlyThis), LoadUserSettings(defaults)) << GetParam().entry;
    UserSettings expected = chosen;
    const UserSettings d;
    // A std::string, so that the comparisons below look at the characters of the entry names and
    // not at their addresses.
    const std::string entry = GetParam().entry;
    // One of these lines applies to each row. An entry added to the table needs its line here too,
    // or the test goes on expecting the chosen value where loading gives the default.
    if (entry == kKeyDelayEntry) expected.keyDelayMs = d.keyDelayMs;
    if (entry == kTypingMethodEntry) expected.typingMethod = d.typingMethod;
    if (entry == kAfterReadingEntry) expected.afterReading = d.afterReading;
    if (entry == kAskScaleEntry) expected.ask = d.ask;
    if (entry == kAskIntervalEntry) expected.askIntervalMs = d.askIntervalMs;
    if (entry == kAskHotKeyEntry) expected.askHotKey = d.askHotKey;
    // The default here is no key at all, so a bad value switches the hot key off.
    if (entry == kZeroHotKeyEntry) expected.zeroHotKey = d.zeroHotKey;
    if (entry == kTareHotKeyEntry) expected.tareHotKey = d.tareHotKey;
    if (entry == kRequestPresetEntry) expected.requestPreset = d.requestPreset;
    if (entry == kStableOnlyEntry) expected.stableOnly = d.stableOnly;
    if (entry == kTypeAtLineEndEntry) expected.typeAtLineEnd = d.typeAtLineEnd;
    if (entry == kStartWithSessionEntry) expected.startWithSession = d.startWithSession;
    // The parts of the line fall back separately: 6 data bits read as 8, while odd parity, 2 stop
    // bits and the flow setting stay as chosen.
    if (entry == kLineDataBitsEntry) expected.line.dataBits = d.line.dataBits;
    if (entry == kLineParityEntry) expected.line.parity = d.line.parity;
    if (entry == kLineStopBitsEntry) expected.line.stopBits = d.line.stopBits;
    if (entry == kLineFlowEntry) expected.line.flow = d.line.flow;
    if (entry == kLineRaiseDtrRtsEntry) expected.line.raiseDtrRts = d.line.raiseDtrRts;
    if (entry == kTypeWhatEntry) expected.typeWhat = d.typeWhat;
    if (entry == kDecimalMarkEntry) expected.decimalMark = d.decimalMark;
    if (entry == kUnparsedLinesEntry) expected.unparsedLines = d.unparsedLines;
    EXPECT_EQ(loaded, expected) << entry << "=" << GetParam().value;
}

// Most values sit just outside a range, such as 99 and 3600001 for the interval, or one past the
// last choice of an enum. The INT32 extremes and negative numbers catch a conversion made before
// the range check. 0x10000 | 0x78 has a valid F9 in its low 16 bits, so it is refused only if the
// whole number is checked. Switches accept 0 and 1 alone: 2, 7 and -1 do not count as true.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileValueTest,
    ::testing::Values(HostileCase{kKeyDelayEntry, 1001}, HostileCase{kKeyDelayEntry, -1},
                      HostileCase{kTypingMethodEntry, 3}, HostileCase{kTypingMethodEntry, -1},
                      HostileCase{kAfterReadingEntry, 3}, HostileCase{kAfterReadingEntry, -1},
                      HostileCase{kAfterReadingEntry, INT32_MIN}, HostileCase{kAskScaleEntry, 3},
                      HostileCase{kAskScaleEntry, INT32_MAX}, HostileCase{kAskIntervalEntry, 99},
                      HostileCase{kAskIntervalEntry, 0}, HostileCase{kAskIntervalEntry, -1000},
                      HostileCase{kAskIntervalEntry, 3600001},
                      HostileCase{kAskHotKeyEntry, 'A'},            // a letter without Ctrl/Alt
                      HostileCase{kAskHotKeyEntry, 0x0300 | 0x0D},  // Enter
                      HostileCase{kAskHotKeyEntry, 0x1078},         // unknown modifier bit
                      HostileCase{kAskHotKeyEntry, 0x10000 | 0x78},
                      HostileCase{kAskHotKeyEntry, -1}, HostileCase{kZeroHotKeyEntry, 'Z'},
                      HostileCase{kZeroHotKeyEntry, 0},
                      HostileCase{kTareHotKeyEntry, 0x0300 | 0x0D},
                      HostileCase{kTareHotKeyEntry, -1}, HostileCase{kRequestPresetEntry, 5},
                      HostileCase{kRequestPresetEntry, -1}, HostileCase{kStableOnlyEntry, 2},
                      HostileCase{kStableOnlyEntry, -1}, HostileCase{kTypeAtLineEndEntry, 7},
                      HostileCase{kStartWithSessionEntry, INT32_MIN},
                      HostileCase{kLineDataBitsEntry, 6}, HostileCase{kLineDataBitsEntry, 9},
                      HostileCase{kLineDataBitsEntry, 0}, HostileCase{kLineParityEntry, 5},
                      HostileCase{kLineParityEntry, -1}, HostileCase{kLineStopBitsEntry, 0},
                      HostileCase{kLineStopBitsEntry, 3}, HostileCase{kLineFlowEntry, 3},
                      HostileCase{kLineFlowEntry, INT32_MIN}, HostileCase{kLineRaiseDtrRtsEntry, 2},
                      HostileCase{kTypeWhatEntry, 2}, HostileCase{kTypeWhatEntry, -1},
                      HostileCase{kDecimalMarkEntry, 3}, HostileCase{kDecimalMarkEntry, INT32_MIN},
                      HostileCase{kUnparsedLinesEntry, 2}, HostileCase{kUnparsedLinesEntry, -1}));

struct TextCase {
    const char* entry;
    const char* stored;
    // A pointer to member, so that a single test body can check whichever text field the row
    // names.
    std::string UserSettings::*field;
    std::string loaded;
};

class StoredTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(StoredTextTest, ReadsAsStoredOrAsTheDefault) {
    MemoryProfile profile;
    profile.SetText(GetParam().entry, GetParam().stored);
    // Applies the row's member pointer to the loaded settings. Entry and stored text are printed
    // on failure, since several rows share an entry.
    EXPECT_EQ(LoadUserSettings(profile).*GetParam().field, GetParam().loaded)
        << GetParam().entry << "=" << GetParam().stored;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredTextTest,
    ::testing::Values(
        TextCase{kReadingTemplateEntry, "{value}{tab}{unit}", &UserSettings::readingTemplate,
                 "{value}{tab}{unit}"},
        TextCase{kReadingTemplateEntry, "{value}\\u{5428}", &UserSettings::readingTemplate,
                 "{value}\xE5\x90\xA8"},
        // An unknown field, an open brace, an empty template, a byte no store writes.
        TextCase{kReadingTemplateEntry, "{vlaue}", &UserSettings::readingTemplate, "{value}"},
        TextCase{kReadingTemplateEntry, "{value", &UserSettings::readingTemplate, "{value}"},
        TextCase{kReadingTemplateEntry, "", &UserSettings::readingTemplate, "{value}"},
        TextCase{kReadingTemplateEntry, "{value}\x01", &UserSettings::readingTemplate, "{value}"},
        TextCase{kLogFolderEntry, "/home/ana/scale logs", &UserSettings::logFolder,
                 "/home/ana/scale logs"},
        TextCase{kLogFolderEntry, "C:\\Logs", &UserSettings::logFolder, "C:\\Logs"},
        TextCase{kLogFolderEntry, "\\\\server\\share", &UserSettings::logFolder,
                 "\\\\server\\share"},
        // A folder that depends on the working directory is no folder the log uses.
        TextCase{kLogFolderEntry, "logs", &UserSettings::logFolder, ""},
        TextCase{kLogFolderEntry, "C:logs", &UserSettings::logFolder, ""}));

TEST(UserSettingsTest, TextsPastAsciiGoBackAndForthThroughTheStore) {
    MemoryProfile profile;
    UserSettings chosen;
    // Ends in a single backslash, which has to survive although no escape follows it.
    chosen.readingTemplate = "\xE9\x87\x8D\xE9\x87\x8F {value}\\";
    // A backslash that looks like the start of an escape is written out itself.
    chosen.logFolder = "/home/\xE6\x9D\x8E/\xE7\xA7\xA4\\u{41}";
    ASSERT_TRUE(SaveUserSettings(profile, chosen));
    for (const auto& [entry, text] : profile.texts) {
        // Stored texts are printable ASCII only. Bytes of a multi-byte character fail one bound or
        // the other, whether char is signed or not.
        for (const char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << entry << "=" << text;
    }
    const UserSettings loaded = LoadUserSettings(profile);
    EXPECT_EQ(loaded.readingTemplate, chosen.readingTemplate);
    EXPECT_EQ(loaded.logFolder, chosen.logFolder);
}

TEST(UserSettingsTest, IntervalLimitsAreInside) {
    // Both limits are valid values themselves, so the range check has to include them.
    for (const std::int32_t ms : {kAskIntervalMinMs, kAskIntervalMaxMs}) {
        MemoryProfile profile;
        profile.Set(kAskIntervalEntry, ms);
        EXPECT_EQ(LoadUserSettings(profile).askIntervalMs, ms);
    }
}

TEST(UserSettingsTest, AnOwnRequestThatDoesNotReadIsTheDefaultRequest) {
    // Five ways to be unreadable: nothing at all, an unknown escape, a backslash with nothing
    // after it, \x with one digit instead of two, and a character outside ASCII.
    for (const char* text : {"", "\\q", "SI\\", "\\x4", "caf\xC3\xA9"}) {
        MemoryProfile profile;
        // With the own request chosen, RequestBytes depends on the text under test and not on
        // another preset.
        profile.Set(kRequestPresetEntry, static_cast<std::int32_t>(RequestPreset::Own));
        profile.SetText(kOwnRequestEntry, text);
        const UserSettings s = LoadUserSettings(profile);
        EXPECT_EQ(s.ownRequestText, UserSettings{}.ownRequestText) << text;
        EXPECT_EQ(s.RequestBytes(), "Q\r\n") << text;
    }
}

TEST(UserSettingsTest, HotKeyNames) {
    // Names list Ctrl before Alt whichever way the flags are combined, since a bit mask keeps no
    // order.
    EXPECT_EQ((HotKey{HotKey::kControl | HotKey::kAlt, 'W'}.Name()), "Ctrl+Alt+W");
    EXPECT_EQ((HotKey{HotKey::kSuper, '5'}.Name()), "Super+5");
    EXPECT_EQ((HotKey{0, 0x7B}.Name()), "F12");
    HotKey key;
    // The high byte is 0, meaning no modifier. The same is refused for a letter, as the rows with
    // a plain 'A' and 'Z' show, because it would take over a key used for typing.
    EXPECT_TRUE(HotKey::Unpack(0x7B, key));  // a function key may stand alone
    EXPECT_EQ(key, (HotKey{0, 0x7B}));
}

}  // namespace
}  // namespace vantrel::test
