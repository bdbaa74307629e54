// Win32SettingsDialog: the lists come from the string table of the UI language in force; the
// values are checked before OK closes the window.
#include "Win32SettingsDialog.h"

#include <algorithm>
#include <string>

#include "AppContext.h"
#include "Utf8.h"
#include "Win32Api.h"
#include "Win32OwnFormatDialog.h"
// clang-format off
#include <shlobj.h>
// clang-format on
#include "app/OwnFormatTexts.h"
#include "app/Profile.h"
#include "app/Strings.h"
#include "net/NetAddress.h"
#include "resource.h"

namespace vantrel::win32 {
namespace {

// The request list: each family with its command, then the user's own.
const wchar_t* const kPresetNames[kRequestPresetCount - 1] = {
    L"A&D (Q)", L"Mettler Toledo MT-SICS (SI)", L"Sartorius (ESC P)", L"Ohaus (IP)"};

// The keys a hot key may use, in list order: F1-F12, A-Z, 0-9.
std::uint8_t HotKeyKeyAt(int index) {
    // Rows 0-11 are 0x70-0x7B (F1-F12), rows 12-37 the letters and rows 38-47 the digits: row 12
    // gives 'A', row 37 'Z', row 38 '0' and row 47 '9'. There is no check on the range, so callers
    // must stay within 0 and kHotKeyKeyCount - 1.
    if (index < 12) return static_cast<std::uint8_t>(0x70 + index);
    if (index < 12 + 26) return static_cast<std::uint8_t>('A' + index - 12);
    return static_cast<std::uint8_t>('0' + index - 12 - 26);
}
// Must equal the number of rows HotKeyKeyAt can answer for, 48 here. It bounds both the filling of
// the key lists and the search in ShowKey.
constexpr int kHotKeyKeyCount = 12 + 26 + 10;

// The request's key has no box of its own, hence the 0: the radio button IDC_SET_ASK_HOTKEY
// chooses it. So this set must not go to ReadCommandKey, which reads `on`.
constexpr KeyControls kAskKeys{
    0, IDC_SET_KEY_CTRL, IDC_SET_KEY_ALT, IDC_SET_KEY_SHIFT, IDC_SET_KEY_WIN, IDC_SET_KEY};
// The initialisers follow the field order of KeyControls: on, Ctrl, Alt, Shift, Win, key.
constexpr KeyControls kZeroKeys{IDC_SET_ZERO_ON,    IDC_SET_ZERO_CTRL, IDC_SET_ZERO_ALT,
                                IDC_SET_ZERO_SHIFT, IDC_SET_ZERO_WIN,  IDC_SET_ZERO_KEY};
constexpr KeyControls kTareKeys{IDC_SET_TARE_ON,    IDC_SET_TARE_CTRL, IDC_SET_TARE_ALT,
                                IDC_SET_TARE_SHIFT, IDC_SET_TARE_WIN,  IDC_SET_TARE_KEY};

// The cast works because TextId's values double as the ids of the string resources, so the two
// must be kept in step.
std::wstring ResourceText(TextId id) {
    return App().resources.String(static_cast<UINT>(id));
}

// Blanks around a name or a path are a slip of the keyboard, never meant.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Text of blanks alone is already empty after the loop, so the search finds nothing and the
    // result is empty. Only the space character is cut; a tab stays.
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

// The size stands here and in the header, so a new row means changing both. Every control whose
// state decides what else is enabled needs a row leading to OnChoiceChanged, or the window goes on
// showing the old enabled state. Cancel has no row and is left to CDialog.
const MessageEntry<Win32SettingsDialog> Win32SettingsDialog::messageMap[12] = {
    {WM_COMMAND, nullptr, IDC_SET_ZERO_ON, BN_CLICKED, &Win32SettingsDialog::OnChoiceChanged},
    {WM_COMMAND, nullptr, IDC_SET_TARE_ON, BN_CLICKED, &Win32SettingsDialog::OnChoiceChanged},
    {WM_COMMAND, nullptr, IDC_SET_AS_SENT, BN_CLICKED, &Win32SettingsDialog::OnChoiceChanged},
    {WM_COMMAND, nullptr, IDC_SET_READING, BN_CLICKED, &Win32SettingsDialog::OnChoiceChanged},
    {WM_COMMAND, nullptr, IDC_SET_TEMPLATE, EN_CHANGE, &Win32SettingsDialog::OnTemplateChanged},
    {WM_COMMAND, nullptr, IDC_SET_LOG_CHOOSE, BN_CLICKED, &Win32SettingsDialog::OnChooseLogFolder},
    {WM_COMMAND, nullptr, IDOK, BN_CLICKED, &Win32SettingsDialog::OnOk},
    {WM_COMMAND, nullptr, IDC_SET_ASK_OFF, BN_CLICKED, &Win32SettingsDialog::OnChoiceChanged},
    {WM_COMMAND, nullptr, IDC_SET_ASK_TIMER, BN_CLICKED, &Win32SettingsDialog::OnChoiceChanged},
    {WM_COMMAND, nullptr, IDC_SET_ASK_HOTKEY, BN_CLICKED, &Win32SettingsDialog::OnChoiceChanged},
    {WM_COMMAND, nullptr, IDC_SET_REQUEST, CBN_SELCHANGE, &Win32SettingsDialog::OnChoiceChanged},
    {WM_COMMAND, nullptr, IDC_SET_OWN_LINES, BN_CLICKED, &Win32SettingsDialog::OnShowLastLines},
};

// The settings are copied into current_, which stays unchanged while the window is open: it fills
// the controls, and OnOk starts its edited copy from it.
Win32SettingsDialog::Win32SettingsDialog(HWND parent, const UserSettings& current,
                                         std::string desktopMark)
    : CDialog(IDD_SETTINGS, parent), current_(current), desktopMark_(std::move(desktopMark)) {}

// The order matters: a row can be selected only once FillLists has added it, and UpdateEnabled
// reads the boxes and lists that ShowValues has set. onCreated comes before them, so the owner
// knows the window before it is filled.
BOOL Win32SettingsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (onCreated) onCreated(m_hWnd);
    FillLists();
    ShowValues();
    UpdateEnabled();
    return TRUE;
}

// The table is asked first; the base class sees only what no handler has taken.
bool Win32SettingsDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return DispatchMessageTable(this, messageMap, message, wParam, lParam, result) ||
           CDialog::OnMessage(message, wParam, lParam, result);
}

