// The user-interface language: the start-up rule and the choice of one of the three text sets.
#include "UiLanguage.h"

#include "Profile.h"

namespace vantrel {
namespace {

constexpr std::uint16_t kEnglishNeutral = 9;

bool UiLanguageCallable(LanguagePlatform& platform) {
    // The thread UI language exists from major version 6 on; unknown counts as older.
    const std::optional<std::uint32_t> major = platform.MajorVersion();
    return major.has_value() && *major >= 6;
}

}  // namespace

bool IsChineseLocale(std::uint32_t localeId) {
    switch (localeId) {
        case 2052:
        case 1028:
        case 3076:
        case 4100:
        case 5124:
            return true;
        default:
            return false;
    }
}

void ApplyUiLanguage(ProfileStore& profile, LanguagePlatform& platform) {
    const std::int32_t stored =
        profile.GetProfileInt(kProfileSection, kLanguageEntry, kLanguageDefault);
    if (stored != 0) {
        // A stored -1 (nothing chosen yet) becomes ids the platform rejects, which keeps the
        // system's own choice.
        if (UiLanguageCallable(platform)) {
            platform.SetThreadUILanguage(static_cast<std::uint16_t>(stored & 0xFFFF));
        }
        platform.SetThreadLocale(static_cast<std::uint32_t>(stored));
        return;
    }
    if (IsChineseLocale(platform.GetThreadLocale())) return;
    if (UiLanguageCallable(platform)) platform.SetThreadUILanguage(kEnglishNeutral);
    platform.SetThreadLocale(static_cast<std::uint32_t>(UiLanguage::English));
}

UiLanguage ResourceTextSet(std::int32_t stored, std::uint32_t threadLocale,
                           std::uint16_t uiLanguage) {
    if (stored > 0) return TextSetFor(static_cast<std::uint32_t>(stored));
    if (stored == 0 && !IsChineseLocale(threadLocale)) return UiLanguage::English;
    return TextSetFor(uiLanguage);
}

UiLanguage TextSetFor(std::uint32_t localeOrLanguageId) {
    switch (localeOrLanguageId & 0xFFFF) {
        case 2052:
        case 4100:
            return UiLanguage::Simplified;
        case 1028:
        case 3076:
        case 5124:
            return UiLanguage::Traditional;
        default:
            return UiLanguage::English;
    }
}

}  // namespace vantrel
