// The settings window's values, their names in the profile's "[SET]" section, and their defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "keys/KeystrokeOwner.h"
#include "net/NetworkScale.h"
#include "serial/LineSettings.h"
#include "output/NumberForm.h"
#include "output/ReadingOutput.h"
#include "output/ReadingTemplate.h"
#include "serial/LineSettings.h"
#include "serial/ScaleRequest.h"

namespace vantrel {

class ProfileStore;

// Every default keeps the program as it was before these settings existed.
enum class AfterReading : std::int32_t { Nothing = 0, Enter = 1, Tab = 2 };
enum class AskScale : std::int32_t { Off = 0, Timer = 1, HotKey = 2 };

// A global hot key: modifier bits as Win32's MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN, and a
// virtual key among 'A'-'Z', '0'-'9' and F1-F12.
struct HotKey {
    static constexpr std::uint32_t kAlt = 1, kControl = 2, kShift = 4, kSuper = 8;
    std::uint32_t modifiers = kControl | kShift;
    std::uint8_t key = 0x78;  // F9

    // Stored as modifiers * 256 + key.
    std::int32_t Packed() const { return static_cast<std::int32_t>(modifiers << 8 | key); }
    // False for a value that is not a hot key of the rule above; a letter or a digit needs Alt,
    // Control or Super, so plain typing never fires it.
    static bool Unpack(std::int32_t packed, HotKey& hotKey);
    // "Ctrl+Shift+F9".
    std::string Name() const;
    friend bool operator==(const HotKey&, const HotKey&) = default;
};

struct UserSettings {
    // Milliseconds between two typed keys, 0 to kKeyDelayMax.
    std::int32_t keyDelayMs = 0;
    TypingMethod typingMethod = TypeByLayout;
    AfterReading afterReading = AfterReading::Nothing;
    AskScale ask = AskScale::Off;
    std::int32_t askIntervalMs = 1000;
    HotKey askHotKey;
    // Hot keys that zero and tare the scale; none by default.
    std::optional<HotKey> zeroHotKey;
    std::optional<HotKey> tareHotKey;
    RequestPreset requestPreset = RequestPreset::AandD;
    // The user's own request as typed, escapes unresolved; used with RequestPreset::Own.
    std::string ownRequestText = "Q\\r\\n";
    bool stableOnly = false;
    bool typeAtLineEnd = false;
    bool startWithSession = false;
    LineSettings line;
    // A scale on the network, shown in the port list beside the serial ports.
    NetworkScale network;

    // What to type and the log of readings.
    TypeWhat typeWhat = TypeWhat::AsSent;
    std::string readingTemplate = ReadingTemplate::kDefault;  // UTF-8
    DecimalMarkChoice decimalMark = DecimalMarkChoice::Desktop;
    UnparsedLines unparsedLines = UnparsedLines::TypedAsSent;
    std::string logFolder;  // UTF-8; empty: no log
    // The pattern of the user's own printout (OwnFormat); empty: none.
    std::string ownFormat;

    // The bytes to send when asking the scale.
    std::string RequestBytes() const;
    friend bool operator==(const UserSettings&, const UserSettings&) = default;
};

inline constexpr std::int32_t kAskIntervalMinMs = 100;
inline constexpr std::int32_t kAskIntervalMaxMs = 3600000;

// Names in "[SET]". Booleans are 0 or 1.
// The pause between characters keeps the name it has had since before this window ("KeyDelay").
inline constexpr const char* kTypingMethodEntry = "TypingMethod";       // TypingMethod
inline constexpr const char* kAfterReadingEntry = "AfterReading";       // 0 nothing, 1 Enter, 2 Tab
inline constexpr const char* kAskScaleEntry = "AskScale";               // 0 off, 1 timer, 2 hot key
inline constexpr const char* kAskIntervalEntry = "AskIntervalMs";       // 100 to 3,600,000
inline constexpr const char* kAskHotKeyEntry = "AskHotKey";             // HotKey::Packed
inline constexpr const char* kZeroHotKeyEntry = "ZeroHotKey";           // HotKey::Packed, 0 none
inline constexpr const char* kTareHotKeyEntry = "TareHotKey";           // HotKey::Packed, 0 none
inline constexpr const char* kRequestPresetEntry = "AskRequestPreset";  // RequestPreset
inline constexpr const char* kOwnRequestEntry = "AskOwnRequest";        // text with escapes
inline constexpr const char* kStableOnlyEntry = "StableOnly";
inline constexpr const char* kTypeAtLineEndEntry = "TypeAtLineEnd";
inline constexpr const char* kStartWithSessionEntry = "StartWithSession";
inline constexpr const char* kLineDataBitsEntry = "LineDataBits";  // 7 or 8
inline constexpr const char* kLineParityEntry = "LineParity";      // Parity
inline constexpr const char* kLineStopBitsEntry = "LineStopBits";  // 1 or 2
inline constexpr const char* kLineFlowEntry = "LineFlowControl";   // FlowControl
inline constexpr const char* kLineRaiseDtrRtsEntry = "LineRaiseDtrRts";

// What to type and the log of readings. The texts are stored with EscapeProfileText.
inline constexpr const char* kTypeWhatEntry = "TypeWhat";                // TypeWhat
inline constexpr const char* kReadingTemplateEntry = "ReadingTemplate";  // a template that reads
inline constexpr const char* kDecimalMarkEntry = "DecimalMark";          // DecimalMarkChoice
inline constexpr const char* kUnparsedLinesEntry = "UnparsedLines";      // UnparsedLines
inline constexpr const char* kLogFolderEntry = "LogFolder";              // an absolute path
inline constexpr const char* kOwnFormatEntry = "OwnFormat";              // a pattern that reads

// True for a folder the log may use: a path that does not depend on the working directory.
bool IsAbsoluteFolder(const std::string& folder);

// Each value on its own: one that is missing, out of its range or not readable reads as its
// default, and the others keep theirs.
UserSettings LoadUserSettings(ProfileStore& profile);
// False when any value could not be stored.
bool SaveUserSettings(ProfileStore& profile, const UserSettings& settings);

}  // namespace vantrel
