// The main window's behaviour: open and close the port, receive modes, system menu, close/restart.
#include "CVantrelDlg.h"

#include <cstdlib>

#include "Profile.h"
#include "SettingsController.h"
#include "keys/TypeReceivedData.h"
#include "serial/CSerialException.h"
#include "serial/PortDiscovery.h"

namespace vantrel {
namespace {

// Member n of the receive-mode group is receive mode n.
static_assert(TrayMenuGroupPosition(CheckGroup::ReceiveMode, NormalMode) ==
              TrayMenuPosition(kCmdNormalMode));
static_assert(TrayMenuGroupPosition(CheckGroup::ReceiveMode, OnlyWeight) ==
              TrayMenuPosition(kCmdOnlyWeight));
static_assert(TrayMenuGroupPosition(CheckGroup::ReceiveMode, OnlyNumber) ==
              TrayMenuPosition(kCmdOnlyNumber));

// Leading decimal digits, the way _wtoi reads the baud list's text; 0 for none.
std::uint32_t BaudRateFromText(const std::string& text) {
    return static_cast<std::uint32_t>(std::atoi(text.c_str()));
}

struct ScaleCommandItem {
    std::uint32_t menuCommand;
    ScaleCommand command;
};
constexpr ScaleCommandItem kScaleCommandItems[] = {
    {kCmdZero, ScaleCommand::Zero},
    {kCmdTare, ScaleCommand::Tare},
    {kCmdPrint, ScaleCommand::Print},
};

}  // namespace

CVantrelDlg::CVantrelDlg(MainWindowView& view, ProfileStore& profile,
                         NotificationArea& notificationArea, SerialPlatform& serial)
    : portPlatform(serial),
      comPort(portPlatform),
      trayIcon(notificationArea),
      view_(view),
      profile_(profile),
      hidScales_(view, profile) {
    trayIcon.grayMenuItems = [this](TrayMenuState& menu) { GrayMenuItems(menu); };
    readingWatcher = &scaleFamily;
}

CVantrelDlg::~CVantrelDlg() = default;

void CVantrelDlg::AttachSettings(SettingsPlatform& platform) {
    settings_ = std::make_unique<SettingsController>(profile_, comPort, *this, platform);
    settings_->SetCommandSender([this](ScaleCommand command) { SendScaleCommand(command); });
    settings_->SetAskSender([this] { hidScales_.Ask(); });
}

void CVantrelDlg::OnSettings() {
    if (settings_ == nullptr) return;
    const LineSettings before = comPort.lineSettings();
    settings_->OnSettings();
    ApplyHidAsking();
    RefreshNetworkRow();
    // The line is set as a port opens: a new one reaches an open port by opening it again.
    if (portOpen != 0 && !(comPort.lineSettings() == before)) ReopenPort();
}

void CVantrelDlg::ReopenPort() {
    CloseConnection();
    portOpen = 0;
    OpenPort();
    if (portOpen == 0) ShowClosed();
}

void CVantrelDlg::OnFindScale() {
    // The tray menu still works while the search window is open: one search at a time.
    if (findScale_ == nullptr || settings_ == nullptr || finding_) return;
    finding_ = true;
    struct Done {
        bool& finding;
        ~Done() { finding = false; }
    } done{finding_};
    const bool wasOpen = portOpen != 0;
    if (wasOpen) {
        portOpen = 0;
        CloseConnection();
        ShowClosed();
    }
    // The ports as the system lists them now: an adapter plugged in since the start counts.
    const std::vector<std::string> names = view_.EnumerateSerialPorts();
    const std::optional<SearchResult> chosen = findScale_->FindScale(FindScaleTargets(names));
    // Ended while the window was open (a logout, a signal, Exit from the tray): nothing is
    // opened on the way out.
    if (ending_) return;
    if (chosen && SelectFound(*chosen, names)) {
        // A HID scale's reports need none of the line settings.
        if (chosen->hidScale.empty()) settings_->UseFoundScale(*chosen);
        OpenPort();
        if (portOpen != 0) scaleFamily.Set(chosen->family);
    } else if (wasOpen) {
        OpenPort();  // the lists still show what was open
    }
}

SearchTargets CVantrelDlg::FindScaleTargets(const std::vector<std::string>& names) {
    SearchTargets targets;
    for (const std::int32_t number : PortNumbersFromNames(names)) {
        if (number >= 1) targets.ports.push_back(number);
    }
    targets.network = network_;
    // With no rate chosen in the list the search's own default stays.
    if (const std::uint32_t rate = BaudRateFromText(view_.BaudListText()); rate != 0) {
        targets.networkBaudRate = rate;
    }
    if (const std::int32_t row = hidScales_.FirstRow(); row >= 0) {
        targets.hidScale = hidScales_.Scale(hidScales_.ScaleOfRow(row)).name;
    }
    return targets;
}

bool CVantrelDlg::SelectFound(const SearchResult& found, const std::vector<std::string>& names) {
    if (!found.hidScale.empty()) {
        view_.SelectPortListEntry(hidScales_.FirstRow());
        return true;
    }
    for (std::size_t i = 0; i < kBaudEntryCount; ++i) {
        if (BaudRateFromText(Text(UiLanguage::English, BaudRateText(i))) !=
            found.setting.baudRate) {
            continue;
        }
        const bool onNetwork = found.port == kNetworkSearchPort;
        ListPorts(names, onNetwork ? 0 : found.port);
        view_.SelectPortListEntry(onNetwork ? networkRow : found.port - 1);
        view_.SelectBaudListEntry(static_cast<std::int32_t>(i));
        return true;
    }
    return false;
}

void CVantrelDlg::ListPorts(const std::vector<std::string>& names, int reaching) {
    portNames = names;
    portNumbers = PortNumbersFromNames(names);
    view_.SetPortListRows(PortListRows(reaching));
}

bool CVantrelDlg::OnInitDialog() {
    if (view_.HasSystemMenu()) {
        const std::string about = view_.LoadText(TextId::AboutItem);
        if (!about.empty()) {
            view_.AppendSystemMenuSeparator();
            view_.AppendSystemMenuItem(kSysAbout, about);
        }
        const std::string settingsItem =
            settings_ != nullptr ? view_.LoadText(TextId::SettingsItem) : std::string();
        if (!settingsItem.empty()) view_.AppendSystemMenuItem(kSysSettings, settingsItem);
        view_.AppendSystemMenuItem(kSysLanguageSimplified,
                                   Text(UiLanguage::English, TextId::LanguageSimplified));
        view_.AppendSystemMenuItem(kSysLanguageTraditional,
                                   Text(UiLanguage::English, TextId::LanguageTraditional));
        view_.AppendSystemMenuItem(kSysLanguageEnglish,
                                   Text(UiLanguage::English, TextId::LanguageEnglish));
        if (findScale_ != nullptr && settings_ != nullptr) {
            view_.AppendSystemMenuItem(kSysFindScale, view_.LoadText(TextId::FindItem));
        }
    }
    view_.SetWindowIcons();
    portOpen = 0;
    // Without an icon the program runs on; hiding then minimizes instead.
    trayIcon.CreateTrayIcon(view_.LoadText(TextId::TrayTip), view_.TrayIconImage());

    portNames = view_.EnumerateSerialPorts();
    portNumbers = PortNumbersFromNames(portNames);
    view_.SetPortListRows(PortListRows());

    portIndex = profile_.GetProfileInt(kProfileSection, kScaleComPortEntry, kScaleComPortDefault);
    baudIndex = profile_.GetProfileInt(kProfileSection, kScaleComBaudEntry, kScaleComBaudDefault);
    RDataMode = profile_.GetProfileInt(kProfileSection, kRDataModeEntry, kRDataModeDefault);
    keyDelay = KeyDelayFromProfile(
        profile_.GetProfileInt(kProfileSection, kKeyDelayEntry, kKeyDelayDefault));
    SetModeChecks();
    if (settings_ != nullptr) settings_->Load();

    const std::optional<std::string> awaitedHid = hidScales_.AbsentRememberedName();
    if (const std::int32_t hidRow = hidScales_.RememberedRow(); hidRow >= 0) {
        view_.SelectPortListEntry(hidRow);
    } else if (awaitedHid) {
        view_.SelectPortListEntry(-1);
    } else if (networkRow >= 0 &&
               profile_.GetProfileInt(kProfileSection, kScaleOnNetworkEntry, 0) == 1) {
        view_.SelectPortListEntry(networkRow);
    } else if (portIndex >= 0 && portIndex != networkRow) {
        view_.SelectPortListEntry(portIndex);
    }
    view_.SelectBaudListEntry(baudIndex);
    trayWindow.minimizedToTray = false;

    // Every start reopens the stored port, or waits for the HID scale that is not plugged in.
    if (awaitedHid) {
        AwaitHidScale(*awaitedHid);
    } else {
        OnOpenClose();
    }
    return true;
}

void CVantrelDlg::AwaitHidScale(const std::string& name) {
    readingOutput.SetPortName(name);
    ApplyHidAsking();
    hidScales_.AwaitRemembered(*this);
    ShowOpened();
}

void CVantrelDlg::OnOpenClose() {
    if (portOpen == 0) {
        OpenPort();
    } else {
        portOpen = 0;
        // The HID scale awaited may have come meanwhile: the list shows it, chosen.
        if (view_.PortListSelection() < 0 && hidScales_.IsOpen()) RelistPorts();
        CloseConnection();
        ShowClosed();
    }
}

std::vector<std::string> CVantrelDlg::PortListRows(std::int32_t reaching) {
    // The list runs to its last entry's number: one more entry, without a name of its own,
    // makes it run to `reaching` too when the system listed that port before others.
    std::vector<std::int32_t> numbers = portNumbers;
    if (reaching > 0) numbers.push_back(reaching);
    std::vector<std::string> rows = FillPortList(portNames, numbers);
    hidScales_.AppendRows(rows);
    network_ = LoadNetworkScale(profile_).Address();
    networkRow = network_ ? static_cast<std::int32_t>(rows.size()) : -1;
    if (network_) rows.push_back(network_->Uri());
    return rows;
}

void CVantrelDlg::OnPortListDropDown() {
    RelistPorts();
}

void CVantrelDlg::RelistPorts() {
    const std::int32_t selection = view_.PortListSelection();
    const bool wasOnNetwork = networkRow >= 0 && selection == networkRow;
    // Chosen in the list, or chosen while not plugged in, with nothing chosen there.
    const bool onHidScale = hidScales_.ScaleOfRow(selection) >= 0 ||
                            (selection < 0 && hidScales_.AbsentRememberedName());
    view_.ReplacePortListRows(PortListRows());
    // The HID scale in use stays chosen, wherever the list now shows it.
    if (onHidScale) {
        view_.SelectPortListEntry(hidScales_.RememberedRow());
        return;
    }
    // Serial ports keep their rows: one chosen but not opened yet stays chosen.
    const std::int32_t serial = selection >= 0 && !wasOnNetwork ? selection : portIndex;
    const bool serialRow = serial >= 0 && serial != networkRow;
    view_.SelectPortListEntry(wasOnNetwork && networkRow >= 0 ? networkRow
                              : serialRow                     ? serial
                                                              : -1);
}

void CVantrelDlg::RefreshNetworkRow() {
    if (LoadNetworkScale(profile_).Address() == network_) return;
    const bool wasOnNetwork = networkRow >= 0 && view_.PortListSelection() == networkRow;
    RelistPorts();
    if (!wasOnNetwork || portOpen == 0) return;
    // The open connection goes to an address that is no longer the one set up.
    if (networkRow >= 0) {
        ReopenPort();
    } else {
        OnOpenClose();
    }
}

std::string CVantrelDlg::UseChosenConnection(bool onNetwork) {
    // Without a scale on the network the profile stays as it always was.
    if (networkRow >= 0) {
        profile_.WriteProfileInt(kProfileSection, kScaleOnNetworkEntry, onNetwork ? 1 : 0);
    }
    if (!onNetwork) {
        portPlatform.UseSerialPorts();
        return "COM" + std::to_string(portIndex + 1);
    }
    NetworkLink link;
    link.address = *network_;
    link.notice = [this](const std::string& text) { view_.PostNotice(text); };
    link.texts = LoadNetworkTexts([this](TextId id) { return view_.LoadText(id); });
    portPlatform.UseNetwork(std::move(link));
    return network_->Text();
}

void CVantrelDlg::OpenPort() {
    const std::int32_t selection = view_.PortListSelection();
    if (const std::int32_t scale = hidScales_.ScaleOfRow(selection); scale >= 0) {
        OpenHidScale(scale);
        return;
    }
    // Nothing chosen in the list: the HID scale the user chose is still not plugged in.
    if (const std::optional<std::string> awaited = hidScales_.AbsentRememberedName();
        awaited && selection < 0) {
        AwaitHidScale(*awaited);
        return;
    }
    hidScales_.Remember(-1);
    const bool onNetwork = networkRow >= 0 && selection == networkRow;
    // The serial port chosen last stays remembered while the scale on the network is in use.
    if (!onNetwork) portIndex = selection;
    baudIndex = view_.BaudListSelection();
    // Stored before the attempt, so a failed attempt keeps the user's choice too.
    profile_.WriteProfileInt(kProfileSection, kScaleComPortEntry, portIndex);
    profile_.WriteProfileInt(kProfileSection, kScaleComBaudEntry, baudIndex);
    const std::uint32_t baudRate = BaudRateFromText(view_.BaudListText());
    const int portNumber = onNetwork ? 0 : portIndex + 1;
    readingOutput.SetPortName(UseChosenConnection(onNetwork));

    // The reader may fail before Open even returns; its report must find the callback.
    ConnectPortToTranslator(comPort, *this);
    scaleFamily.Forget();
    comPort.onError = ReaderFailed;
    int ok = 0;
    try {
        ok = comPort.Open(portNumber, baudRate);
    } catch (const CSerialException& error) {
        view_.ShowMessage(error.what(), MessageIcon::Stop);
        return;
    }
    if (ok == 0) {
        std::string text = view_.LoadText(TextId::OpenFailed);
        if (!comPort.openFailure.empty()) text += "\n" + comPort.openFailure;
        view_.ShowMessage(text, MessageIcon::None);
        return;
    }
    ShowOpened();
}

void CVantrelDlg::OpenHidScale(std::int32_t scale) {
    if (networkRow >= 0) profile_.WriteProfileInt(kProfileSection, kScaleOnNetworkEntry, 0);
    hidScales_.Remember(scale);
    readingOutput.SetPortName(hidScales_.Scale(scale).name);
    ApplyHidAsking();
    std::string failure;
    if (!hidScales_.Open(scale, *this, failure)) {
        view_.ShowMessage(view_.LoadText(TextId::OpenFailed) + "\n" + failure, MessageIcon::None);
        return;
    }
    ShowOpened();
}

void CVantrelDlg::ApplyHidAsking() {
    if (settings_ == nullptr) return;
    const UserSettings& chosen = settings_->settings();
    const bool timer = chosen.ask == AskScale::Timer;
    hidScales_.SetAsking(chosen.ask != AskScale::Off,
                         std::chrono::milliseconds(timer ? chosen.askIntervalMs : 0));
}

void CVantrelDlg::CloseConnection() {
    comPort.Close();
    hidScales_.Close();
}

void CVantrelDlg::ShowOpened() {
    HideToTray();
    view_.SetButtonCaption(view_.LoadText(TextId::CloseCaption));
    portOpen = 1;
    view_.EnablePortList(false);
    view_.EnableBaudList(false);
}

void CVantrelDlg::ShowClosed() {
    view_.SetButtonCaption(view_.LoadText(TextId::OpenCaption));
    view_.EnablePortList(true);
    view_.EnableBaudList(true);
}

bool CVantrelDlg::OnCommand(std::uint32_t commandId) {
    switch (commandId) {
        case kCmdRecovery:
            RestoreFromTray();
            return true;
        case kCmdMinimize:
            HideToTray();
            return true;
        case kCmdExit:
            OnExit();
            return true;
        case kCmdNormalMode:
            OnNormalMode();
            return true;
        case kCmdOnlyWeight:
            OnOnlyWeight();
            return true;
        case kCmdOnlyNumber:
            OnOnlyNumber();
            return true;
        case kCmdSettings:
            // A platform that has not attached the settings shows the item without effect.
            OnSettings();
            return true;
        case kCmdOpenLogFolder:
            if (settings_ != nullptr) settings_->OnOpenLogFolder();
            return true;
        case kCmdFindScale:
            OnFindScale();
            return true;
        default:
            break;
    }
    for (const ScaleCommandItem& item : kScaleCommandItems) {
        if (item.menuCommand != commandId) continue;
        SendScaleCommand(item.command);
        return true;
    }
    return false;
}

bool CVantrelDlg::CanSendScaleCommand(ScaleCommand command) const {
    // A HID scale zeroes through its output report; it has no tare, and it reports by itself.
    if (hidScales_.IsOpen()) {
        return portOpen != 0 && command == ScaleCommand::Zero && hidScales_.Plugged();
    }
    const std::optional<ReadingFamily> family = scaleFamily.Get();
    return portOpen != 0 && family && ScaleCommands(*family).Has(command);
}

void CVantrelDlg::SendScaleCommand(ScaleCommand command) {
    if (!CanSendScaleCommand(command)) return;
    if (hidScales_.IsOpen()) {
        (void)hidScales_.Zero();
        return;
    }
    (void)commandTarget->SendCommand(ScaleCommands(*scaleFamily.Get()).Bytes(command));
}

void CVantrelDlg::GrayMenuItems(TrayMenuState& menu) const {
    for (const ScaleCommandItem& item : kScaleCommandItems) {
        menu.grayStates[TrayMenuPosition(item.menuCommand)] =
            CanSendScaleCommand(item.command) ? 0 : static_cast<std::int32_t>(kMenuGrayed);
    }
}

void CVantrelDlg::OnNormalMode() {
    SetMode(NormalMode);
}
void CVantrelDlg::OnOnlyWeight() {
    SetMode(OnlyWeight);
}
void CVantrelDlg::OnOnlyNumber() {
    SetMode(OnlyNumber);
}

void CVantrelDlg::SetMode(std::int32_t mode) {
    RDataMode = mode;
    SetModeChecks();
    profile_.WriteProfileInt(kProfileSection, kRDataModeEntry, mode);
}

void CVantrelDlg::SetModeChecks() {
    // A stored mode outside 0..2 checks none of the three.
    const std::int32_t mode = RDataMode;
    for (std::size_t m = 0; m < TrayMenuGroupSize(CheckGroup::ReceiveMode); ++m) {
        trayIcon.menuCheckStates[TrayMenuGroupPosition(CheckGroup::ReceiveMode, m)] =
            static_cast<std::int32_t>(m) == mode ? static_cast<std::int32_t>(kMenuChecked) : 0;
    }
}

bool CVantrelDlg::OnSysCommand(std::uint32_t id) {
    switch (id & kSysCommandMask) {
        case kSysAbout:
            view_.ShowAbout();
            return true;
        case kSysLanguageSimplified:
            ChooseLanguage(static_cast<std::int32_t>(UiLanguage::Simplified));
            return true;
        case kSysLanguageTraditional:
            ChooseLanguage(static_cast<std::int32_t>(UiLanguage::Traditional));
            return true;
        case kSysLanguageEnglish:
            ChooseLanguage(static_cast<std::int32_t>(UiLanguage::English));
            return true;
        case kSysSettings:
            if (settings_ == nullptr) break;
            OnSettings();
            return true;
        case kSysFindScale:
            if (findScale_ == nullptr) break;
            OnFindScale();
            return true;
        default:
            break;
    }
    if (id == kScMinimize) {
        HideToTray();
        return true;
    }
    return false;
}

void CVantrelDlg::ChooseLanguage(std::int32_t language) {
    // The new language takes effect through the start-up rule of a fresh instance.
    profile_.WriteProfileInt(kProfileSection, kLanguageEntry, language);
    restartPending = 1;
    view_.PostClose();
}

void CVantrelDlg::OnClose() {
    // The port is closed before a new instance starts, so that instance can open it.
    CloseConnection();
    portOpen = 0;
    if (restartPending != 0) {
        restartPending = 0;
        view_.StartNewInstance();
    }
    End(kDialogCancel);
}

void CVantrelDlg::OnExit() {
    End(kDialogOk);
}

void CVantrelDlg::OnCancel() {
    End(kDialogCancel);
}

void CVantrelDlg::End(std::int32_t result) {
    ending_ = true;
    view_.EndDialog(result);
}

void CVantrelDlg::HideToTray() {
    trayWindow.HideToTray(view_, trayIcon.HasIcon());
}

void CVantrelDlg::RestoreFromTray() {
    trayWindow.RestoreFromTray(view_);
}

void CVantrelDlg::ReaderFailed(void* owner, const CSerialException& error) {
    // Nothing of the window is touched here; the platform carries the text to the UI thread.
    auto* dlg = static_cast<CVantrelDlg*>(static_cast<KeystrokeOwner*>(owner));
    dlg->view_.PostReaderError(error.what());
}

void CVantrelDlg::OnReaderError(const std::string& message) {
    // The user may have closed the port while the report was on its way.
    if (portOpen == 0) return;
    portOpen = 0;
    CloseConnection();
    ShowClosed();
    view_.ShowMessage(message, MessageIcon::Stop);
}

void CVantrelDlg::PostNcDestroy() {
    trayIcon.RemoveTrayIcon();
}

}  // namespace vantrel
