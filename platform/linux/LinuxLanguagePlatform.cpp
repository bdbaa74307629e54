// Locale names to language ids, and the language state of the start-up rule.
#include "LinuxLanguagePlatform.h"

#include <cstdlib>

namespace vantrel {

std::uint32_t LocaleIdFromPosixName(const std::string& full) {
    // "zh_TW.UTF-8@variant": only language and territory count.
    const std::string name = full.substr(0, full.find_first_of(".@"));
    // The third character must be an underscore, so "zho_CN" gives 1033, while for plain "zh" the
    // size test keeps name[2] from being compared.
    if (name.rfind("zh", 0) != 0 || (name.size() > 2 && name[2] != '_')) return 1033;
    const std::string territory = name.size() > 3 ? name.substr(3) : "";
    if (territory == "TW") return 1028;
    if (territory == "HK") return 3076;
    if (territory == "MO") return 5124;
    if (territory == "SG") return 4100;
    // Also reached by "zh_" and by a territory not listed above.
    return 2052;
}

std::string MessagesLocaleName() {
    // The order is the precedence; an empty variable counts as unset, so LC_ALL="" with
    // LANG=zh_TW.UTF-8 yields the latter.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return "C";
}

void LinuxLanguagePlatform::SetThreadLocale(std::uint32_t localeId) {
    if (localeId >= 1 && localeId <= 0xFFFE) locale_ = localeId;
}

void LinuxLanguagePlatform::SetThreadUILanguage(std::uint16_t languageId) {
    if (languageId >= 1 && languageId <= 0xFFFE) uiLanguage_ = languageId;
}

UiLanguage LinuxLanguagePlatform::TextSet() const {
    // 0 can mean "not set" because SetThreadUILanguage refuses it.
    return TextSetFor(uiLanguage_ != 0 ? uiLanguage_ : locale_);
}

}  // namespace vantrel
