// A plain Xlib window with the input focus that writes down the key events it receives.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct _XDisplay Display;

namespace vantrel::test {

class KeyCaptureWindow {
  public:
    using Clock = std::chrono::steady_clock;

    // What the window makes of a release followed at once by a press of the same keycode with
    // the same server time. Toolkits that read auto-repeat from that pattern (Xt, LibreOffice's
    // own X11 toolkit) take the press as a repeat of a key still held and drop it.
    enum class RepeatRule { TypeEveryPress, DropSameTimeRepress };

    // Opens its own connection to $DISPLAY, maps a window and gives it the input focus; with
    // `focusChild` the focus goes to a child window inside it instead. Without `readKeymapNow`
    // Xlib reads the keymap at the first key, as in a client that has looked up no key yet.
    explicit KeyCaptureWindow(bool focusChild = false, bool readKeymapNow = true,
                              RepeatRule rule = RepeatRule::TypeEveryPress);
    ~KeyCaptureWindow();
    KeyCaptureWindow(const KeyCaptureWindow&) = delete;
    KeyCaptureWindow& operator=(const KeyCaptureWindow&) = delete;

    // The top-level window.
    unsigned long window() const { return window_; }

    // What the key presses typed (XLookupString); keys without text as "<Left>", "<Shift_L>"...
    std::string Text();
    // Waits until the typed text holds at least `length` bytes or `timeout` has passed.
    std::string WaitForText(std::size_t length, std::chrono::milliseconds timeout);
    // Number of key events (presses and releases) so far, and when the last one arrived.
    std::size_t EventCount();
    Clock::time_point LastEventTime();
    // Waits until no key event has come for `quiet`, at most `timeout`; returns the count.
    std::size_t WaitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);
    // The X server's time (ms) of each press that typed text, in order: when the server made
    // the event, untouched by how late this window's thread got to read it.
    std::vector<unsigned long> TextServerTimes();
    // The keycode of each press that typed text, in the same order.
    std::vector<unsigned> TextKeycodes();
    // Presses dropped as auto-repeat under RepeatRule::DropSameTimeRepress.
    std::size_t DroppedRepresses();

  private:
    void EventLoop();
    // Applies the repeat rule to one event off the connection; true when it is dropped.
    bool DropsAsRepeat(int type, unsigned keycode, unsigned long time);

    Display* display_ = nullptr;
    unsigned long window_ = 0;
    int wakeFd_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string text_;
    std::size_t events_ = 0;
    Clock::time_point lastEvent_{};
    std::vector<unsigned long> textServerTimes_;
    std::vector<unsigned> textKeycodes_;
    RepeatRule rule_;
    // The event before, when it was a key release: its keycode and server time.
    unsigned releasedKeycode_ = 0;
    unsigned long releasedTime_ = 0;
    std::size_t droppedRepresses_ = 0;
    std::thread thread_;
};

}  // namespace vantrel::test
