// Asking the scale through the receiving port: the writer thread, its timer and its failures.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>

#include "FakeSerialDevice.h"
#include "serial/CComPort.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// Runs a real CComPort on a fake serial platform and checks what its writer sends and reports. The
// port works in the background, so the tests wait on the condition variable in the shared
// FakeLines, whose mutex also guards the recorded writes and errors. Each test sets the request,
// opens COM3, triggers a write by AskNow or by the timer, and closes the port before the final
// counts.
class CComPortRequestTest : public ::testing::Test {
  protected:
    CComPortRequestTest() : lines(std::make_shared<FakeLines>()), serial(lines), port(serial) {
        lines->present = {3};
        port.owner = this;
        port.onError = &Failed;
    }

    static void Failed(void* owner, const CSerialException& error) {
        auto* self = static_cast<CComPortRequestTest*>(owner);
        // The same mutex as the tests' waits on `errors`; the notify below wakes them to look
        // again.
        std::lock_guard lock(self->lines->mutex);
        self->errors.push_back(error.context);
        self->lines->changed.notify_all();
    }

    // Waits (without a time assertion: the bound only ends a broken run) until `n` writes are in.
    std::vector<std::string> WaitForWrites(std::size_t n) {
        std::unique_lock lock(lines->mutex);
        // At the time limit the writes so far are returned, so the caller's comparison fails
        // instead of hanging.
        lines->changed.wait_for(lock, 10s, [&] { return lines->written.size() >= n; });
        return lines->written;
    }

    // Declared before serial and port, which are built from it; port is destroyed first, while
    // errors and lines still exist for Failed.
    std::shared_ptr<FakeLines> lines;
    std::vector<std::string> errors;
    FakeSerialPlatform serial;
    CComPort port;
};

TEST_F(CComPortRequestTest, AskNowWritesTheRequestOnce) {
    // Interval 0 means no timer, so the one write can only come from AskNow.
    port.SetRequest("SI\r\n", 0);
    ASSERT_EQ(port.Open(3, 9600), 1);
    port.AskNow();
    EXPECT_EQ(WaitForWrites(1), (std::vector<std::string>{"SI\r\n"}));
    port.Close();
    // Counted again after Close, to catch a second write that came after the wait ended.
    std::lock_guard lock(lines->mutex);
    EXPECT_EQ(lines->written.size(), 1u);
}

TEST_F(CComPortRequestTest, TheTimerAsksAtOnceAndThenAgain) {
    port.SetRequest("Q\r\n", 100);
    ASSERT_EQ(port.Open(3, 9600), 1);
    const auto written = WaitForWrites(3);
    port.Close();
    ASSERT_GE(written.size(), 3u);
    for (const auto& w : written) EXPECT_EQ(w, "Q\r\n");
}

TEST_F(CComPortRequestTest, ANewRequestTakesEffectOnTheOpenPort) {
    // Without a timer nothing sends "Q" before the request is replaced.
    port.SetRequest("Q\r\n", 0);
    ASSERT_EQ(port.Open(3, 9600), 1);
    port.SetRequest("IP\r\n", 0);
    port.AskNow();
    EXPECT_EQ(WaitForWrites(1), (std::vector<std::string>{"IP\r\n"}));
}

TEST_F(CComPortRequestTest, NothingIsWrittenWithoutARequestOrWhileClosed) {
    port.AskNow();  // closed
    ASSERT_EQ(port.Open(3, 9600), 1);
    port.AskNow();  // no request
    port.SetRequest("Q\r\n", 0);
    port.Close();
    port.AskNow();
    std::lock_guard lock(lines->mutex);
    EXPECT_TRUE(lines->written.empty());
}

// The first failure, here the writer's, uses up the report of this opening; the reader's failure
// adds none.
TEST_F(CComPortRequestTest, AFailedWriteIsReportedOnceLikeAReadError) {
    lines->failWrites = true;
    port.SetRequest("Q\r\n", 100);
    ASSERT_EQ(port.Open(3, 9600), 1);
    {
        std::unique_lock lock(lines->mutex);
        ASSERT_TRUE(lines->changed.wait_for(lock, 10s, [&] { return !errors.empty(); }));
        // The reader fails too; still one report for this opening.
        lines->failLine = true;
        lines->changed.notify_all();
    }
    port.Close();
    EXPECT_EQ(errors, (std::vector<std::string>{"Writing COM3"}));
    // A new opening may report again.
    lines->failWrites = true;
    ASSERT_EQ(port.Open(3, 9600), 1);
    {
        std::unique_lock lock(lines->mutex);
        // The count goes from 1 to 2 only if opening again allows a new report.
        ASSERT_TRUE(lines->changed.wait_for(lock, 10s, [&] { return errors.size() == 2; }));
    }
    port.Close();
}

// The rule is set once while closed, where Open has to carry it over, and once while open, where
// it must apply at once.
TEST_F(CComPortRequestTest, TheLineEndRuleReachesTheDevice) {
    port.SetChunkAtLineEnd(true);
    ASSERT_EQ(port.Open(3, 9600), 1);
    EXPECT_TRUE(lines->chunkAtLineEnd);
    port.SetChunkAtLineEnd(false);
    EXPECT_FALSE(lines->chunkAtLineEnd);
    port.Close();
}

}  // namespace
}  // namespace vantrel::test
