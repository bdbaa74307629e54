// The compiled resources hold, in each language, exactly the texts of the core's text table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Resources.h"
#include "Utf8.h"
#include "Win32Api.h"
#include "app/Strings.h"
#include "resource.h"
#include "tray/TrayMenu.h"

namespace vantrel::win32 {
namespace {

// Compares the resources linked into the test program with the core's text table, one run of each
// parameterised test per entry of kLanguages. The fixture opens the resources for the entry's
// language id, and Expected gives the table's text for the same entry. Dialogs are never created:
// ReadDialog reads the header of the raw template and ControlTexts walks on through its items,
// both stepping over variable-length fields with SkipSzOrOrd. The last test instead asks the
// platform's own string lookup, which takes its language from the thread.
struct LanguageCase {
    UiLanguage language;
    LANGID id;
    // Also names the test instance, so it must differ between entries.
    short dialogWidth;
};

// As decimal ids these are 1033, 2052 and 3076; the traditional texts are stored under the Hong
// Kong sublanguage.
const LanguageCase kLanguages[] = {
    {UiLanguage::English, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), 191},
    {UiLanguage::Simplified, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), 199},
    {UiLanguage::Traditional, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_HONGKONG), 191},
};

// The parts of an extended dialog template that the texts and the size live in.
struct DialogHeader {
    // Sizes are in dialog units as stored in the template, so they do not depend on the font or
    // the DPI of the session.
    short width = 0;
    short height = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::wstring caption;
};

// Steps over a field that is absent (one zero word), an ordinal (0xFFFF and a value, two words) or
// a null-terminated string. The text "OK" takes three words, so the result is at + 3. An empty
// string looks the same as an absent field.
const WORD* SkipSzOrOrd(const WORD* at) {
    if (*at == 0x0000) return at + 1;
    if (*at == 0xFFFF) return at + 2;
    while (*at != 0) ++at;
    return at + 1;
}

DialogHeader ReadDialog(const DLGTEMPLATE* dialogTemplate) {
    const auto* words = reinterpret_cast<const WORD*>(dialogTemplate);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void. A
    // plain template has its style here and other offsets, so the values read below would mean
    // nothing.
    EXPECT_EQ(words[1], 0xFFFF) << "an extended template";
    DialogHeader header;
    // Copied bytewise, since the template is walked as 16-bit words and these fields are 32 bits
    // wide.
    std::memcpy(&header.exStyle, words + 4, 4);
    std::memcpy(&header.style, words + 6, 4);
    header.width = static_cast<short>(words[11]);
    header.height = static_cast<short>(words[12]);
    const WORD* at = SkipSzOrOrd(words + 13);  // menu
    at = SkipSzOrOrd(at);                      // class
    // The string is copied, so the header stays valid apart from the template.
    header.caption = reinterpret_cast<const wchar_t*>(at);
    return header;
}

// Looks up by position because a popup has no command id to ask for. A failed call leaves the
// zeroed buffer, giving an empty text, and a text over 127 characters would be cut.
std::string MenuText(HMENU menu, UINT position) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
    return Narrow(text);
}

class ResourceTextTest : public testing::TestWithParam<LanguageCase> {
  protected:
    // A null module name means the running executable, so the resource script has to be linked
    // into the test program itself.
    Resources resources{GetModuleHandleW(nullptr), GetParam().id};
    std::string Expected(TextId id) const { return Text(GetParam().language, id); }
};

TEST_P(ResourceTextTest, StringTableMatchesTheCoreTable) {
    for (TextId id : {TextId::AboutItem, TextId::OpenCaption, TextId::CloseCaption, TextId::TrayTip,
                      TextId::OpenFailed}) {
        // The numeric value of a TextId is its id in the string table, so renumbering either side
        // alone breaks this match.
        EXPECT_EQ(Narrow(resources.String(static_cast<UINT>(id))), Expected(id)) << TextIdName(id);
    }
    EXPECT_TRUE(resources.String(105).empty()) << "there is no string 105";
}

TEST_P(ResourceTextTest, TrayMenuMatchesTheCoreTableInOrder) {
    const HMENU menu = resources.Menu(IDR_TRAY_MENU);
    ASSERT_NE(menu, nullptr);
    // The popup's own title belongs to the outer menu at position 0; its items are reached through
    // the submenu.
    EXPECT_EQ(MenuText(menu, 0), Expected(TextId::MenuPopup));
    const HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    // The loop only visits positions of kTrayMenu, so the count is what catches an extra item in
    // the resource.
    ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(kTrayMenu.size()));
    for (UINT position = 0; position < kTrayMenu.size(); ++position) {
        EXPECT_EQ(MenuText(popup, position), Expected(kTrayMenu[position].text))
            << "position " << position;
        EXPECT_EQ(GetMenuItemID(popup, static_cast<int>(position)), kTrayMenu[position].command);
    }
    // Destroys the popup too, as DestroyMenu takes submenus with it.
    DestroyMenu(menu);
}

