// The Linux TCP stream on loopback: connect, both directions, silence, the peer's close, a
// refused port, Wake, and keep-alive on the socket.
#include <gtest/gtest.h>
#include <netinet/tcp.h>

#include "ByteStreamChecks.h"
#include "LinuxTcpStream.h"
#include "LoopbackListener.h"
#include "TcpKeepAlive.h"

namespace vantrel::test {
namespace {

// The accepted end, with plain descriptor calls.
class DescriptorPeer : public StreamPeer {
  public:
    // Takes ownership of the descriptor, which the destructor closes unless Close has already done
    // so.
    explicit DescriptorPeer(int fd) : fd_(fd) {}
    ~DescriptorPeer() override { Close(); }
    void Send(const std::string& bytes) override {
        // A short write fails the test too, as the bytes are not sent in a loop; the ASSERT
        // returns only from Send, not from the calling test.
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::string Receive(std::size_t count) override { return ReadSome(fd_, count); }
    void Close() override {
        if (fd_ >= 0) ::close(fd_);
        // -1 marks the end as closed, so a second Close, or the destructor after one, cannot close
        // a number the system has since reused.
        fd_ = -1;
    }

  private:
    int fd_;
};

TEST(LinuxTcpStream, CarriesBytesBothWaysAndSeesSilenceAndThePeersClose) {
    LoopbackListener listener;
    LinuxTcpStream stream;
    std::string failure;
    // The kernel completes the handshake for a listening socket, so one thread can connect first
    // and accept afterwards.
    ASSERT_TRUE(stream.Connect("127.0.0.1", listener.port(), failure)) << failure;
    const int fd = listener.Accept();
    ASSERT_GE(fd, 0);
    DescriptorPeer peer(fd);
    CheckBothWaysSilenceAndClose(stream, peer);
}

TEST(LinuxTcpStream, APortNobodyListensOnIsRefusedWithTheSystemsText) {
    // Opened only to obtain a port number; once it is closed, connecting there is refused.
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
    // The connection is never accepted and nothing is sent on it, so no data or peer's close can
    // end the read in place of Wake.
    ASSERT_TRUE(stream.Connect("127.0.0.1", listener.port(), failure)) << failure;
    CheckWakeEndsEveryWait(stream);
}

int IntOption(int fd, int level, int name) {
    // Stays -1 if getsockopt fails, which then fails the caller's expectation.
    int value = -1;
    socklen_t size = sizeof value;
    ::getsockopt(fd, level, name, &value, &size);
    return value;
}

TEST(TcpKeepAlive, TurnsKeepAliveOnWithItsTiming) {
    // The options can be set and read back on a socket that was never connected.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(ApplyKeepAlive(fd));
    EXPECT_EQ(IntOption(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(IntOption(fd, IPPROTO_TCP, TCP_KEEPIDLE), kKeepAliveIdleSeconds);
    EXPECT_EQ(IntOption(fd, IPPROTO_TCP, TCP_KEEPINTVL), kKeepAliveIntervalSeconds);
    EXPECT_EQ(IntOption(fd, IPPROTO_TCP, TCP_KEEPCNT), kKeepAliveProbes);
    // The system's default is 0, so a positive value shows that the timeout was set.
    EXPECT_GT(IntOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT), 0);
    ::close(fd);
}

}  // namespace
}  // namespace vantrel::test
