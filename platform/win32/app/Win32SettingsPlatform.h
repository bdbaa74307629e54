// The settings' platform side on Win32: the dialog, RegisterHotKey, the user's Run key.
#pragma once

#include <map>
#include <string>

#include "Win32Api.h"
#include "Win32ReadingPlatform.h"
#include "app/SettingsController.h"

namespace vantrel::win32 {

// The ids of the hot keys the main window registers (the request's, zero's, tare's); WM_HOTKEY
// brings them back.
inline constexpr int kAskHotKeyId = 1;
inline constexpr int kZeroHotKeyId = 2;
inline constexpr int kTareHotKeyId = 3;
// The id of zero's or tare's key.
int CommandHotKeyId(ScaleCommand command);

class Win32SettingsPlatform : public SettingsPlatform {
  public:
    // `window` is the main window: owner of the dialog and the messages, target of WM_HOTKEY.
    void SetWindow(HWND window) { window_ = window; }

    std::optional<UserSettings> EditSettings(const UserSettings& current) override;
    HotKeyStatus RegisterHotKey(const HotKey& hotKey) override;
    void UnregisterHotKey() override;
    HotKeyStatus RegisterCommandHotKey(ScaleCommand command, const HotKey& hotKey) override;
    void UnregisterCommandHotKey(ScaleCommand command) override;
    bool SetStartWithSession(bool on, std::string& error) override;
    void ShowSettingsMessage(const std::string& text) override;
    std::string SettingsText(TextId id) override;
    ReadingPlatform* Readings() override { return &readings_; }
    bool OpenFolder(const std::string& folder, std::string& error) override;
    // How the log's problems reach the UI thread.
    void SetLogProblemPoster(std::function<void(std::string)> post) {
        readings_.SetPoster(std::move(post));
    }

    // The value of the Run key that starts this program: the executable's full path, quoted so
    // that a path with blanks cannot start another program.
    static std::wstring RunCommand();
    // Removes the Run value named after the program if it starts this very file; a value that
    // starts another copy of the program is left alone. The uninstaller calls this (through
    // the command line) before it removes the file, so no entry is left pointing at nothing.
    // False with the reason in `error`.
    static bool ForgetStartWithSession(std::string& error);

  private:
    HotKeyStatus Register(int id, const HotKey& hotKey);

    HWND window_ = nullptr;
    bool registered_ = false;
    std::map<ScaleCommand, bool> commandKeys_;
    HWND open_ = nullptr;  // the settings window while it is shown
    Win32ReadingPlatform readings_;
};

}  // namespace vantrel::win32
