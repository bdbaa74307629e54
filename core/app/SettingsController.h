// The settings window's behaviour: load, edit, store and apply the settings; ask on the hot key.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Strings.h"
#include "UserSettings.h"
#include "search/ScaleSearch.h"
#include "serial/ScaleCommands.h"

namespace vantrel {

class CComPort;
class ProfileStore;
class LogWriter;
class ReadingLog;
class ReadingPlatform;
struct KeystrokeOwner;

// Pending: the desktop answers later, through SettingsController::OnHotKeyAnswer.
enum class HotKeyStatus { Registered, Taken, Unavailable, Pending };

// What the platform does for the settings. Every call comes on the UI thread.
class SettingsPlatform {
  public:
    virtual ~SettingsPlatform() = default;

    // The settings window, modal over the main window, filled with `current`; nothing when
    // cancelled. It checks the own request itself and refuses OK while it does not read.
    virtual std::optional<UserSettings> EditSettings(const UserSettings& current) = 0;
    // Replaces the global hot key; its presses reach SettingsController::OnHotKey. A desktop
    // that answers later gets Pending back, and the answer then reaches OnHotKeyAnswer.
    virtual HotKeyStatus RegisterHotKey(const HotKey& hotKey) = 0;
    virtual void UnregisterHotKey() = 0;
    // The hot keys of zero and tare, beside the request's: replaces the key of `command`; its
    // presses reach SettingsController::OnCommandHotKey. A desktop that answers later gets
    // Pending back, and the answer then reaches OnCommandHotKeyAnswer; a platform without them
    // answers Unavailable.
    virtual HotKeyStatus RegisterCommandHotKey(ScaleCommand, const HotKey&) {
        return HotKeyStatus::Unavailable;
    }
    virtual void UnregisterCommandHotKey(ScaleCommand) {}
    // Adds or removes the entry that starts the program with the user's session. False with
    // the reason in `error` when that failed.
    virtual bool SetStartWithSession(bool on, std::string& error) = 0;
    // A modal message box over the main window.
    virtual void ShowSettingsMessage(const std::string& text) = 0;
    // The text of `id` in the UI language in force.
    virtual std::string SettingsText(TextId id) = 0;
    // The desktop's number format, the clock and the log files; null: readings are typed with
    // a point and without time fields, and no log is kept.
    virtual ReadingPlatform* Readings() { return nullptr; }
    // Shows `folder` in the desktop's file manager; false with the reason in `error`.
    virtual bool OpenFolder(const std::string& folder, std::string& error) {
        error = folder;
        return false;
    }
};

class SettingsController {
  public:
    SettingsController(ProfileStore& profile, CComPort& port, KeystrokeOwner& owner,
                       SettingsPlatform& platform);

    // At start: reads the profile and applies it, before the port first opens.
    void Load();
    // The "Settings..." item: the window, then store and apply what it returns.
    void OnSettings();
    // The tray's "Open the log folder".
    void OnOpenLogFolder();
    // Stores and applies what the search found: the line it found the scale on (the framing,
    // no flow control, DTR and RTS raised), and for a scale that answered only a request, that
    // request on the timer; for one that printed by itself, no timer.
    void UseFoundScale(const SearchResult& found);
    // The global hot key was pressed.
    void OnHotKey();
    // The desktop's late answer to a registration that was Pending.
    void OnHotKeyAnswer(HotKeyStatus status);
    // Where the zero and tare hot keys' commands go (the main window, which knows the scale).
    void SetCommandSender(std::function<void(ScaleCommand)> send) { send_ = std::move(send); }
    // Where the request's hot key goes besides the serial port (the main window's HID scale).
    void SetAskSender(std::function<void()> ask) { ask_ = std::move(ask); }
    // The hot key of zero or tare was pressed.
    void OnCommandHotKey(ScaleCommand command);
    // The desktop's late answer to the key of zero or tare that was Pending.
    void OnCommandHotKeyAnswer(ScaleCommand command, HotKeyStatus status);

    const UserSettings& settings() const { return settings_; }

  private:
    void Apply(bool tellHotKeyFailure);
    void ApplyReadingOutput();
    void TellHotKeyFailure(HotKeyStatus status, const HotKey& hotKey);
    void ApplyAskHotKey(bool onKey, bool tellHotKeyFailure);
    void ApplyCommandHotKeys(bool tellHotKeyFailure);

    ProfileStore& profile_;
    CComPort& port_;
    KeystrokeOwner& owner_;
    SettingsPlatform& platform_;
    UserSettings settings_;
    // Every log's rows, in order; kept for the program's life, so the reader, which often lets
    // go of a replaced log last, never waits for the disk.
    std::shared_ptr<LogWriter> logWriter_;
    // Kept while its folder and number form stay, so a settings change does not reopen it.
    std::shared_ptr<ReadingLog> log_;
    bool hotKeyHeld_ = false;
    std::function<void(ScaleCommand)> send_;
    std::function<void()> ask_;
    bool zeroKeyHeld_ = false;
    bool tareKeyHeld_ = false;
    // A late refusal of the key is said: the user has just set it.
    bool tellLateZeroFailure_ = false;
    bool tellLateTareFailure_ = false;
    // A pending registration made from the settings window: a refusal is worth a message.
    bool tellLateFailure_ = false;
};

}  // namespace vantrel
