// The main window's behaviour: open and close the port, receive modes, system menu, close/restart.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FindScalePlatform.h"
#include "HidScaleChoice.h"
#include "LastReadingFamily.h"
#include "Strings.h"
#include "hid/HidScaleDevice.h"
#include "hid/HidScaleListing.h"
#include "keys/KeystrokeOwner.h"
#include "net/ConnectionPlatform.h"
#include "serial/CComPort.h"
#include "serial/ScaleCommands.h"
#include "tray/CSystemTray.h"
#include "tray/TrayWindowState.h"

namespace vantrel {

class ProfileStore;
class CSerialException;
class SettingsController;
class SettingsPlatform;

// System-menu commands, compared after masking with kSysCommandMask.
inline constexpr std::uint32_t kSysCommandMask = 0xFFF0;
inline constexpr std::uint32_t kSysAbout = 16;
inline constexpr std::uint32_t kSysLanguageSimplified = 512;
inline constexpr std::uint32_t kSysLanguageTraditional = 528;
inline constexpr std::uint32_t kSysLanguageEnglish = 544;
inline constexpr std::uint32_t kSysSettings = 560;
inline constexpr std::uint32_t kSysFindScale = 576;
inline constexpr std::uint32_t kScMinimize = 0xF020;

inline constexpr std::int32_t kDialogOk = 1;      // IDOK
inline constexpr std::int32_t kDialogCancel = 2;  // IDCANCEL

enum class MessageIcon { None, Stop };

// The main window as each platform builds it. Every call except PostReaderError comes on the UI
// thread. The view must outlive the CVantrelDlg that uses it.
class MainWindowView : public TrayWindowPlatform {
  public:
    // Text of `id` in the UI language in force (Win32: its string resources).
    virtual std::string LoadText(TextId id) = 0;

    // The window's system menu; without one no item is added.
    virtual bool HasSystemMenu() = 0;
    virtual void AppendSystemMenuSeparator() = 0;
    virtual void AppendSystemMenuItem(std::uint32_t commandId, const std::string& text) = 0;
    // Big and small window icon.
    virtual void SetWindowIcons() = 0;
    // The picture for the tray icon.
    virtual IconHandle TrayIconImage() = 0;

    // The friendly names of the serial ports the system knows, in discovery order, up to the
    // first one that could not be read.
    virtual std::vector<std::string> EnumerateSerialPorts() = 0;

    // The HID scales plugged in now, in the order the system lists them; none where the
    // program cannot read one. Callable from any thread: the reader looks for a lost scale.
    virtual std::vector<HidScaleListing> EnumerateHidScales() { return {}; }
    // A new, closed device for one opening of a HID scale.
    virtual std::unique_ptr<HidScaleDevice> MakeHidScaleDevice() { return nullptr; }

    // Fills the unsorted port list with `rows`, in place of any it had.
    virtual void SetPortListRows(const std::vector<std::string>& rows) = 0;
    // Empties the port list and fills it anew; a view that cannot shows the rows from the next
    // start.
    virtual void ReplacePortListRows(const std::vector<std::string>& rows) { (void)rows; }
    // An index that names no row (-1, or past the end) leaves the list without a selection.
    virtual void SelectPortListEntry(std::int32_t index) = 0;
    // -1 when nothing is selected.
    virtual std::int32_t PortListSelection() = 0;
    virtual void SelectBaudListEntry(std::int32_t index) = 0;
    virtual std::int32_t BaudListSelection() = 0;
    // The text of the selected baud entry; empty when none.
    virtual std::string BaudListText() = 0;
    virtual void EnablePortList(bool enable) = 0;
    virtual void EnableBaudList(bool enable) = 0;
    virtual void SetButtonCaption(const std::string& caption) = 0;

    // A modal message box owned by the main window, captioned with the application name, OK.
    virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
    // The About box, modal over the main window.
    virtual void ShowAbout() = 0;
    // Posts WM_CLOSE to the main window; OnClose follows from the message loop.
    virtual void PostClose() = 0;
    // Starts the program's own executable anew; failure is not reported.
    virtual void StartNewInstance() = 0;
    // Ends the modal loop with kDialogOk or kDialogCancel.
    virtual void EndDialog(std::int32_t result) = 0;

    // Called on the READER thread when the open port fails. The platform hands the text to its UI
    // thread (a posted message, a queued call) and there calls CVantrelDlg::OnReaderError.
    virtual void PostReaderError(std::string message) = 0;
    // Called on the READER thread with news that needs no answer (a scale on the network lost,
    // or back); the platform shows it on its UI thread. A view without a way to is silent.
    virtual void PostNotice(std::string message) { (void)message; }
};

// The translator reads the inherited `window`, `portOpen` and `RDataMode` on the reader thread;
// the platform sets `window` once the window exists and 0 when it is gone.
class CVantrelDlg : public KeystrokeOwner {
  public:
    CVantrelDlg(MainWindowView& view, ProfileStore& profile, NotificationArea& notificationArea,
                SerialPlatform& serial);
    ~CVantrelDlg();
    CVantrelDlg(const CVantrelDlg&) = delete;
    CVantrelDlg& operator=(const CVantrelDlg&) = delete;