TEST_P(ResourceTextTest, MainDialogCaptionSizeStyleAndBaudList) {
    const DLGTEMPLATE* dialogTemplate = resources.Dialog(IDD_VANTREL_DIALOG);
    ASSERT_NE(dialogTemplate, nullptr);
    const DialogHeader header = ReadDialog(dialogTemplate);
    EXPECT_EQ(Narrow(header.caption), Expected(TextId::MainCaption));
    EXPECT_EQ(header.width, GetParam().dialogWidth);
    EXPECT_EQ(header.height, 21);
    EXPECT_EQ(header.exStyle & WS_EX_APPWINDOW, static_cast<DWORD>(WS_EX_APPWINDOW));
    // Masking the three bits and comparing with one demands that the minimize box is present and
    // that the maximize box and sizing border are absent. Other style bits are not looked at.
    EXPECT_EQ(header.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME),
              static_cast<DWORD>(WS_MINIMIZEBOX));

    const auto entries = resources.DialogInitData(IDD_VANTREL_DIALOG);
    // Must stop the test on a mismatch, because the loop indexes the entries up to
    // kBaudEntryCount.
    ASSERT_EQ(entries.size(), kBaudEntryCount);
    for (std::size_t i = 0; i < kBaudEntryCount; ++i) {
        EXPECT_EQ(entries[i].first, static_cast<UINT>(IDC_BAUD_LIST));
        // Order counts: entry i has to be the text of baud rate i.
        EXPECT_EQ(Narrow(entries[i].second), Expected(BaudRateText(i)));
    }
}

TEST_P(ResourceTextTest, SettingsTextsAreInTheStringTable) {
    for (TextId id : kAllTextIds) {
        // Ids are compared by number, so a text listed in kAllTextIds with a higher id than
        // SettingsItem is covered without a change here.
        if (static_cast<UINT>(id) < static_cast<UINT>(TextId::SettingsItem)) continue;
        EXPECT_EQ(Narrow(resources.String(static_cast<UINT>(id))), Expected(id)) << TextIdName(id);
    }
}

// The texts of an extended template's controls, read from the template itself (creating the
// dialog would need a display).
std::vector<std::string> ControlTexts(const DLGTEMPLATE* dialogTemplate) {
    const auto* words = reinterpret_cast<const WORD*>(dialogTemplate);
    // The header's item count is the only bound on the walk; the items carry no end mark.
    const WORD itemCount = words[8];
    DWORD style = 0;
    std::memcpy(&style, words + 6, 4);
    const WORD* at = SkipSzOrOrd(SkipSzOrOrd(SkipSzOrOrd(words + 13)));  // menu, class, title
    // The font fields exist only when this style bit is set. Skipping them unconditionally, or
    // never, would put every following item at a wrong address.
    if (style & DS_SETFONT) at = SkipSzOrOrd(at + 3);  // size, weight, italic and charset, face
    std::vector<std::string> texts;
    for (WORD i = 0; i < itemCount; ++i) {
        // Each item starts on a 4-byte boundary. An address ending in 6 has offset 2 and moves on
        // by 2 bytes to one ending in 8; an aligned one stays.
        const auto offset = reinterpret_cast<std::uintptr_t>(at) & 3;
        if (offset != 0)
            at = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(at) + 4 - offset);
        // These fixed fields take 24 bytes, the control id being 32 bits wide in an extended
        // template.
        at += 12;              // help id, extended style, style, position and size, control id
        at = SkipSzOrOrd(at);  // class
        // An ordinal title, such as an icon's, is recorded as an empty text, so the list keeps one
        // entry per control in template order.
        texts.push_back(*at == 0xFFFF ? std::string()
                                      : Narrow(reinterpret_cast<const wchar_t*>(at)));
        at = SkipSzOrOrd(at);
        // The length of the creation data is in bytes, hence the step through a BYTE pointer; the
        // next round restores the alignment.
        const WORD extra = *at++;
        at = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(at) + extra);
    }
    return texts;
}

