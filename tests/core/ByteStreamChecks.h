// What every platform's TCP stream must do, checked by each platform's tests against a real
// loopback peer of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "net/ByteStream.h"

namespace vantrel::test {

// The far end of the connection, as the platform's sockets reach it.
class StreamPeer {
  public:
    virtual ~StreamPeer() = default;
    virtual void Send(const std::string& bytes) = 0;
    // The next `count` bytes; fewer when the connection ends first.
    virtual std::string Receive(std::size_t count) = 0;
    virtual void Close() = 0;
};

inline std::string ReadText(ByteStream& stream, int timeoutMs, StreamRead::Kind& kind) {
    std::uint8_t buffer[64];
    const StreamRead r = stream.Read(buffer, sizeof buffer, timeoutMs);
    kind = r.kind;
    return std::string(reinterpret_cast<char*>(buffer), r.kind == StreamRead::Data ? r.count : 0);
}

// A request out, silence, a printout in, then the peer's close.
inline void CheckBothWaysSilenceAndClose(ByteStream& stream, StreamPeer& peer) {
    const std::string request = "Q\r\n";
    ASSERT_TRUE(stream.Send(reinterpret_cast<const std::uint8_t*>(request.data()), 3));
    EXPECT_EQ(peer.Receive(3), request);
    StreamRead::Kind kind{};
    EXPECT_EQ(ReadText(stream, 50, kind), "");
    EXPECT_EQ(kind, StreamRead::Silence);
    const std::string printout = "ST,+1.00 kg\r\n";
    peer.Send(printout);
    std::string text;
    while (text.size() < printout.size()) {
        text += ReadText(stream, -1, kind);
        ASSERT_EQ(kind, StreamRead::Data);
    }
    EXPECT_EQ(text, printout);
    peer.Close();
    ReadText(stream, -1, kind);
    EXPECT_EQ(kind, StreamRead::Closed);
}

// A wake ends the read in progress and every later read and send.
inline void CheckWakeEndsEveryWait(ByteStream& stream) {
    StreamRead::Kind kind{};
    std::thread reader([&] { ReadText(stream, -1, kind); });
    stream.Wake();
    reader.join();
    EXPECT_EQ(kind, StreamRead::Woken);
    ReadText(stream, -1, kind);
    EXPECT_EQ(kind, StreamRead::Woken);
    const std::uint8_t byte = 'Q';
    EXPECT_FALSE(stream.Send(&byte, 1));
}

}  // namespace vantrel::test
