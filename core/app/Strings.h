// Every text the user sees, in the three UI languages, from one table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "UiLanguage.h"

namespace vantrel {

// Ids below 1000 are the string-table ids of the resources; the rest name the texts of the
// main dialog's template, the tray menu, the system menu and the About box.
enum class TextId : std::uint16_t {
    AboutItem = 101,     // system-menu item that opens the About box
    OpenCaption = 102,   // button caption while the port is closed (also the template's)
    CloseCaption = 103,  // button caption while the port is open
    TrayTip = 104,       // tip of the tray icon
    OpenFailed = 106,    // message when a port does not open

    MainCaption = 1000,  // caption of the main dialog

    MenuPopup = 1100,  // the tray menu's own caption, never shown
    MenuRecovery,      // 32773
    MenuMinimize,      // 32775
    MenuNormalMode,    // 32780
    MenuOnlyWeight,    // 32781
    MenuOnlyNumber,    // 32782
    MenuExit,          // 32776

    BaudRate0 = 1200,  // the baud list's eight entries, in list order
    BaudRate1,
    BaudRate2,
    BaudRate3,
    BaudRate4,
    BaudRate5,
    BaudRate6,
    BaudRate7,

    LanguageSimplified = 1300,  // system-menu items, the same in every language
    LanguageTraditional,
    LanguageEnglish,

    AboutCaption = 1400,  // the About box, the same in every language
    AboutVersion,
    AboutSecondLine,
    AboutLinkText,
    AboutLinkTarget,
    AboutOk,

    DesktopEndedTyping = 1450,  // the desktop ended the keyboard session; %1 names the desktop

    SettingsItem = 1500,  // tray-menu and context-menu item that opens the settings window
    SettingsCaption,
    SettingsTyping,        // group: how characters are typed
    SettingsKeyDelay,      // pause between characters
    SettingsTypeMethod,    // how characters are typed
    SettingsTypeLayout,    // ... by the target's keyboard layout
    SettingsTypeUnicode,   // ... as Unicode characters
    SettingsTypeUsKeys,    // ... as fixed US keys
    SettingsAfterReading,  // key after each reading
    SettingsAfterNothing,
    SettingsAfterEnter,
    SettingsAfterTab,
    SettingsAsk,  // group: ask the scale
    SettingsAskOff,
    SettingsAskTimer,     // every N milliseconds
    SettingsAskHotKey,    // on a global hot key
    SettingsRequest,      // which request
    SettingsRequestOwn,   // the user's own request
    SettingsRequestHint,  // how to write control bytes
    SettingsStableOnly,
    SettingsLineEnd,
    SettingsStartWithSession,
    SettingsHotKeyMissing,    // the desktop offers no global hot key
    SettingsHotKeyTaken,      // another program holds the key
    SettingsHotKeyRule,       // a letter or digit alone is no hot key
    SettingsBadRequest,       // the own request does not read
    SettingsAutostartFailed,  // the session start entry could not be changed
    SettingsOk,
    SettingsCancel,
    SettingsLine,  // group: the serial line's settings
    SettingsDataBits,
    SettingsParity,
    SettingsParityNone,
    SettingsParityEven,
    SettingsParityOdd,
    SettingsParityMark,   // the parity bit is always 1
    SettingsParitySpace,  // the parity bit is always 0
    SettingsStopBits,
    SettingsFlow,
    SettingsFlowNone,
    SettingsFlowRtsCts,
    SettingsFlowXonXoff,
    SettingsRaiseDtrRts,  // DTR and RTS high while open; else as the driver has them
    SettingsNetwork,         // group: a scale on the network, shown in the port list
    SettingsNetworkHost,     // its host name or address; empty for none
    SettingsNetworkPort,     // its TCP port
    SettingsNetworkComPort,  // the device server takes the line settings (RFC 2217)
    SettingsNetworkBadHost,  // the host is no name or address