// Nothing but the row number ties a list entry to its value: ShowValues selects by the enum's
// number and ReadValues casts the row back. Rows must therefore be added in the order of the
// values, and the combo boxes must not sort, or a choice would be stored as another one.
void Win32SettingsDialog::FillLists() {
    auto add = [this](int control, const std::wstring& text) {
        SendDlgItemMessageW(m_hWnd, control, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(text.c_str()));
    };
    // Rows in the order of TypingMethod's values.
    for (TextId id :
         {TextId::SettingsTypeLayout, TextId::SettingsTypeUnicode, TextId::SettingsTypeUsKeys}) {
        add(IDC_SET_TYPING, ResourceText(id));
    }
    // Rows 0, 1 and 2 become AfterReading's values by a cast in ReadValues.
    for (TextId id :
         {TextId::SettingsAfterNothing, TextId::SettingsAfterEnter, TextId::SettingsAfterTab}) {
        add(IDC_SET_AFTER, ResourceText(id));
    }
    // The user's own request is added after the presets, because UpdateEnabled compares the
    // selected row with RequestPreset::Own.
    for (const wchar_t* name : kPresetNames) add(IDC_SET_REQUEST, name);
    add(IDC_SET_REQUEST, ResourceText(TextId::SettingsRequestOwn));
    // The three key lists get the same rows, so a row means the same key in each. The HotKey built
    // here has no modifiers, which leaves the key alone to be named.
    for (const KeyControls& keys : {kAskKeys, kZeroKeys, kTareKeys}) {
        for (int i = 0; i < kHotKeyKeyCount; ++i) {
            add(keys.key, Widen(HotKey{0, HotKeyKeyAt(i)}.Name()));
        }
    }
    // ShowLine and ReadLine have these rows written into them: row 0 is 7 data bits and row 1 is
    // 8, then row 0 is 1 stop bit and row 1 is 2.
    for (const wchar_t* bits : {L"7", L"8"}) add(IDC_SET_DATA_BITS, bits);
    for (const wchar_t* bits : {L"1", L"2"}) add(IDC_SET_STOP_BITS, bits);
    // Rows in the order of Parity's and FlowControl's values.
    for (TextId id :
         {TextId::SettingsParityNone, TextId::SettingsParityEven, TextId::SettingsParityOdd,
          TextId::SettingsParityMark, TextId::SettingsParitySpace}) {
        add(IDC_SET_PARITY, ResourceText(id));
    }
    for (TextId id :
         {TextId::SettingsFlowNone, TextId::SettingsFlowRtsCts, TextId::SettingsFlowXonXoff}) {
        add(IDC_SET_FLOW, ResourceText(id));
    }
    // Rows in the order of DecimalMarkChoice's values.
    add(IDC_SET_DECIMAL,
        ResourceText(TextId::ReadingDecimalDesktop) + L" (" + Widen(desktopMark_) + L")");
    add(IDC_SET_DECIMAL, ResourceText(TextId::ReadingDecimalPoint));
    add(IDC_SET_DECIMAL, ResourceText(TextId::ReadingDecimalComma));
    // Row 0 types a line that does not parse and row 1 leaves it out; ReadReadingValues casts the
    // row to UnparsedLines.
    add(IDC_SET_UNPARSED, ResourceText(TextId::ReadingUnparsedTyped));
    add(IDC_SET_UNPARSED, ResourceText(TextId::ReadingUnparsedLeftOut));
}

