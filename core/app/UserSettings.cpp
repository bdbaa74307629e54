// Reading the settings under the "garbage reads as the default" rule, and writing them.
#include "UserSettings.h"

#include "Profile.h"
#include "ProfileText.h"
#include "readings/OwnFormat.h"

namespace vantrel {
namespace {

// Virtual key codes of letters are the capital ASCII codes, so a lower-case 'a' (0x61) does not
// pass; that code belongs to a key on the number pad.
bool IsLetterOrDigit(std::uint8_t key) {
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

// 0x70 is the virtual key of F1 and 0x7B that of F12; Name counts up from the same 0x70.
bool IsFunctionKey(std::uint8_t key) {
    return key >= 0x70 && key <= 0x7B;
}

// Accepts 0 to count - 1, so the callers' casts yield only enumerators as long as `count` matches
// the enum. An enumerator added without raising its count would be saved and then read back as the
// default.
std::int32_t ReadChoice(ProfileStore& profile, const char* entry, std::int32_t count,
                        std::int32_t defaultValue) {
    const std::int32_t value = profile.GetProfileInt(kProfileSection, entry, defaultValue);
    return value >= 0 && value < count ? value : defaultValue;
}

// Only 0 and 1 count: a stored 2 is out of range and gives the default, not true.
bool ReadFlag(ProfileStore& profile, const char* entry, bool defaultValue) {
    return ReadChoice(profile, entry, 2, defaultValue ? 1 : 0) == 1;
}

// `first` or `second`; anything else reads as the default.
std::int32_t ReadEither(ProfileStore& profile, const char* entry, std::int32_t first,
                        std::int32_t second, std::int32_t defaultValue) {
    const std::int32_t value = profile.GetProfileInt(kProfileSection, entry, defaultValue);
    return value == first || value == second ? value : defaultValue;
}

// 0, or anything that is no hot key, is none.
std::optional<HotKey> ReadOptionalHotKey(ProfileStore& profile, const char* entry) {
    HotKey key;
    // A missing entry reads as 0, whose key code 0 is neither a letter, a digit nor a function
    // key, so Unpack refuses it and the result is none.
    if (!HotKey::Unpack(profile.GetProfileInt(kProfileSection, entry, 0), key)) return std::nullopt;
    return key;
}

std::int32_t PackedOrNone(const std::optional<HotKey>& key) {
    // 0 is free to mean none because Unpack accepts no hot key with that value.
    return key ? key->Packed() : 0;
}

LineSettings LoadLineSettings(ProfileStore& profile) {
    // A default-constructed object supplies the fallbacks, so the defaults are written down only
    // in the struct.
    const LineSettings d;
    LineSettings line;
    line.dataBits = ReadEither(profile, kLineDataBitsEntry, 7, 8, d.dataBits);
    line.parity = static_cast<Parity>(
        ReadChoice(profile, kLineParityEntry, kParityCount, static_cast<std::int32_t>(d.parity)));
    line.stopBits = ReadEither(profile, kLineStopBitsEntry, 1, 2, d.stopBits);
    line.flow = static_cast<FlowControl>(
        ReadChoice(profile, kLineFlowEntry, kFlowControlCount, static_cast<std::int32_t>(d.flow)));
    line.raiseDtrRts = ReadFlag(profile, kLineRaiseDtrRtsEntry, d.raiseDtrRts);
    return line;
}

// The reading's own values, in a block of their own.
void LoadReadingOutput(ProfileStore& profile, UserSettings& s) {
    const UserSettings d;
    s.typeWhat = static_cast<TypeWhat>(
        ReadChoice(profile, kTypeWhatEntry, 2, static_cast<std::int32_t>(d.typeWhat)));
    const std::optional<std::string> text = UnescapeProfileText(
        profile.GetProfileText(kProfileSection, kReadingTemplateEntry, d.readingTemplate));
    // An empty template falls back to the default even if it would parse, unlike the log folder
    // and the own format below, where empty is a value of its own. The null test must come first,
    // as unescaping can yield nothing.
    s.readingTemplate =
        text && !text->empty() && ReadingTemplate::Parse(*text) ? *text : d.readingTemplate;
    s.decimalMark = static_cast<DecimalMarkChoice>(
        ReadChoice(profile, kDecimalMarkEntry, 3, static_cast<std::int32_t>(d.decimalMark)));
    s.unparsedLines = static_cast<UnparsedLines>(
        ReadChoice(profile, kUnparsedLinesEntry, 2, static_cast<std::int32_t>(d.unparsedLines)));
    const std::optional<std::string> folder =
        UnescapeProfileText(profile.GetProfileText(kProfileSection, kLogFolderEntry, d.logFolder));
    // The empty text is no absolute folder either and ends at the default, which is itself empty:
    // no log. A stored relative path therefore turns the log off.
    s.logFolder = folder && IsAbsoluteFolder(*folder) ? *folder : d.logFolder;
    const std::optional<std::string> own =
        UnescapeProfileText(profile.GetProfileText(kProfileSection, kOwnFormatEntry, d.ownFormat));
    OwnFormatError error;
    // Empty is let through before the parser sees it, since it means that no pattern is set.
    // `error` is only there for the call; loading reports nothing.
    s.ownFormat = own && (own->empty() || OwnFormat::Parse(*own, error)) ? *own : d.ownFormat;
}

bool SaveReadingOutput(ProfileStore& profile, const UserSettings& s) {
    auto writeInt = [&profile](const char* entry, std::int32_t value) {
        return profile.WriteProfileInt(kProfileSection, entry, value);
    };
    auto writeText = [&profile](const char* entry, const std::string& value) {
        // Escaped here because LoadReadingOutput unescapes these three texts; the two sides must
        // change together.
        return profile.WriteProfileText(kProfileSection, entry, EscapeProfileText(value));
    };
    bool ok = writeInt(kTypeWhatEntry, static_cast<std::int32_t>(s.typeWhat));
    // The write stands left of `&& ok` so that it runs even after an earlier one failed. With the
    // operands swapped, the first failure would skip every later value.
    ok = writeText(kReadingTemplateEntry, s.readingTemplate) && ok;
    ok = writeInt(kDecimalMarkEntry, static_cast<std::int32_t>(s.decimalMark)) && ok;
    ok = writeInt(kUnparsedLinesEntry, static_cast<std::int32_t>(s.unparsedLines)) && ok;
    ok = writeText(kLogFolderEntry, s.logFolder) && ok;
    ok = writeText(kOwnFormatEntry, s.ownFormat) && ok;
    return ok;
}

}  // namespace

bool IsAbsoluteFolder(const std::string& folder) {
    if (folder.empty()) return false;
    // Two leading backslashes mark a network path. A single one, as in "\logs", is refused because
    // it depends on the current drive.
    if (folder[0] == '/' || folder.rfind("\\\\", 0) == 0) return true;
    // The length test comes first, as the return below indexes characters 1 and 2. "C:\logs" and
    // "C:/logs" pass; "C:" and "C:logs" do not, as they depend on that drive's current folder.
    const bool drive = folder.size() >= 3 && ((folder[0] >= 'A' && folder[0] <= 'Z') ||
                                              (folder[0] >= 'a' && folder[0] <= 'z'));
    return drive && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/');
}

// Undoes Packed: 1656 is 6 * 256 + 120, which gives Control and Shift (2 + 4) with key 0x78, F9.
// `hotKey` is written only on success, so a refused value leaves the caller's key as it was.
bool HotKey::Unpack(std::int32_t packed, HotKey& hotKey) {
    // Negative values must go before the cast to unsigned, and the upper limit leaves one byte
    // each for modifiers and key.
    if (packed < 0 || packed > 0xFFFF) return false;
    const auto modifiers = static_cast<std::uint32_t>(packed) >> 8;
    const auto key = static_cast<std::uint8_t>(packed & 0xFF);
    if ((modifiers & ~(kAlt | kControl | kShift | kSuper)) != 0) return false;
    if (IsLetterOrDigit(key)) {
        // Shift alone is not enough, since Shift+A is ordinary typing: 1089 (4 * 256 + 65) is
        // refused, 577 (2 * 256 + 65) is Ctrl+A. Function keys need no modifier, so 120 is plain
        // F9.
        if ((modifiers & (kAlt | kControl | kSuper)) == 0) return false;
    } else if (!IsFunctionKey(key)) {
        return false;
    }
    hotKey.modifiers = modifiers;
    hotKey.key = key;
    return true;
}

std::string HotKey::Name() const {
    std::string name;
    if (modifiers & kControl) name += "Ctrl+";
    if (modifiers & kAlt) name += "Alt+";
    if (modifiers & kShift) name += "Shift+";
    if (modifiers & kSuper) name += "Super+";
    // For F9: 0x78 - 0x70 + 1 = 9.
    if (IsFunctionKey(key)) return name + "F" + std::to_string(key - 0x70 + 1);
    // Relies on the key being a letter or digit, whose code is also its character.
    return name + static_cast<char>(key);
}

std::string UserSettings::RequestBytes() const {
    if (requestPreset != RequestPreset::Own) return PresetRequest(requestPreset);
    std::string bytes;
    // The text is parsed at each call, and one that does not parse sends the AandD preset's
    // request instead. `bytes` is used only after a successful parse.
    return ParseRequestText(ownRequestText, bytes) ? bytes : PresetRequest(RequestPreset::AandD);
}

UserSettings LoadUserSettings(ProfileStore& profile) {
    const UserSettings d;
    UserSettings s;
    s.keyDelayMs =
        KeyDelayFromProfile(profile.GetProfileInt(kProfileSection, kKeyDelayEntry, d.keyDelayMs));
    s.typingMethod = static_cast<TypingMethod>(
        ReadChoice(profile, kTypingMethodEntry, 3, static_cast<std::int32_t>(d.typingMethod)));
    s.afterReading = static_cast<AfterReading>(
        ReadChoice(profile, kAfterReadingEntry, 3, static_cast<std::int32_t>(d.afterReading)));
    s.ask = static_cast<AskScale>(
        ReadChoice(profile, kAskScaleEntry, 3, static_cast<std::int32_t>(d.ask)));
    const std::int32_t interval =
        profile.GetProfileInt(kProfileSection, kAskIntervalEntry, d.askIntervalMs);
    // An interval out of range is replaced, not clamped: 50 becomes the default 1000, not the
    // minimum 100.
    s.askIntervalMs =
        interval >= kAskIntervalMinMs && interval <= kAskIntervalMaxMs ? interval : d.askIntervalMs;
    // This key always has a value, so garbage gives the default Ctrl+Shift+F9, whereas the zero
    // and tare keys below become none.
    if (!HotKey::Unpack(
            profile.GetProfileInt(kProfileSection, kAskHotKeyEntry, d.askHotKey.Packed()),
            s.askHotKey)) {
        s.askHotKey = d.askHotKey;
    }
    s.zeroHotKey = ReadOptionalHotKey(profile, kZeroHotKeyEntry);
    s.tareHotKey = ReadOptionalHotKey(profile, kTareHotKeyEntry);
    s.requestPreset =
        static_cast<RequestPreset>(ReadChoice(profile, kRequestPresetEntry, kRequestPresetCount,
                                              static_cast<std::int32_t>(d.requestPreset)));
    const std::string text =
        profile.GetProfileText(kProfileSection, kOwnRequestEntry, d.ownRequestText);
    std::string bytes;
    // Parsing serves only as a check here. The text is kept with its escapes, as the user typed
    // it, and RequestBytes resolves them later.
    s.ownRequestText = ParseRequestText(text, bytes) ? text : d.ownRequestText;
    s.stableOnly = ReadFlag(profile, kStableOnlyEntry, d.stableOnly);
    s.typeAtLineEnd = ReadFlag(profile, kTypeAtLineEndEntry, d.typeAtLineEnd);
    s.startWithSession = ReadFlag(profile, kStartWithSessionEntry, d.startWithSession);
    s.line = LoadLineSettings(profile);
    s.network = LoadNetworkScale(profile);
    LoadReadingOutput(profile, s);
    return s;
}

// The values are written one by one with no rollback: false can mean that some are new and others
// still old. Loading copes with such a mix, as it judges each entry by itself.
bool SaveUserSettings(ProfileStore& profile, const UserSettings& s) {
    auto writeInt = [&profile](const char* entry, std::int32_t value) {
        return profile.WriteProfileInt(kProfileSection, entry, value);
    };
    bool ok = writeInt(kKeyDelayEntry, s.keyDelayMs);
    // Write first, then `&& ok`, as in SaveReadingOutput, so one failure does not stop the rest.
    ok = writeInt(kTypingMethodEntry, static_cast<std::int32_t>(s.typingMethod)) && ok;
    ok = writeInt(kAfterReadingEntry, static_cast<std::int32_t>(s.afterReading)) && ok;
    ok = writeInt(kAskScaleEntry, static_cast<std::int32_t>(s.ask)) && ok;
    ok = writeInt(kAskIntervalEntry, s.askIntervalMs) && ok;
    ok = writeInt(kAskHotKeyEntry, s.askHotKey.Packed()) && ok;
    ok = writeInt(kZeroHotKeyEntry, PackedOrNone(s.zeroHotKey)) && ok;
    ok = writeInt(kTareHotKeyEntry, PackedOrNone(s.tareHotKey)) && ok;
    ok = writeInt(kRequestPresetEntry, static_cast<std::int32_t>(s.requestPreset)) && ok;
    // Only text that reads back is stored, so the profile never holds a line break.
    std::string bytes;
    if (ParseRequestText(s.ownRequestText, bytes)) {
        ok = profile.WriteProfileText(kProfileSection, kOwnRequestEntry, s.ownRequestText) && ok;
    } else {
        // The entry keeps its former text and the caller learns of it through the result, while
        // the remaining values are still written.
        ok = false;
    }
    // Flags are stored as exactly 1 or 0, the only values ReadFlag accepts.
    ok = writeInt(kStableOnlyEntry, s.stableOnly ? 1 : 0) && ok;
    ok = writeInt(kTypeAtLineEndEntry, s.typeAtLineEnd ? 1 : 0) && ok;
    ok = writeInt(kStartWithSessionEntry, s.startWithSession ? 1 : 0) && ok;
    ok = writeInt(kLineDataBitsEntry, s.line.dataBits) && ok;
    ok = writeInt(kLineParityEntry, static_cast<std::int32_t>(s.line.parity)) && ok;
    ok = writeInt(kLineStopBitsEntry, s.line.stopBits) && ok;
    ok = writeInt(kLineFlowEntry, static_cast<std::int32_t>(s.line.flow)) && ok;
    ok = writeInt(kLineRaiseDtrRtsEntry, s.line.raiseDtrRts ? 1 : 0) && ok;
    // The two helpers also stand left of `&& ok`, so the network and reading values are saved even
    // when something above failed.
    ok = SaveNetworkScale(profile, s.network) && ok;
    ok = SaveReadingOutput(profile, s) && ok;
    return ok;
}

}  // namespace vantrel
