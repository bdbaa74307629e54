// A reader left stuck in the key sink by a close, and the next reader of the reopened port:
// built with ThreadSanitizer, so two readers inside the translator at once fail the run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "PtyPort.h"
#include "RecordingKeys.h"
#include "keys/KeystrokeOwner.h"
#include "keys/TypeReceivedData.h"
#include "serial/CComPort.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPort = 9;

// A key sink whose first key event hangs for a while, as a hung input method or X server would.
class StuckOnceKeys : public RecordingKeys {
  public:
    void SendKey(const KeyEvent& e) override {
        if (stuck_.exchange(false)) std::this_thread::sleep_for(3000ms);
        std::lock_guard lock(mutex);
        RecordingKeys::SendKey(e);
    }
    std::string TypedNow() {
        std::lock_guard lock(mutex);
        return Typed();
    }

    std::mutex mutex;

  private:
    std::atomic<bool> stuck_{true};
};

TEST(ReaderHandoverTest, TheNextReaderTypesEveryKeyInOrderWhileTheStuckOneWakes) {
    PtyPort pty(kPort);
    StuckOnceKeys keys;
    InstallKeySink(keys);
    KeystrokeOwner owner;
    owner.portOpen = 1;

    CComPort first;
    ASSERT_EQ(first.Open(kPort, 9600), 1) << first.openFailure;
    first.owner = &owner;
    first.onData = TypeReceivedData;
    pty.Write("12345\r");
    std::this_thread::sleep_for(400ms);  // the first key hangs in the sink
    first.Close();                       // about 2 s: the reader is left behind, still stuck

    CComPort second;
    ASSERT_EQ(second.Open(kPort, 9600), 1) << second.openFailure;
    second.owner = &owner;
    second.onData = TypeReceivedData;
    // Lines keep coming while the stuck reader wakes (about 1 s from now) and goes on.
    const std::string lines = "ST,+0012.50 kg\rST,+0013.75 kg\rST,-0001.00 kg\r";
    for (std::size_t at = 0; at < lines.size(); at += 15) {
        pty.Write(lines.substr(at, 15));
        std::this_thread::sleep_for(300ms);
    }
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (keys.TypedNow().size() < 1 + lines.size() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    second.Close();
    EXPECT_TRUE(UninstallKeySink(1000ms));

    // Of the stuck reader only its key in progress; then all of the new reader's, in order.
    std::string expected = "1" + lines;
    for (char& c : expected) c = c == '\r' ? '\n' : c;
    EXPECT_EQ(keys.TypedNow(), expected);
}

}  // namespace
}  // namespace vantrel::test