void Win32SettingsDialog::ShowValues() {
    const UserSettings& s = current_;
    SetDlgItemInt(m_hWnd, IDC_SET_KEY_DELAY, static_cast<UINT>(s.keyDelayMs), FALSE);
    SendDlgItemMessageW(m_hWnd, IDC_SET_TYPING, CB_SETCURSEL, static_cast<WPARAM>(s.typingMethod),
                        0);
    SendDlgItemMessageW(m_hWnd, IDC_SET_AFTER, CB_SETCURSEL, static_cast<WPARAM>(s.afterReading),
                        0);
    // Any mode other than the timer or the hot key shows as off.
    const int ask = s.ask == AskScale::Timer    ? IDC_SET_ASK_TIMER
                    : s.ask == AskScale::HotKey ? IDC_SET_ASK_HOTKEY
                                                : IDC_SET_ASK_OFF;
    // CheckRadioButton clears every button whose id lies between the first and the last before it
    // checks one, so the three ids must be consecutive in resource.h, with the timer's in the
    // middle.
    CheckRadioButton(m_hWnd, IDC_SET_ASK_OFF, IDC_SET_ASK_HOTKEY, ask);
    SetDlgItemInt(m_hWnd, IDC_SET_INTERVAL, static_cast<UINT>(s.askIntervalMs), FALSE);
    ShowKey(kAskKeys, s.askHotKey);
    // Unchosen, zero's and tare's offer Ctrl+Alt and the command's initial.
    Check(IDC_SET_ZERO_ON, s.zeroHotKey.has_value());
    // The offered key is for show only: ReadCommandKey stores none while the box is unticked.
    // Ticking the box and pressing OK without further change takes Ctrl+Alt+Z.
    ShowKey(kZeroKeys, s.zeroHotKey.value_or(HotKey{HotKey::kControl | HotKey::kAlt, 'Z'}));
    Check(IDC_SET_TARE_ON, s.tareHotKey.has_value());
    ShowKey(kTareKeys, s.tareHotKey.value_or(HotKey{HotKey::kControl | HotKey::kAlt, 'T'}));
    SendDlgItemMessageW(m_hWnd, IDC_SET_REQUEST, CB_SETCURSEL, static_cast<WPARAM>(s.requestPreset),
                        0);
    SetDlgItemTextW(m_hWnd, IDC_SET_OWN, Widen(s.ownRequestText).c_str());
    Check(IDC_SET_STABLE, s.stableOnly);
    Check(IDC_SET_LINE_END, s.typeAtLineEnd);
    Check(IDC_SET_SESSION, s.startWithSession);
    ShowLine(s.line);
    ShowNetwork(s.network);
    // The same id range rule holds for this pair. Anything but TypeWhat::Reading shows as sent.
    CheckRadioButton(m_hWnd, IDC_SET_AS_SENT, IDC_SET_READING,
                     s.typeWhat == TypeWhat::Reading ? IDC_SET_READING : IDC_SET_AS_SENT);
    SetDlgItemTextW(m_hWnd, IDC_SET_TEMPLATE, Widen(s.readingTemplate).c_str());
    SendDlgItemMessageW(m_hWnd, IDC_SET_DECIMAL, CB_SETCURSEL, static_cast<WPARAM>(s.decimalMark),
                        0);
    SendDlgItemMessageW(m_hWnd, IDC_SET_UNPARSED, CB_SETCURSEL,
                        static_cast<WPARAM>(s.unparsedLines), 0);
    SetDlgItemTextW(m_hWnd, IDC_SET_LOG_FOLDER, Widen(s.logFolder).c_str());
    SetDlgItemTextW(m_hWnd, IDC_SET_OWN_FORMAT, Widen(s.ownFormat).c_str());
    // Puts the verdict on the stored template under the field from the start; the returned value
    // is not needed here.
    CheckTemplate();
}

