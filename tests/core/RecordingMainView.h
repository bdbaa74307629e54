// A main window that keeps its two lists, button and messages in memory and records every call.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RecordingTrayWindow.h"
#include "ScriptedHidDevice.h"
#include "app/CVantrelDlg.h"

namespace vantrel::test {

// Answers the main window's questions from plain members and keeps what it is told, so a test can
// drive the dialog without a screen. Window calls that go through Log land as text in windowCalls,
// which the tray window base holds, in the order they came. List rows and selections are stored by
// the setters and read back by the getters. Reader errors and notices may come from another
// thread, so they are stored under the mutex and announced through posted, on which the two Wait
// methods sleep.
class RecordingMainView : public RecordingTrayWindow<MainWindowView> {
  public:
    std::string LoadText(TextId id) override {
        // With emptyAboutText set, this one text comes back empty and the others still load, so a
        // test can reach the branch for a missing About text.
        if (id == TextId::AboutItem && emptyAboutText) return "";
        return Text(language, id);
    }
    bool HasSystemMenu() override { return systemMenu; }
    void AppendSystemMenuSeparator() override { Log("separator"); }
    void AppendSystemMenuItem(std::uint32_t id, const std::string& text) override {
        Log("item " + std::to_string(id) + " " + text);
    }
    void SetWindowIcons() override { Log("icons"); }
    IconHandle TrayIconImage() override { return 128; }
    std::vector<std::string> EnumerateSerialPorts() override {
        Log("enumerate");
        return discovered;
    }
    std::vector<HidScaleListing> EnumerateHidScales() override {
        // The list is copied under the lock because a test may plug a scale in or out while
        // another thread is looking for it.
        std::lock_guard lock(mutex);
        return hidScales;
    }
    std::unique_ptr<HidScaleDevice> MakeHidScaleDevice() override {
        // Each device works on the one hid record held here, so its events can still be read after
        // the dialog has closed the device.
        return std::make_unique<ScriptedHidDevice>(hid);
    }
    void SetPortListRows(const std::vector<std::string>& r) override {
        Log("rows " + std::to_string(r.size()));
        rows = r;
    }
    void ReplacePortListRows(const std::vector<std::string>& r) override {
        Log("replace rows " + std::to_string(r.size()));
        rows = r;
    }
    void SelectPortListEntry(std::int32_t index) override {
        // An index outside the rows clears the selection: with three rows, 2 is kept while 3 and
        // -5 both become -1. The rows must therefore be set before an entry is selected.
        portSelection = index >= 0 && index < static_cast<std::int32_t>(rows.size()) ? index : -1;
    }
    std::int32_t PortListSelection() override { return portSelection; }
    void SelectBaudListEntry(std::int32_t index) override {
        baudSelection =
            index >= 0 && index < static_cast<std::int32_t>(kBaudEntryCount) ? index : -1;
    }
    std::int32_t BaudListSelection() override { return baudSelection; }
    std::string BaudListText() override {
        // The negative case is handled before the cast, since -1 as a size_t would be a huge
        // index.
        return baudSelection < 0
                   ? ""
                   : Text(language, BaudRateText(static_cast<std::size_t>(baudSelection)));
    }
    void EnablePortList(bool enable) override { portListEnabled = enable; }
    void EnableBaudList(bool enable) override { baudListEnabled = enable; }
    void SetButtonCaption(const std::string& caption) override {
        Log("caption " + caption);
        buttonCaption = caption;
    }
    void ShowMessage(const std::string& text, MessageIcon icon) override {
        // The icon is kept as a prefix, so one string comparison checks both the text and whether
        // it was a stop message.
        messages.push_back((icon == MessageIcon::Stop ? "stop: " : "") + text);
    }
    void ShowAbout() override { Log("about"); }
    void PostClose() override { Log("post close"); }
    void StartNewInstance() override { Log("new instance"); }
    void EndDialog(std::int32_t result) override { Log("end " + std::to_string(result)); }

    void PostReaderError(std::string message) override {
        std::lock_guard lock(mutex);
        readerErrors.push_back(message);
        // Pushed under the same lock as the message, so entry i of both vectors belongs to the
        // same post.
        readerErrorThreads.push_back(std::this_thread::get_id());
        posted.notify_all();
    }
    void PostNotice(std::string message) override {
        std::lock_guard lock(mutex);
        notices.push_back(message);
        posted.notify_all();
    }
    // Waits (bounded) until `count` notices have come.
    bool WaitForNotices(std::size_t count) {
        std::unique_lock lock(mutex);
        // The condition is tested before sleeping, so notices that came earlier count too. `count`
        // is the total since construction, not the number still to come; false means five seconds
        // passed without reaching it.
        return posted.wait_for(lock, std::chrono::seconds(5),
                               [&] { return notices.size() >= count; });
    }
    // Waits (bounded) until the reader has posted an error; the UI loop's part.
    bool WaitForReaderError() {
        std::unique_lock lock(mutex);
        return posted.wait_for(lock, std::chrono::seconds(5),
                               [this] { return !readerErrors.empty(); });
    }

    void Log(const std::string& call) { windowCalls.push_back(call); }

    UiLanguage language = UiLanguage::English;
    bool systemMenu = true;
    bool emptyAboutText = false;
    std::vector<std::string> discovered;
    std::vector<std::string> rows;
    std::int32_t portSelection = -1;
    std::int32_t baudSelection = -1;
    bool portListEnabled = true;
    bool baudListEnabled = true;
    std::string buttonCaption = "Open";
    std::vector<std::string> messages;

    // Guards the reader errors, their thread ids, the notices and hidScales. Take it before
    // touching these while another thread may be running; the window state above is kept without
    // it.
    std::mutex mutex;
    std::condition_variable posted;
    std::vector<std::string> readerErrors;
    std::vector<std::thread::id> readerErrorThreads;
    std::vector<std::string> notices;
    std::vector<HidScaleListing> hidScales;
    ScriptedHidRecord hid;
};

}  // namespace vantrel::test
