// The process's language on Linux: a locale id taken from LC_ALL, LC_MESSAGES or LANG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/Strings.h"
#include "app/UiLanguage.h"

namespace vantrel {

// The Windows locale id of a POSIX locale name ("zh_CN.UTF-8" is 2052, "zh_SG" 4100, "zh_TW"
// 1028, "zh_HK" 3076, "zh_MO" 5124, plain "zh" 2052); 1033 for English and for any other
// language, since the program has only English texts for those.
std::uint32_t LocaleIdFromPosixName(const std::string& name);

// The locale name that decides the language of messages, as setlocale(LC_MESSAGES) would pick it.
std::string MessagesLocaleName();

// Keeps the thread locale and UI language that the start-up rule sets, and says which of the
// three text sets they select.
class LinuxLanguagePlatform : public LanguagePlatform {
  public:
    explicit LinuxLanguagePlatform(std::uint32_t systemLocale) : locale_(systemLocale) {}

    std::uint32_t GetThreadLocale() override { return locale_; }
    // Ids outside 1..0xFFFE name no locale and change nothing, like an unknown id on Windows.
    void SetThreadLocale(std::uint32_t localeId) override;
    void SetThreadUILanguage(std::uint16_t languageId) override;
    // Linux has no Windows version; the UI-language call is always available.
    std::optional<std::uint32_t> MajorVersion() override { return 10; }

    // The UI language when one was set, else the locale's.
    UiLanguage TextSet() const;

  private:
    std::uint32_t locale_;
    std::uint16_t uiLanguage_ = 0;
};

}  // namespace vantrel