// The reverse of ShownKey. Ctrl+Alt+Z ticks two boxes and selects row 37, where HotKeyKeyAt gives
// 'Z'. A key that is not in the list selects no row, and ShownKey then falls back to the key it is
// given.
void Win32SettingsDialog::ShowKey(const KeyControls& keys, const HotKey& key) {
    Check(keys.ctrl, (key.modifiers & HotKey::kControl) != 0);
    Check(keys.alt, (key.modifiers & HotKey::kAlt) != 0);
    Check(keys.shift, (key.modifiers & HotKey::kShift) != 0);
    Check(keys.win, (key.modifiers & HotKey::kSuper) != 0);
    for (int i = 0; i < kHotKeyKeyCount; ++i) {
        if (HotKeyKeyAt(i) == key.key) {
            SendDlgItemMessageW(m_hWnd, keys.key, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        }
    }
}

// Only collects what the controls show, without judging it; the callers check the combination
// through HotKey::Unpack.
HotKey Win32SettingsDialog::ShownKey(const KeyControls& keys, const HotKey& before) const {
    HotKey key;
    key.modifiers =
        (Checked(keys.ctrl) ? HotKey::kControl : 0) | (Checked(keys.alt) ? HotKey::kAlt : 0) |
        (Checked(keys.shift) ? HotKey::kShift : 0) | (Checked(keys.win) ? HotKey::kSuper : 0);
    // CB_GETCURSEL answers CB_ERR, which is -1, when no row is selected, hence the test for a
    // negative row below.
    const auto keyIndex = SendDlgItemMessageW(m_hWnd, keys.key, CB_GETCURSEL, 0, 0);
    key.key = keyIndex >= 0 ? HotKeyKeyAt(static_cast<int>(keyIndex)) : before.key;
    return key;
}

// Leaves the `on` box alone: were it disabled with the rest, an unticked key could not be chosen
// again.
void Win32SettingsDialog::EnableKey(const KeyControls& keys, bool on) {
    for (int control : {keys.ctrl, keys.alt, keys.shift, keys.win, keys.key}) {
        EnableWindow(GetDlgItem(m_hWnd, control), on);
    }
}

// Zero's or tare's key as chosen; false (with the user told) for a key that breaks the rule.
bool Win32SettingsDialog::ReadCommandKey(const KeyControls& keys, std::optional<HotKey>& key) {
    // An unticked box is a valid answer and clears a key that was set before, whatever the
    // disabled controls still show.
    if (!Checked(keys.on)) {
        key.reset();
        return true;
    }
    HotKey checked;
    // Packing and unpacking serves as the check of the rule, the same one ReadValues uses for the
    // request's key. On failure `key` keeps its old value.
    if (!HotKey::Unpack(ShownKey(keys, HotKey{}).Packed(), checked)) {
        Warn(TextId::SettingsHotKeyRule);
        return false;
    }
    key = checked;
    return true;
}

void Win32SettingsDialog::ShowLine(const LineSettings& line) {
    auto choose = [this](int control, int row) {
        SendDlgItemMessageW(m_hWnd, control, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    };
    // With two rows each, every value but 7 shows as 8 data bits, and every value but 2 as 1 stop
    // bit.
    choose(IDC_SET_DATA_BITS, line.dataBits == 7 ? 0 : 1);
    choose(IDC_SET_STOP_BITS, line.stopBits == 2 ? 1 : 0);
    choose(IDC_SET_PARITY, static_cast<int>(line.parity));
    choose(IDC_SET_FLOW, static_cast<int>(line.flow));
    Check(IDC_SET_DTR_RTS, line.raiseDtrRts);
}

void Win32SettingsDialog::ReadLine(LineSettings& line) {
    auto row = [this](int control) {
        return static_cast<int>(SendDlgItemMessageW(m_hWnd, control, CB_GETCURSEL, 0, 0));
    };
    // A row of -1 means no choice and leaves the field alone. Row 0 gives 7 data bits, row 1 gives
    // 8.
    if (const int bits = row(IDC_SET_DATA_BITS); bits >= 0) line.dataBits = bits == 0 ? 7 : 8;
    // Here the larger value is in row 1: row 1 gives 2 stop bits, row 0 gives 1.
    if (const int bits = row(IDC_SET_STOP_BITS); bits >= 0) line.stopBits = bits == 1 ? 2 : 1;
    // The bounds are tested before the cast, so a row without a matching enum value never reaches
    // the settings.
    if (const int parity = row(IDC_SET_PARITY); parity >= 0 && parity < kParityCount) {
        line.parity = static_cast<Parity>(parity);
    }
    if (const int flow = row(IDC_SET_FLOW); flow >= 0 && flow < kFlowControlCount) {
        line.flow = static_cast<FlowControl>(flow);
    }
    line.raiseDtrRts = Checked(IDC_SET_DTR_RTS);
}

void Win32SettingsDialog::ShowNetwork(const NetworkScale& network) {
    SetDlgItemTextW(m_hWnd, IDC_SET_NET_HOST, Widen(network.host).c_str());
    SetDlgItemInt(m_hWnd, IDC_SET_NET_PORT, static_cast<UINT>(network.port), FALSE);
    Check(IDC_SET_NET_COM_PORT, network.comPortControl);
}

bool Win32SettingsDialog::ReadNetwork(NetworkScale& network) {
    // Trimming comes before the check, so a stray blank does not get a good host refused. An empty
    // host is accepted and stored as empty.
    const std::string host = Trimmed(ItemText(IDC_SET_NET_HOST));
    if (!host.empty() && !IsNetworkHost(host)) {
        return Refuse(TextId::SettingsNetworkBadHost, IDC_SET_NET_HOST);
    }
    network.host = host;
    // As a spin box would: out of range is brought into range, no number keeps the old port.
    BOOL isNumber = FALSE;
    const UINT port = GetDlgItemInt(m_hWnd, IDC_SET_NET_PORT, &isNumber, FALSE);
    // A typed 0 becomes 1 and 70000 becomes 65535. An empty field leaves isNumber false and the
    // port as it was.
    if (isNumber) network.port = static_cast<std::int32_t>(std::clamp<UINT>(port, 1, 65535));
    network.comPortControl = Checked(IDC_SET_NET_COM_PORT);
    return true;
}

// Works from the controls alone, not from current_, and sets every dependent control afresh, so it
// may run at any time after ShowValues. Disabling does not clear: a disabled field keeps its text,
// and ReadValues still reads it on OK.
void Win32SettingsDialog::UpdateEnabled() {
    auto enable = [this](int control, bool on) { EnableWindow(GetDlgItem(m_hWnd, control), on); };
    const bool timer = Checked(IDC_SET_ASK_TIMER);
    const bool hotKey = Checked(IDC_SET_ASK_HOTKEY);
    enable(IDC_SET_INTERVAL, timer);
    EnableKey(kAskKeys, hotKey);
    EnableKey(kZeroKeys, Checked(IDC_SET_ZERO_ON));
    EnableKey(kTareKeys, Checked(IDC_SET_TARE_ON));
    enable(IDC_SET_REQUEST, timer || hotKey);
    const auto preset = SendDlgItemMessageW(m_hWnd, IDC_SET_REQUEST, CB_GETCURSEL, 0, 0);
    // The field for the user's own request needs two things: a mode that asks the scale, and the
    // last row of the request list.
    enable(IDC_SET_OWN, (timer || hotKey) && preset == static_cast<LRESULT>(RequestPreset::Own));
    enable(IDC_SET_TEMPLATE, Checked(IDC_SET_READING));
    enable(IDC_SET_UNPARSED, Checked(IDC_SET_READING));
}

bool Win32SettingsDialog::OnTemplateChanged(WPARAM, LPARAM, LRESULT& result) {
    CheckTemplate();
    result = 0;
    return true;
}

// Three outcomes: a template that reads shows the hint and gives true; an empty one shows the hint
// too but gives false; a broken one shows what is wrong and gives false.
bool Win32SettingsDialog::CheckTemplate() {
    const std::string typed = ItemText(IDC_SET_TEMPLATE);
    ReadingTemplate::Problem problem;
    const bool reads = !typed.empty() && ReadingTemplate::Parse(typed, &problem).has_value();
    std::wstring say = ResourceText(TextId::ReadingTemplateHint);
    if (!reads && !typed.empty()) {
        // A problem without a field name is shown as an unclosed field. With a name, the name
        // follows in braces: a field "foo" adds " {foo}" to the message.
        say = problem.field.empty()
                  ? ResourceText(TextId::ReadingUnclosedField)
                  : ResourceText(TextId::ReadingUnknownField) + L" {" + Widen(problem.field) + L"}";
    }
    SetDlgItemTextW(m_hWnd, IDC_SET_TEMPLATE_CHECK, say.c_str());
    return reads;
}

bool Win32SettingsDialog::OnChooseLogFolder(WPARAM, LPARAM, LRESULT& result) {
    result = 0;
    // Kept in a variable because `browse` holds only a pointer to the text, which must live until
    // the folder window closes.
    const std::wstring title = ResourceText(TextId::ReadingLogFolder);
    BROWSEINFOW browse{};
    browse.hwndOwner = m_hWnd;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    // Null means the user chose nothing: the field keeps its text and there is no list to free.
    if (chosen == nullptr) return true;
    // SHGetPathFromIDListW is not told the buffer's size and expects room for MAX_PATH characters.
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(chosen, path)) SetDlgItemTextW(m_hWnd, IDC_SET_LOG_FOLDER, path);
    // The shell allocates the item list and the caller has to free it, whether or not it gave a
    // path.
    CoTaskMemFree(chosen);
    return true;
}

bool Win32SettingsDialog::OnShowLastLines(WPARAM, LPARAM, LRESULT& result) {
    result = 0;
    // Gets the pattern as it stands in the field, not the stored one, so edits not yet confirmed
    // carry over. Its OK only writes the pattern back into the field; it is checked and stored
    // when this window is confirmed.
    Win32OwnFormatDialog view(m_hWnd, ItemText(IDC_SET_OWN_FORMAT));
    if (view.DoModal() == IDOK) {
        SetDlgItemTextW(m_hWnd, IDC_SET_OWN_FORMAT, Widen(view.pattern()).c_str());
    }
    return true;
}

bool Win32SettingsDialog::ReadOwnFormat(std::string& pattern) {
    const std::string typed = ItemText(IDC_SET_OWN_FORMAT);
    // The refusal is put together from several texts, so the language is fetched once and handed
    // to the lookup.
    const UiLanguage language = TextSetFor(App().resources.Language());
    const std::string refusal =
        OwnFormatRefusal(typed, [language](TextId id) { return std::string(Text(language, id)); });
    // An empty refusal means the pattern reads. The message is built at run time and has no
    // TextId, so Refuse cannot show it; the steps here are the same as there. `pattern` is left as
    // it was.
    if (!refusal.empty()) {
        MessageBoxW(m_hWnd, Widen(refusal).c_str(), App().name.c_str(), MB_OK | MB_ICONWARNING);
        SetFocus(GetDlgItem(m_hWnd, IDC_SET_OWN_FORMAT));
        return false;
    }
    pattern = typed;
    return true;
}

bool Win32SettingsDialog::ReadReadingValues(UserSettings& s) {
    // Read first, because whether a broken template matters depends on it.
    s.typeWhat = Checked(IDC_SET_READING) ? TypeWhat::Reading : TypeWhat::AsSent;
    const std::string typed = ItemText(IDC_SET_TEMPLATE);
    // A template not in use may stay as it was, but only one that reads is stored.
    if (!typed.empty() && ReadingTemplate::Parse(typed)) {
        s.readingTemplate = typed;
    } else if (s.typeWhat == TypeWhat::Reading || typed != current_.readingTemplate) {
        // Brings the line under the field up to date before the message appears, since the message
        // carries only the group's text while that line says what is wrong. A broken or empty
        // template gets here if readings are to be typed or if it differs from the one the window
        // opened with; an unchanged one that is not in use passes.
        CheckTemplate();
        return Refuse(TextId::ReadingGroup, IDC_SET_TEMPLATE);
    }
    const auto mark = SendDlgItemMessageW(m_hWnd, IDC_SET_DECIMAL, CB_GETCURSEL, 0, 0);
    // The bounds are the three rows FillLists adds; no choice (-1) keeps the old mark.
    if (mark >= 0 && mark <= 2) s.decimalMark = static_cast<DecimalMarkChoice>(mark);
    const auto unparsed = SendDlgItemMessageW(m_hWnd, IDC_SET_UNPARSED, CB_GETCURSEL, 0, 0);
    if (unparsed >= 0 && unparsed <= 1) s.unparsedLines = static_cast<UnparsedLines>(unparsed);
    const std::string folder = Trimmed(ItemText(IDC_SET_LOG_FOLDER));
    // An empty folder is accepted. A relative one is refused, as Windows would resolve it against
    // whatever the current directory happens to be.
    if (!folder.empty() && !IsAbsoluteFolder(folder)) {
        return Refuse(TextId::ReadingLogRelative, IDC_SET_LOG_FOLDER);
    }
    s.logFolder = folder;
    return true;
}

// Serves all the boxes, radio buttons and the request list alike: it need not know which one
// changed, because UpdateEnabled works everything out again.
bool Win32SettingsDialog::OnChoiceChanged(WPARAM, LPARAM, LRESULT& result) {
    UpdateEnabled();
    result = 0;
    return true;
}

bool Win32SettingsDialog::OnOk(WPARAM, LPARAM, LRESULT& result) {
    result = 0;
    // Starting from a copy keeps the settings that have no control here. A refusal drops the copy
    // half filled, with current_ and result_ untouched and the window still open.
    UserSettings edited = current_;
    if (!ReadValues(edited)) return true;
    // The only place that sets result_, so closing the window in any other way leaves it empty.
    result_ = edited;
    EndDialog(IDOK);
    return true;
}

// Reads group by group and stops at the first refusal, so the user gets one message at a time. By
// then `s` may be partly changed, so the caller has to discard it on false.
bool Win32SettingsDialog::ReadValues(UserSettings& s) {
    ReadTyping(s);
    const auto after = SendDlgItemMessageW(m_hWnd, IDC_SET_AFTER, CB_GETCURSEL, 0, 0);
    if (after >= 0 && after <= 2) s.afterReading = static_cast<AfterReading>(after);
    // Must be set before the hot key and the own request are read below: both are refused only if
    // this mode uses them.
    s.ask = Checked(IDC_SET_ASK_TIMER)    ? AskScale::Timer
            : Checked(IDC_SET_ASK_HOTKEY) ? AskScale::HotKey
                                          : AskScale::Off;
    // Out-of-range numbers are brought into range, as a spin box would.
    BOOL isNumber = FALSE;
    const UINT interval = GetDlgItemInt(m_hWnd, IDC_SET_INTERVAL, &isNumber, FALSE);
    if (isNumber) {
        s.askIntervalMs = static_cast<std::int32_t>(
            std::clamp<UINT>(interval, kAskIntervalMinMs, static_cast<UINT>(kAskIntervalMaxMs)));
    }

    HotKey checked;
    if (!HotKey::Unpack(ShownKey(kAskKeys, s.askHotKey).Packed(), checked)) {
        // A key that breaks the rule stops OK only when the hot key is what asks the scale. In the
        // other modes it is dropped and the earlier key stays.
        if (s.ask == AskScale::HotKey) {
            Warn(TextId::SettingsHotKeyRule);
            return false;
        }
    } else {
        s.askHotKey = checked;
    }
    // Once zero's key has been refused, tare's is not read, which avoids a second message.
    if (!ReadCommandKey(kZeroKeys, s.zeroHotKey) || !ReadCommandKey(kTareKeys, s.tareHotKey)) {
        return false;
    }

    const auto preset = SendDlgItemMessageW(m_hWnd, IDC_SET_REQUEST, CB_GETCURSEL, 0, 0);
    if (preset >= 0 && preset < kRequestPresetCount) {
        s.requestPreset = static_cast<RequestPreset>(preset);
    }
    // Holds 255 characters and the terminating zero; longer text is cut there.
    wchar_t own[256] = {};
    GetDlgItemTextW(m_hWnd, IDC_SET_OWN, own, 256);
    const std::string ownText = Narrow(own);
    std::string bytes;
    // Only the success of the parse counts here; the bytes are dropped and the text itself is
    // stored. Text that does not parse is refused only if the own request is selected and asking
    // is on; otherwise the earlier text stays.
    if (ParseRequestText(ownText, bytes)) {
        s.ownRequestText = ownText;
    } else if (s.requestPreset == RequestPreset::Own && s.ask != AskScale::Off) {
        return Refuse(TextId::SettingsBadRequest, IDC_SET_OWN);
    }
    s.stableOnly = Checked(IDC_SET_STABLE);
    s.typeAtLineEnd = Checked(IDC_SET_LINE_END);
    s.startWithSession = Checked(IDC_SET_SESSION);
    ReadLine(s.line);
    // The && chain ends at the first group that refuses, after that group has shown its own
    // message.
    return ReadReadingValues(s) && ReadNetwork(s.network) && ReadOwnFormat(s.ownFormat);
}

// Out-of-range numbers are brought into range, as a spin box would; text that is no number keeps
// the value the window opened with.
void Win32SettingsDialog::ReadTyping(UserSettings& s) {
    BOOL isNumber = FALSE;
    const UINT delay = GetDlgItemInt(m_hWnd, IDC_SET_KEY_DELAY, &isNumber, FALSE);
    if (isNumber) {
        // The value is read as unsigned, so only the upper limit needs enforcing; 0 is allowed.
        s.keyDelayMs = static_cast<std::int32_t>(std::min(delay, static_cast<UINT>(kKeyDelayMax)));
    }
    const auto method = SendDlgItemMessageW(m_hWnd, IDC_SET_TYPING, CB_GETCURSEL, 0, 0);
    // TypeUsKeys is the last row of the list. No choice (-1) keeps the earlier method.
    if (method >= 0 && method <= static_cast<LRESULT>(TypeUsKeys)) {
        s.typingMethod = static_cast<TypingMethod>(method);
    }
}

bool Win32SettingsDialog::Checked(int control) const {
    return IsDlgButtonChecked(m_hWnd, control) == BST_CHECKED;
}

void Win32SettingsDialog::Check(int control, bool on) {
    CheckDlgButton(m_hWnd, control, on ? BST_CHECKED : BST_UNCHECKED);
}

void Win32SettingsDialog::Warn(TextId text) {
    MessageBoxW(m_hWnd, ResourceText(text).c_str(), App().name.c_str(), MB_OK | MB_ICONWARNING);
}

bool Win32SettingsDialog::Refuse(TextId text, int control) {
    Warn(text);
    // Comes after Warn, which returns only when the message box is closed; the focus then goes to
    // the field in question.
    SetFocus(GetDlgItem(m_hWnd, control));
    return false;
}

}  // namespace vantrel::win32
