// Win32LanguagePlatform: thin calls; the rule itself is the core's.
#include "Win32LanguagePlatform.h"

#include "Win32Api.h"

namespace vantrel::win32 {

// Passes the thread's locale, its UI language and the Windows version between the core's language
// rule and the system; the results of both setters are dropped, so a refused change goes
// unreported.
std::uint32_t Win32LanguagePlatform::GetThreadLocale() {
    return ::GetThreadLocale();
}

void Win32LanguagePlatform::SetThreadLocale(std::uint32_t localeId) {
    (void)::SetThreadLocale(localeId);
}

void Win32LanguagePlatform::SetThreadUILanguage(std::uint16_t languageId) {
    (void)::SetThreadUILanguage(languageId);
}

std::optional<std::uint32_t> Win32LanguagePlatform::MajorVersion() {
    OSVERSIONINFOEXW info{};
    // GetVersionExW fails unless the size is set first.
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) return std::nullopt;
    return info.dwMajorVersion;
}

}  // namespace vantrel::win32
