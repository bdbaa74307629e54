// The user-interface language: the start-up rule and the choice of one of the three text sets.
#pragma once

#include <cstdint>
#include <optional>

namespace vantrel {

class ProfileStore;

// The three text sets the program ships, by their language ids.
enum class UiLanguage : std::uint16_t {
    English = 1033,
    Simplified = 2052,   // Chinese (PRC)
    Traditional = 3076,  // Chinese (Hong Kong)
};

// The thread-language operations of the platform. Ids the platform does not know must leave its
// setting unchanged (that is how a stored -1 keeps the system's language).
class LanguagePlatform {
  public:
    virtual ~LanguagePlatform() = default;

    // The whole 32-bit locale id of the calling thread, sort-order bits included.
    virtual std::uint32_t GetThreadLocale() = 0;
    virtual void SetThreadLocale(std::uint32_t localeId) = 0;
    virtual void SetThreadUILanguage(std::uint16_t languageId) = 0;
    // The OS major version, or nothing when the platform cannot tell.
    virtual std::optional<std::uint32_t> MajorVersion() = 0;
};

// Locale ids of Chinese (PRC, Taiwan, Hong Kong, Singapore, Macao), compared as whole ids.
bool IsChineseLocale(std::uint32_t localeId);

// Reads `Language` from the profile and applies it to the calling thread: a stored id is passed
// on; 0 keeps a Chinese thread locale and turns every other one into English.
void ApplyUiLanguage(ProfileStore& profile, LanguagePlatform& platform);

// The text set that a locale or UI-language id picks on a platform without resource selection:
// 2052 and 4100 give Simplified, 1028, 3076 and 5124 Traditional, anything else English.
// Only the language part (low 16 bits) counts.
UiLanguage TextSetFor(std::uint32_t localeOrLanguageId);

// The text set a platform with resource selection shows, once ApplyUiLanguage has run with the
// `stored` value: a stored id keeps its own choice and 0 keeps English for a non-Chinese locale;
// where the rule leaves the choice to the platform (a negative value, 0 with a Chinese locale)
// the resources follow the user-interface language, not the regional format.
UiLanguage ResourceTextSet(std::int32_t stored, std::uint32_t threadLocale,
                           std::uint16_t uiLanguage);

}  // namespace vantrel
