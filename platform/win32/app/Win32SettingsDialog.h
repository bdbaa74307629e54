// The settings window on Win32: dialog IDD_SETTINGS, filled from and read back into the settings.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "CDialog.h"
#include "MessageTable.h"
#include "app/Strings.h"
#include "app/UserSettings.h"

namespace vantrel::win32 {

// The controls of one hot key; `on` is the box that chooses zero's or tare's key at all.
struct KeyControls {
    int on;
    int ctrl;
    int alt;
    int shift;
    int win;
    int key;
};

class Win32SettingsDialog : public CDialog {
  public:
    // `desktopMark` is the regional settings' decimal mark, shown beside its choice.
    Win32SettingsDialog(HWND parent, const UserSettings& current, std::string desktopMark = ".");

    // The edited values after OK; nothing after Cancel.
    const std::optional<UserSettings>& result() const { return result_; }
    // Told the window once it exists.
    std::function<void(HWND)> onCreated;

  protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  private:
    bool OnOk(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnChoiceChanged(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnTemplateChanged(WPARAM wParam, LPARAM lParam, LRESULT& result);
    bool OnChooseLogFolder(WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Opens the window of the last lines over this one, with the own format as it is typed.
    bool OnShowLastLines(WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The own format's field; false, after telling why, when the pattern does not read.
    bool ReadOwnFormat(std::string& pattern);
    // Says under the template whether it reads; true when it does.
    bool CheckTemplate();
    // The "What to type" group's values; false, after telling why, when they make none.
    bool ReadReadingValues(UserSettings& settings);
    void FillLists();
    void ShowValues();
    void ShowLine(const LineSettings& line);
    void UpdateEnabled();
    void ShowKey(const KeyControls& keys, const HotKey& key);
    // `before`'s key when the list has no row chosen.
    HotKey ShownKey(const KeyControls& keys, const HotKey& before) const;
    void EnableKey(const KeyControls& keys, bool on);
    bool ReadCommandKey(const KeyControls& keys, std::optional<HotKey>& key);
    // The values as the controls hold them; false, after telling the user why, when they do not
    // make settings.
    bool ReadValues(UserSettings& settings);
    void ReadTyping(UserSettings& settings);
    // The line group; a list without a choice keeps the value the window opened with.
    void ReadLine(LineSettings& line);
    void ShowNetwork(const NetworkScale& network);
    // The "Scale on the network" group; false, after telling why, when the host is none.
    bool ReadNetwork(NetworkScale& network);
    bool Checked(int control) const;
    void Check(int control, bool on);
    void Warn(TextId text);
    // Warns, puts the keyboard in `control` for the fix, and returns false.
    bool Refuse(TextId text, int control);

    static const MessageEntry<Win32SettingsDialog> messageMap[12];

    UserSettings current_;
    std::string desktopMark_;
    std::optional<UserSettings> result_;
};

}  // namespace vantrel::win32
