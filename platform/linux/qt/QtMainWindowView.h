// The main window on Linux: Qt widgets behind the core's main-window behaviour.
#pragma once

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "CComboBoxMy.h"
#include "LinuxReadingPlatform.h"
#include "QtNotificationArea.h"
#include "app/CVantrelDlg.h"
#include "app/FindScalePlatform.h"
#include "app/SettingsController.h"
#include "app/UiLanguage.h"

namespace vantrel {

class QtSettingsDialog;
class QtFindScaleDialog;
class GlobalHotKey;

// What the window knows of the way keys are typed.
struct KeySinkInUse {
    // Which route types, for the About box and the dump.
    std::string description;
    // Runs before each open of the port; an exception from it is the message and the port stays
    // closed (a sink whose desktop must first allow it asks again here). May be empty.
    std::function<void()> beforeOpen;
    // False while keys cannot be typed at all (the desktop refused); may be empty: always true.
    std::function<bool()> canType;
};

class QtMainWindowView : public QWidget,
                         public MainWindowView,
                         public SettingsPlatform,
                         public FindScalePlatform {
    Q_OBJECT
  public:
    // `dumpFile`, when not empty, receives what the window shows after every change worth
    // checking (a debugging aid).
    QtMainWindowView(UiLanguage language, ProfileStore& profile, SerialPlatform& serial,
                     KeySinkInUse keySink, std::string dumpFile);
    ~QtMainWindowView() override;

    // Initialises the dialog, shows the window unless it went to the tray, and runs the event
    // loop until the dialog ends. Returns the dialog's result.
    int Run();
    // Runs a handler of the dialog; an exception that leaves it is shown with the stop icon,
    // as the framework's message dispatch does on Windows.
    void Dispatch(const std::function<void()>& handler);
    void DumpUi();
    // The desktop ended the session keys are typed through: an open port is closed, so that no
    // reading is read and lost unseen, and the window says so, naming `desktop`; `why` is added
    // for a support case. The next Open asks the desktop again.
    void ShowTypingEnded(const std::string& desktop, const std::string& why);

    // From any thread: the input method of the window typed into stays converting; said in the
    // window without taking the focus from that window.
    void PostInputMethodNotice();

    CComboBoxMy* portList() { return portList_; }

    // MainWindowView
    std::string LoadText(TextId id) override;
    bool HasSystemMenu() override { return true; }
    void AppendSystemMenuSeparator() override;
    void AppendSystemMenuItem(std::uint32_t commandId, const std::string& text) override;
    void SetWindowIcons() override;
    IconHandle TrayIconImage() override { return 128; }
    std::vector<std::string> EnumerateSerialPorts() override;
    std::vector<HidScaleListing> EnumerateHidScales() override;
    std::unique_ptr<HidScaleDevice> MakeHidScaleDevice() override;
    void SetPortListRows(const std::vector<std::string>& rows) override;
    void ReplacePortListRows(const std::vector<std::string>& rows) override;
    void SelectPortListEntry(std::int32_t index) override;
    std::int32_t PortListSelection() override;
    void SelectBaudListEntry(std::int32_t index) override;
    std::int32_t BaudListSelection() override;
    std::string BaudListText() override;
    void EnablePortList(bool enable) override;
    void EnableBaudList(bool enable) override;
    void SetButtonCaption(const std::string& caption) override;
    void ShowMessage(const std::string& text, MessageIcon icon) override;
    void ShowAbout() override;
    void PostClose() override;
    void StartNewInstance() override;
    void EndDialog(std::int32_t result) override;
    void PostReaderError(std::string message) override;
    // Shown in a box of its own that does not wait for an answer; a newer notice replaces it.
    void PostNotice(std::string message) override;

    // FindScalePlatform
    std::optional<SearchResult> FindScale(const SearchTargets& targets) override;

    // SettingsPlatform
    std::optional<UserSettings> EditSettings(const UserSettings& current) override;
    HotKeyStatus RegisterHotKey(const HotKey& hotKey) override;
    void UnregisterHotKey() override;
    HotKeyStatus RegisterCommandHotKey(ScaleCommand command, const HotKey& hotKey) override;
    void UnregisterCommandHotKey(ScaleCommand command) override;
    bool SetStartWithSession(bool on, std::string& error) override;
    void ShowSettingsMessage(const std::string& text) override;
    std::string SettingsText(TextId id) override { return LoadText(id); }
    ReadingPlatform* Readings() override { return &readings_; }
    bool OpenFolder(const std::string& folder, std::string& error) override;

    // TrayWindowPlatform
    bool MinimizeAnimationOn() override { return false; }
    Rect MainWindowRect() override;
    Rect NotificationAreaRect() override;
    void DrawCaptionAnimation(const Rect&, const Rect&) override {}
    bool AttachToHiddenParent() override { return true; }
    void DetachFromHiddenParent() override {}
    void SetWindowVisible(bool visible) override;
    void RedrawWindow() override { repaint(); }
    void ActivateHiddenParent() override {}
    void ActivateMainWindow() override;
    void MinimizeWindow() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The settings window's new size goes to the dump.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CloseWhenNothingCanType();
    void ClosePortAndShowWindow();
    void BeforeOpen();
    void ShowHotKeyState(HotKeyStatus status);
    // A log that cannot be written, said without taking the focus.
    void ShowLogProblem(const std::string& text);
    // A warning box that does not take the focus; `shown` holds its text while it is open.
    void ShowProblemBox(const std::string& text, const char* objectName, std::string& shown);

    UiLanguage language_;
    QtNotificationArea area_;
    CComboBoxMy* portList_;
    QComboBox* baudList_;
    QPushButton* button_;
    QMenu systemMenu_;
    bool ended_ = false;
    bool minimizing_ = false;
    int result_ = kDialogCancel;
    std::string dumpFile_;
    std::string message_;                         // the message box on screen, for the dump
    std::string notice_;                          // the last notice, for the dump
    QMessageBox* noticeBox_ = nullptr;            // the box notices are shown in
    std::string logProblem_;                      // the log's box on screen, for the dump
    std::string imNotice_;                        // the input method's box on screen, for the dump
    int imNoticesShown_ = 0;                      // for the dump
    QtSettingsDialog* settingsDialog_ = nullptr;  // while it is on the screen
    QtFindScaleDialog* findDialog_ = nullptr;     // while it is on the screen
    std::unique_ptr<GlobalHotKey> hotKey_;
    const char* hotKeyState_ = "none";
    int hotKeyPresses_ = 0;
    // Zero's and tare's keys, with their states for the dump.
    std::map<ScaleCommand, std::unique_ptr<GlobalHotKey>> commandHotKeys_;
    std::map<ScaleCommand, const char*> commandHotKeyStates_;
    KeySinkInUse keySink_;
    // Before `logic`: the log it holds posts through this until it is gone.
    LinuxReadingPlatform readings_;
    SerialPlatform& serial_;

  public:
    // The behaviour; constructed after the platform parts it uses.
    CVantrelDlg logic;
};

}  // namespace vantrel