    ReadingGroup = 1600,    // group: what to type
    ReadingAsSent,          // as the scale sends it
    ReadingTemplate,        // the reading, in the form of a template
    ReadingTemplateHint,    // the fields and keys a template knows
    ReadingUnknownField,    // followed by the field's name
    ReadingUnclosedField,   // a '{' without its '}'
    ReadingDecimalMark,     // which decimal mark
    ReadingDecimalDesktop,  // the desktop's
    ReadingDecimalPoint,
    ReadingDecimalComma,
    ReadingUnparsed,         // lines that are no reading
    ReadingUnparsedTyped,    // ... typed as sent
    ReadingUnparsedLeftOut,  // ... left out
    ReadingLogFolder,        // the log's folder
    ReadingLogChoose,        // button that opens a folder chooser
    ReadingLogNone,          // shown in the empty folder field
    LogProblem,              // the log cannot be written, typing goes on
    MenuOpenLogFolder,       // tray-menu item
    ReadingLogRelative,      // the folder is no full path
    LogFolderNone,           // the tray item without a folder chosen
    LogFolderNotOpened,      // the desktop could not show the folder
    ImeNotClosed,            // the target's input method stays open, typing goes on
    StableLinesLeftOut,      // "stable readings only" leaves out lines it cannot judge; a line follows
    FindItem = 1700,         // tray-menu and context-menu item that starts the search for the scale
    FindCaption,
    FindNote,     // what the search does and writes, shown before it starts
    FindStart,    // the button that starts it
    FindTrying,   // {port}, {setting}: the try in progress
    FindFound,    // {family}, {port}, {baud}, {framing}, {reading}
    FindAsks,     // {ms}: the scale answered only a request
    FindUse,      // "Use it"
    FindNothing,  // {ports}: nothing found, what was tried and what to check
    // The scale on the network in the search, named by its {address}; a HID scale by its {name}.
    FindNoteNetwork = 1750,  // {address}: how the one address is searched
    FindTryingAddress,       // {address}: the try there over raw TCP
    FindFoundAddress,        // {family}, {address}, {reading}: found there over raw TCP
    FindNothingAddress,      // {address}: nothing there, what to check
    FindFoundHid,            // {name}: the HID scale, named without a try

    MenuZero = 1800,  // tray-menu items that send the command to the scale
    MenuTare,
    MenuPrint,
    SettingsZeroHotKey,  // the settings window's hot key that zeroes the scale
    SettingsTareHotKey,  // ... and the one that tares it
    // The settings window's view of the last lines and the user's own format.
    OwnGroup = 1850,  // group: the last lines and what each reads as
    OwnPattern,  // the pattern of the user's printout
    OwnPatternHint,  // the fields a pattern knows
    OwnNoReading,  // beside a line that reads as no reading
    OwnNoLines,  // the view before the first line
    OwnFaultTooLong,  // pattern faults follow
    OwnFaultUnclosed,
    OwnFaultStrayClose,
    OwnFaultUnknownField,
    OwnFaultNoValue,
    OwnFaultTwice,
    OwnFaultNoStatusWords,
    OwnFaultNoMeaning,
    OwnFaultUnknownMeaning,
    OwnFaultFieldsTouch,
    OwnLinesButton,  // opens the view of the last lines and the own format

    // A scale on the network; {address} is "host:port", {why} the OS's own text.
    NetLost = 1900,     // the connection broke; tried again without the user
    NetConnectedAgain,  // ... and is back
    NetCannotConnect,   // the opening found no scale at the address
    NetClosedByPeer,    // {why} when the other side ended the connection
    NetErrorCode,       // {why} when the OS has no text for error {code}
    NetNoConnections,   // {why} in a program built without network connections
    NetGivenUp,         // {why} when the port was closed while connecting
    NetComPortRefused,  // the device server declined COM port control

    // Notices of a HID scale; %1 names it ("DYMO M10 Scale (0922:8009)").
    HidScaleGone = 1950,  // unplugged while read; %2 the system's words
    HidScaleBack,         // plugged in again, or first plugged in since the start
    HidScaleAwaited,      // the one the profile names is not plugged in at the start
};

// Every id above, for checks that walk the whole table.
extern const std::array<TextId, 148> kAllTextIds;

// The baud list's entries; index 3 ("9600") is the default.
inline constexpr std::size_t kBaudEntryCount = 8;
TextId BaudRateText(std::size_t index);

// The maker's brand, web address and name, kept here once.
inline constexpr const char* kBrandName = "Vantrel";
inline constexpr const char* kMakerAddress = "https://vantrel.example/";

// UTF-8 text of `id` in `language`; never null, valid for the whole run. An id outside the table
// raises std::out_of_range.
const char* Text(UiLanguage language, TextId id);

// The name of the id, for messages of table checks ("OpenFailed").
const char* TextIdName(TextId id);

}  // namespace vantrel
