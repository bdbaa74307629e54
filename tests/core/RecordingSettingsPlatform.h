// A settings platform that answers the window with a value set beforehand and records the rest.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "FakeReadingPlatform.h"
#include "app/SettingsController.h"
#include "app/Strings.h"

namespace vantrel::test {

// Plays the system side of the settings for a controller under test. Requests to register hot
// keys, start with the session or open a folder are written to log in call order, and their
// results come from members the test sets beforehand. The settings window is reduced to answer:
// what it was opened with goes to shown, and answer is returned at once.
class RecordingSettingsPlatform : public SettingsPlatform {
  public:
    std::optional<UserSettings> EditSettings(const UserSettings& current) override {
        shown.push_back(current);
        return answer;
    }
    HotKeyStatus RegisterHotKey(const HotKey& hotKey) override {
        log.push_back("register " + hotKey.Name());
        return hotKeyStatus;
    }
    void UnregisterHotKey() override { log.push_back("unregister"); }
    HotKeyStatus RegisterCommandHotKey(ScaleCommand command, const HotKey& hotKey) override {
        log.push_back(std::string("register ") + CommandName(command) + " " + hotKey.Name());
        // Tare has its own status, so a test can let one command key fail while zero, print and
        // the main hot key still register.
        return command == ScaleCommand::Tare ? tareKeyStatus : hotKeyStatus;
    }
    void UnregisterCommandHotKey(ScaleCommand command) override {
        log.push_back(std::string("unregister ") + CommandName(command));
    }
    static const char* CommandName(ScaleCommand command) {
        // Whatever is neither zero nor tare is named print, so a further command would show up in
        // the log as print.
        return command == ScaleCommand::Zero   ? "zero"
               : command == ScaleCommand::Tare ? "tare"
                                               : "print";
    }
    bool SetStartWithSession(bool on, std::string& error) override {
        log.push_back(on ? "session on" : "session off");
        // The error text is filled in even when the call succeeds, so a caller that goes by the
        // text instead of the returned bool is caught. OpenFolder does the same.
        error = "Permission denied";
        return sessionWorks;
    }
    void ShowSettingsMessage(const std::string& text) override { messages.push_back(text); }
    // Gives the name of the id instead of its wording, which keeps expected messages independent
    // of language and phrasing.
    std::string SettingsText(TextId id) override { return TextIdName(id); }
    ReadingPlatform* Readings() override { return &readings; }
    bool OpenFolder(const std::string& folder, std::string& error) override {
        log.push_back("open " + folder);
        error = "no file manager";
        return folderOpens;
    }

    // Empty unless a test sets it, in which case the window returns no settings.
    std::optional<UserSettings> answer;
    HotKeyStatus hotKeyStatus = HotKeyStatus::Registered;
    HotKeyStatus tareKeyStatus = HotKeyStatus::Registered;
    bool sessionWorks = true;
    bool folderOpens = true;
    FakeReadingPlatform readings;
    std::vector<UserSettings> shown;
    std::vector<std::string> log;
    std::vector<std::string> messages;
};

}  // namespace vantrel::test
