// The main window on Win32: dialog 102 around the core's main-window behaviour.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "CComboBoxMy.h"
#include "CDialog.h"
#include "MessageTable.h"
#include "Win32Api.h"
#include "Win32LogProblemWindow.h"
#include "Win32NotificationArea.h"
#include "Win32SettingsPlatform.h"
#include "app/CVantrelDlg.h"
#include "app/FindScalePlatform.h"

namespace vantrel::win32 {

class Win32MainWindowView : public CDialog,
                            public MainWindowView,
                            public NotificationAreaSource,
                            public FindScalePlatform {
  public:
    // Both arguments are taken by reference, and serial is kept for the window's whole life, so
    // its owner must outlive this object.
    Win32MainWindowView(ProfileStore& profile, SerialPlatform& serial);
    ~Win32MainWindowView() override;

    // FindScalePlatform
    std::optional<SearchResult> FindScale(const SearchTargets& targets) override;

    // MainWindowView
    std::string LoadText(TextId id) override;
    bool HasSystemMenu() override;
    void AppendSystemMenuSeparator() override;
    void AppendSystemMenuItem(std::uint32_t commandId, const std::string& text) override;
    void SetWindowIcons() override;
    IconHandle TrayIconImage() override;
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
    // A scale on the network lost or back: told in a window that takes no focus, apart from the
    // log's problems so that neither hides the other.
    void PostNotice(std::string message) override;
    // From the typing thread: the focused window's IME stays open. Told like a log problem, in
    // a window that takes no focus.
    void PostImeNotClosed();

    // TrayWindowPlatform
    bool MinimizeAnimationOn() override;
    Rect MainWindowRect() override;
    Rect NotificationAreaRect() override;
    void DrawCaptionAnimation(const Rect& from, const Rect& to) override;
    bool AttachToHiddenParent() override;
    void DetachFromHiddenParent() override;
    void SetWindowVisible(bool visible) override;
    void RedrawWindow() override;
    void ActivateHiddenParent() override;
    void ActivateMainWindow() override;
    void MinimizeWindow() override;

    // NotificationAreaSource
    std::optional<TaskbarWindow> Taskbar() override;
    std::optional<TaskbarPosition> TaskbarPos() override;
    Rect WorkArea() override;

  protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void PostNcDestroy() override;

  private:
    bool OnSysCommand(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnPaint(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnQueryDragIcon(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnOpenClose(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnPortListDropDown(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnTrayCommand(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnOk(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnCancelCommand(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnClose(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnDestroy(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnReaderErrorMessage(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnLogProblemMessage(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnNoticeMessage(WPARAM wParam, LPARAM lParam, LRESULT& result);
    // From any thread: `text` is shown in the window that takes no focus.
    void PostProblem(std::string text);
    // From any thread: `text` joins `queue` (under errorsMutex_) and `message` tells the window.
    void PostQueued(std::vector<std::string>& queue, std::string text, UINT message);
    std::vector<std::string> TakeQueued(std::vector<std::string>& queue);
    bool OnHotKey(WPARAM wParam, LPARAM lParam, LRESULT& result);

    static const MessageEntry<Win32MainWindowView> messageMap[25];

    HICON appIcon;
    Win32NotificationArea notificationArea_;
    Win32SettingsPlatform settingsPlatform_;
    SerialPlatform& serial_;
    CComboBoxMy portList;
    HWND baudList = nullptr;
    std::mutex errorsMutex_;
    std::vector<std::string> readerErrors_;
    std::vector<std::string> logProblems_;  // under errorsMutex_
    std::vector<std::string> notices_;      // under errorsMutex_
    Win32LogProblemWindow logProblemWindow_;
    Win32LogProblemWindow noticeWindow_;

  public:
    // The behaviour; constructed after the platform parts it uses.
    vantrel::CVantrelDlg logic;
};

}  // namespace vantrel::win32
