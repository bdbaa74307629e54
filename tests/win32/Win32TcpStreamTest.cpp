// The Winsock stream on loopback under Wine: both directions, silence, the peer's close, a
// refused port, and Wake.
#include <gtest/gtest.h>

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
// clang-format on

#include <string>

#include "ByteStreamChecks.h"
#include "Win32TcpStream.h"

namespace vantrel {
namespace {

// A listening socket on 127.0.0.1 and a free port.
class Listener {
  public:
    Listener() {
        // Winsock has to be started before the first socket call.
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        // The port stays 0, which lets bind choose a free one; getsockname then reads back which
        // it was.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The system completes connections into this backlog, so a test can connect and only
        // afterwards accept, all on one thread.
        listen(socket_, 4);
        int size = sizeof address;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { Close(); }
    SOCKET Accept() { return accept(socket_, nullptr, nullptr); }
    // May be called more than once: the handle is reset, so the destructor does not close it
    // again.
    void Close() {
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
        socket_ = INVALID_SOCKET;
    }
    std::uint16_t port() const { return port_; }

  private:
    SOCKET socket_ = INVALID_SOCKET;
    std::uint16_t port_ = 0;
};

// The accepted end, with plain Winsock calls.
class SocketPeer : public test::StreamPeer {
  public:
    // Takes over the socket and closes it at the latest in the destructor.
    explicit SocketPeer(SOCKET s) : socket_(s) {}
    ~SocketPeer() override { Close(); }
    void Send(const std::string& bytes) override {
        ASSERT_EQ(send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0),
                  static_cast<int>(bytes.size()));
    }
    std::string Receive(std::size_t count) override {
        std::string got(count, '\0');
        // Blocks until count bytes are there, the other end closes or an error occurs. If 3 of 5
        // bytes come before the close, the result is those 3; an error gives an empty string.
        const int n = recv(socket_, got.data(), static_cast<int>(count), MSG_WAITALL);
        got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return got;
    }
    void Close() override {
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
        socket_ = INVALID_SOCKET;
    }

  private:
    SOCKET socket_;
};

TEST(Win32TcpStream, CarriesBytesBothWaysAndSeesSilenceAndThePeersClose) {
    Listener listener;
    Win32TcpStream stream;
    std::string failure;
    ASSERT_TRUE(stream.Connect("127.0.0.1", listener.port(), failure)) << failure;
    const SOCKET accepted = listener.Accept();
    ASSERT_NE(accepted, INVALID_SOCKET);
    SocketPeer peer(accepted);
    test::CheckBothWaysSilenceAndClose(stream, peer);
}

TEST(Win32TcpStream, APortNobodyListensOnIsRefusedWithTheSystemsText) {
    Listener listener;
    // Taking the number of a listener and then closing it gives a port that was free to use and
    // now has nobody listening.
    const std::uint16_t port = listener.port();
    listener.Close();
    Win32TcpStream stream;
    std::string failure;
    EXPECT_FALSE(stream.Connect("127.0.0.1", port, failure));
    EXPECT_FALSE(failure.empty());
}

TEST(Win32TcpStream, WakeEndsAReadInProgressAndEveryLaterOne) {
    Listener listener;
    Win32TcpStream stream;
    std::string failure;
    ASSERT_TRUE(stream.Connect("127.0.0.1", listener.port(), failure)) << failure;
    // The connection is never accepted and nothing is sent on it, so no data arrives to end a read
    // before Wake does.
    test::CheckWakeEndsEveryWait(stream);
}

}  // namespace
}  // namespace vantrel
