// The thread-language calls of the UI-language rule on Win32.
#pragma once

#include "app/UiLanguage.h"

namespace vantrel::win32 {

class Win32LanguagePlatform : public LanguagePlatform {
  public:
    std::uint32_t GetThreadLocale() override;
    void SetThreadLocale(std::uint32_t localeId) override;
    void SetThreadUILanguage(std::uint16_t languageId) override;
    std::optional<std::uint32_t> MajorVersion() override;
};

}  // namespace vantrel::win32