TEST_P(ResourceTextTest, SettingsDialogCarriesTheTableTexts) {
    const DLGTEMPLATE* dialogTemplate = resources.Dialog(IDD_SETTINGS);
    ASSERT_NE(dialogTemplate, nullptr);
    EXPECT_EQ(Narrow(ReadDialog(dialogTemplate).caption), Expected(TextId::SettingsCaption));
    const std::vector<std::string> texts = ControlTexts(dialogTemplate);
    // Adding or removing a control in the settings dialog means changing this count.
    EXPECT_EQ(texts.size(), 70u);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), Expected(TextId::SettingsTyping)) << "the typing group comes first";
    for (TextId id : {TextId::SettingsTyping,
                      TextId::SettingsKeyDelay,
                      TextId::SettingsTypeMethod,
                      TextId::SettingsAfterReading,
                      TextId::SettingsAsk,
                      TextId::SettingsAskOff,
                      TextId::SettingsAskTimer,
                      TextId::SettingsAskHotKey,
                      TextId::SettingsRequest,
                      TextId::SettingsRequestOwn,
                      TextId::SettingsRequestHint,
                      TextId::SettingsStableOnly,
                      TextId::SettingsLineEnd,
                      TextId::SettingsStartWithSession,
                      TextId::SettingsOk,
                      TextId::SettingsCancel,
                      TextId::SettingsLine,
                      TextId::SettingsDataBits,
                      TextId::SettingsParity,
                      TextId::SettingsStopBits,
                      TextId::SettingsFlow,
                      TextId::SettingsRaiseDtrRts,
                      TextId::ReadingGroup,
                      TextId::ReadingAsSent,
                      TextId::ReadingTemplate,
                      TextId::ReadingDecimalMark,
                      TextId::ReadingUnparsed,
                      TextId::ReadingLogFolder,
                      TextId::ReadingLogChoose,
                      TextId::SettingsZeroHotKey,
                      TextId::SettingsTareHotKey,
                      TextId::SettingsNetwork,
                      TextId::SettingsNetworkHost,
                      TextId::SettingsNetworkPort,
                      TextId::SettingsNetworkComPort,
                      TextId::OwnPattern,
                      TextId::OwnLinesButton}) {
        // Only presence is checked: a text may stand anywhere, and one match is enough even if
        // several controls share it.
        EXPECT_NE(std::find(texts.begin(), texts.end(), Expected(id)), texts.end())
            << TextIdName(id);
    }
}

TEST_P(ResourceTextTest, SearchWindowCarriesTheTableTexts) {
    const DLGTEMPLATE* dialogTemplate = resources.Dialog(IDD_FIND_SCALE);
    ASSERT_NE(dialogTemplate, nullptr);
    EXPECT_EQ(Narrow(ReadDialog(dialogTemplate).caption), Expected(TextId::FindCaption));
    const std::vector<std::string> texts = ControlTexts(dialogTemplate);
    // The whole list is compared, so the number and order of the controls matter. The empty
    // entries are controls without a text in the template.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "", Expected(TextId::FindStart),
                                               Expected(TextId::SettingsCancel)}));
}

TEST_P(ResourceTextTest, LastLinesWindowCarriesTheTableTexts) {
    const DLGTEMPLATE* dialogTemplate = resources.Dialog(IDD_OWN_FORMAT);
    ASSERT_NE(dialogTemplate, nullptr);
    EXPECT_EQ(Narrow(ReadDialog(dialogTemplate).caption), Expected(TextId::OwnGroup));
    const std::vector<std::string> texts = ControlTexts(dialogTemplate);
    EXPECT_EQ(texts, (std::vector<std::string>{"", Expected(TextId::OwnPattern), "", "",
                                               Expected(TextId::SettingsOk),
                                               Expected(TextId::SettingsCancel)}));
}

TEST_P(ResourceTextTest, LogProblemWindowCarriesTheTableTexts) {
    const DLGTEMPLATE* dialogTemplate = resources.Dialog(IDD_LOG_PROBLEM);
    ASSERT_NE(dialogTemplate, nullptr);
    EXPECT_EQ(ControlTexts(dialogTemplate),
              (std::vector<std::string>{"", "", Expected(TextId::SettingsOk)}));
    // Shown, it must not be modal nor come to the front on its own.
    const DWORD style = ReadDialog(dialogTemplate).style;
    // All three bits must be clear, so one of them alone fails the test.
    EXPECT_EQ(style & (DS_SYSMODAL | DS_SETFOREGROUND | WS_VISIBLE), 0u);
}

TEST_P(ResourceTextTest, AboutBoxIsTheSameInEveryLanguage) {
    const DLGTEMPLATE* dialogTemplate = resources.Dialog(IDD_ABOUTBOX);
    ASSERT_NE(dialogTemplate, nullptr);
    const DialogHeader header = ReadDialog(dialogTemplate);
    EXPECT_EQ(Narrow(header.caption), Expected(TextId::AboutCaption));
    // Fixed numbers rather than fields of the language case, as the size must not vary; only the
    // caption is looked up per language.
    EXPECT_EQ(header.width, 170);
    EXPECT_EQ(header.height, 62);
}

// The suffix is the decimal language id, so the English run ends in 1033.
INSTANTIATE_TEST_SUITE_P(Languages, ResourceTextTest, testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::to_string(info.param.id); });

TEST(ResourceText, LoadStringFollowsTheThreadLocale) {
    // The platform's own lookup agrees with the table for the language the thread runs in.
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
    wchar_t text[64] = {};
    // LoadStringW has no language parameter, which is why the thread locale is set first. It
    // returns the number of characters copied, 0 when the string is not found.
    ASSERT_GT(LoadStringW(GetModuleHandleW(nullptr), IDS_OPEN_FAIL, text, 64), 0);
    EXPECT_EQ(Narrow(text), Text(UiLanguage::English, TextId::OpenFailed));
}

}  // namespace
}  // namespace vantrel::win32