    // Gives the window its settings (menu items, asking the scale, ...); before OnInitDialog. A
    // platform that never calls it runs the program as it was.
    void AttachSettings(SettingsPlatform& platform);
    SettingsController* settings() { return settings_.get(); }
    // The "Settings..." item of the tray menu or the window's menu.
    void OnSettings();
    // Gives the window "Find the scale..."; after AttachSettings, before OnInitDialog.
    void AttachFindScale(FindScalePlatform& platform) { findScale_ = &platform; }
    // "Find the scale...": closes the port, runs the search window, then opens what the user
    // chose to use, or reopens what was open before.
    void OnFindScale();

    // After the platform has created the controls and filled the baud list: system menu, icons,
    // tray icon, port list, stored choices, then the same Open as the button. Returns true.
    bool OnInitDialog();
    // Button 1002: opens the selected port, or closes the open one.
    void OnOpenClose();
    // Tray-menu commands (32773..32788). False for an id that is not one of them.
    bool OnCommand(std::uint32_t commandId);
    // Zero, tare or print over the open connection in the scale's family's own words (a HID
    // scale: zero only, as its output report); nothing
    // while it is closed or the family is unknown or has no such command.
    void SendScaleCommand(ScaleCommand command);
    // Whether SendScaleCommand would send anything now.
    bool CanSendScaleCommand(ScaleCommand command) const;
    void OnNormalMode();
    void OnOnlyWeight();
    void OnOnlyNumber();
    // True when handled; false means the platform's default handling must run.
    bool OnSysCommand(std::uint32_t id);
    // WM_CLOSE: closes the port, starts a new instance when a language was chosen, ends as Cancel.
    void OnClose();
    // Command 32776: ends as OK; the port is closed when the dialog object goes.
    void OnExit();
    // Escape: ends as Cancel.
    void OnCancel();
    void HideToTray();
    void RestoreFromTray();
    // On the UI thread, with the text the reader reported through PostReaderError: tells the user
    // and returns to Closed.
    void OnReaderError(const std::string& message);
    // The port list is about to drop down: it lists the HID scales plugged in since.
    void OnPortListDropDown();
    // After the window is gone: removes the tray icon.
    void PostNcDestroy();

    bool minimizedToTray() const { return trayWindow.minimizedToTray; }

    // Routes each opening to a serial port or to the scale on the network; before comPort, which
    // uses it.
    ConnectionPlatform portPlatform;
    CComPort comPort;
    // Where the commands to the scale go; a connection of another kind takes the port's place.
    CommandTarget* commandTarget = &comPort;
    // Told of each reading by the way of a reading (the window is its KeystrokeOwner).
    LastReadingFamily scaleFamily;
    CSystemTray trayIcon;
    std::vector<std::string> portNames;
    std::vector<std::int32_t> portNumbers;
    std::int32_t portIndex = 0;
    // The port list's row of the scale on the network; -1 while none is set up.
    std::int32_t networkRow = -1;
    std::int32_t baudIndex = 0;
    std::int32_t restartPending = 0;
    TrayWindowState trayWindow;

  private:
    // The receiving port's error callback, on the reader thread.
    static void ReaderFailed(void* owner, const CSerialException& error);
    // The serial ports' rows (as far as port `reaching`, when given), the HID scales' and, last,
    // the scale on the network as the profile has it.
    std::vector<std::string> PortListRows(std::int32_t reaching = 0);
    // After the settings window: the list shows the network scale as it is now set up.
    void RefreshNetworkRow();
    // Lists the ports anew, with the HID scales plugged in now, keeping the choice.
    void RelistPorts();
    // Points the port at the network scale when its row is chosen, at the serial ports
    // otherwise; the name the log and the messages use for it.
    std::string UseChosenConnection(bool onNetwork);
    void GrayMenuItems(TrayMenuState& menu) const;
    void SetMode(std::int32_t mode);
    void SetModeChecks();
    void OpenPort();
    // Reads the HID scale `scale` of the list.
    void OpenHidScale(std::int32_t scale);
    // Waits for the remembered HID scale `name`, not plugged in, and reads it once it is.
    void AwaitHidScale(const std::string& name);
    // The settings' way of asking the scale, for HID scales.
    void ApplyHidAsking();
    // The serial port or the network scale, and the HID scale, whichever is open.
    void CloseConnection();
    // Closes and opens the port again with the same choices; a failure shows as OpenPort's does.
    void ReopenPort();
    void ClosePort();
    void ShowOpened();
    void ShowClosed();
    void ChooseLanguage(std::int32_t language);
    // Ends the modal loop with `result`; the program is ending from then on.
    void End(std::int32_t result);
    // What the search looks at: the serial ports of `names`, the scale on the network the list
    // shows, and the first HID scale listed.
    SearchTargets FindScaleTargets(const std::vector<std::string>& names);
    // Lists `names`, the ports the search was given, and selects the row (serial port, the scale
    // on the network or the HID scale) and the baud-list entry of what it found; false when the
    // rate is not in the list.
    bool SelectFound(const SearchResult& found, const std::vector<std::string>& names);
    // Fills the port list anew from `names`, far enough to hold port `reaching`.
    void ListPorts(const std::vector<std::string>& names, int reaching);

    MainWindowView& view_;
    ProfileStore& profile_;
    std::unique_ptr<SettingsController> settings_;
    FindScalePlatform* findScale_ = nullptr;
    std::optional<NetAddress> network_;  // the scale on the network the list shows
    HidScaleChoice hidScales_;
    bool finding_ = false;  // the search window is open
    bool ending_ = false;   // the modal loop was told to end
};

}  // namespace vantrel
