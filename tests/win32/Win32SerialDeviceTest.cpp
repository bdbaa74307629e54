// The serial device under Wine on a line that sends back every byte (wine_serial_echo.py): the
// chunks its reads make of what it wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Win32Api.h"
#include "Win32SerialDevice.h"

namespace vantrel::win32 {
namespace {

// A read that waits for bytes that never come is ended by Wake after this long.
constexpr DWORD kGiveUpMs = 10000;

// The port the script linked to its echoing pseudo-terminal; 0 when run without it.
int EchoPort() {
    const char* number = std::getenv("VANTREL_ECHO_PORT");
    return number == nullptr ? 0 : std::atoi(number);
}

struct ChunkCase {
    const char* name;
    bool atLineEnd;
    std::string sent;
    std::vector<std::string> chunks;
};

void PrintTo(const ChunkCase& c, std::ostream* out) {
    *out << c.name;
}

// Wakes the device's reads once the time is up, so a missing echo fails instead of hanging.
class GiveUp {
  public:
    explicit GiveUp(SerialDevice& device)
        : done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), waiter_([this, &device] {
              if (WaitForSingleObject(done_, kGiveUpMs) == WAIT_TIMEOUT) device.Wake();
          }) {}
    ~GiveUp() {
        SetEvent(done_);
        waiter_.join();
        CloseHandle(done_);
    }
    GiveUp(const GiveUp&) = delete;
    GiveUp& operator=(const GiveUp&) = delete;

  private:
    HANDLE done_;
    std::thread waiter_;
};

class EchoedChunksTest : public testing::TestWithParam<ChunkCase> {};

TEST_P(EchoedChunksTest, ReadsCutThemAsTheRuleSays) {
    const ChunkCase& c = GetParam();
    ASSERT_NE(EchoPort(), 0) << "run by wine_serial_echo.py, which names the port";
    Win32SerialDevice device;
    ASSERT_TRUE(device.Open(EchoPort())) << device.OpenFailure();
    device.Configure(9600, LineSettings{});
    device.PrepareReceive();
    device.SetChunkAtLineEnd(c.atLineEnd);
    GiveUp giveUp(device);
    const WriteResult written = device.Write(reinterpret_cast<const std::uint8_t*>(c.sent.data()),
                                             static_cast<std::uint32_t>(c.sent.size()));
    ASSERT_EQ(written.kind, WriteResult::Written) << "error " << written.errorCode;
    std::vector<std::string> chunks;
    std::size_t received = 0;
    while (received < c.sent.size()) {
        std::uint8_t buffer[256];
        const ReadResult r = device.ReadChunk(buffer, sizeof buffer);
        ASSERT_EQ(r.kind, ReadResult::Data)
            << "error " << r.errorCode << " after " << testing::PrintToString(chunks);
        chunks.emplace_back(reinterpret_cast<const char*>(buffer), r.count);
        received += r.count;
    }
    EXPECT_EQ(chunks, c.chunks);
    device.Close();
}

// The reads after a line end, and noise without one, end 100 ms after their last byte: the
// driver's total time-out passing is the end of a chunk, not a failure of the port.
INSTANTIATE_TEST_SUITE_P(
    Echo, EchoedChunksTest,
    testing::Values(ChunkCase{"LineThenRest", true, "ab\r\ncd", {"ab\r\n", "cd"}},
                    ChunkCase{"NoiseWithoutLineEnd", true, "\xA5Z3\xF0\x80", {"\xA5Z3\xF0\x80"}},
                    ChunkCase{"WithoutTheRule", false, "ab\r\ncd", {"ab\r\ncd"}}),
    [](const testing::TestParamInfo<ChunkCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::win32
