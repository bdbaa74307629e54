// The Linux TCP stream on loopback: connect, both directions, silence, the peer's close, a
// refused port, Wake, and keep-alive on the socket.
#include <gtest/gtest.h>
#include <netinet/tcp.h>

#include <thread>

#include "LinuxTcpStream.h"
#include "LoopbackListener.h"
#include "TcpKeepAlive.h"

namespace vantrel::test {
namespace {

std::string Read(LinuxTcpStream& stream, int timeoutMs, StreamRead::Kind& kind) {
    std::uint8_t buffer[64];
    const StreamRead r = stream.Read(buffer, sizeof buffer, timeoutMs);
    kind = r.kind;
    return std::string(reinterpret_cast<char*>(buffer), r.kind == StreamRead::Data ? r.count : 0);
}

TEST(LinuxTcpStream, CarriesBytesBothWaysAndSeesSilenceAndThePeersClose) {
    LoopbackListener listener;
    LinuxTcpStream stream;
    std::string failure;
    ASSERT_TRUE(stream.Connect("127.0.0.1", listener.port(), failure)) << failure;
    const int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    const std::string request = "Q\r\n";
    ASSERT_TRUE(stream.Send(reinterpret_cast<const std::uint8_t*>(request.data()), 3));
    EXPECT_EQ(ReadSome(peer, 3), request);
    StreamRead::Kind kind{};
    EXPECT_EQ(Read(stream, 50, kind), "");
    EXPECT_EQ(kind, StreamRead::Silence);
    ASSERT_EQ(::write(peer, "ST,+1.00 kg\r\n", 13), 13);
    EXPECT_EQ(Read(stream, -1, kind), "ST,+1.00 kg\r\n");
    EXPECT_EQ(kind, StreamRead::Data);
    ::close(peer);
    Read(stream, -1, kind);
    EXPECT_EQ(kind, StreamRead::Closed);
}

TEST(LinuxTcpStream, APortNobodyListensOnIsRefusedWithTheSystemsText) {
    LoopbackListener listener;
    const std::uint16_t port = listener.port();
    listener.Close();
    LinuxTcpStream stream;
    std::string failure;
    EXPECT_FALSE(stream.Connect("127.0.0.1", port, failure));
    EXPECT_EQ(failure, "Connection refused");
}

TEST(LinuxTcpStream, WakeEndsAReadInProgressAndEveryLaterOne) {
    LoopbackListener listener;
    LinuxTcpStream stream;
    std::string failure;
    ASSERT_TRUE(stream.Connect("127.0.0.1", listener.port(), failure)) << failure;
    StreamRead::Kind kind{};
    std::thread reader([&] { Read(stream, -1, kind); });
    stream.Wake();
    reader.join();
    EXPECT_EQ(kind, StreamRead::Woken);
    Read(stream, -1, kind);
    EXPECT_EQ(kind, StreamRead::Woken);
    const std::uint8_t byte = 'Q';
    EXPECT_FALSE(stream.Send(&byte, 1));
}

int IntOption(int fd, int level, int name) {
    int value = -1;
    socklen_t size = sizeof value;
    ::getsockopt(fd, level, name, &value, &size);
    return value;
}

TEST(TcpKeepAlive, TurnsKeepAliveOnWithItsTiming) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(ApplyKeepAlive(fd));
    EXPECT_EQ(IntOption(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(IntOption(fd, IPPROTO_TCP, TCP_KEEPIDLE), kKeepAliveIdleSeconds);
    EXPECT_EQ(IntOption(fd, IPPROTO_TCP, TCP_KEEPINTVL), kKeepAliveIntervalSeconds);
    EXPECT_EQ(IntOption(fd, IPPROTO_TCP, TCP_KEEPCNT), kKeepAliveProbes);
    EXPECT_GT(IntOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT), 0);
    ::close(fd);
}

}  // namespace
}  // namespace vantrel::test
