// Win32TcpStream: WSAEventSelect for reads and the connect, a short WSAPoll for the rare send
// that would block (the reader owns the event, so a sender must not reset it).
#include "Win32TcpStream.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>
#include <windows.h>
// clang-format on

#include <mutex>
#include <string>

#include "SystemErrorText.h"

namespace vantrel {
namespace {

// Carries a TCP connection on a non-blocking socket, so that a wait on it can be ended from
// another thread. Connect walks the resolved addresses through ConnectTo, which leaves the open
// socket in socket_ for Read and Send. Connecting and reading sleep in WaitForSocket on the
// socket's event and the wake event together, while Send polls in short slices and looks at woken_
// between them. Wake is final: nothing clears the flag or the event, so a new connection needs a
// new object.
constexpr DWORD kConnectTimeoutMs = 10000;
constexpr INT kSendPollMs = 100;
// Probes after 10 s of silence, 3 s apart; Windows sends ten before it gives up (about 40 s).
constexpr ULONG kKeepAliveIdleMs = 10000;
constexpr ULONG kKeepAliveIntervalMs = 3000;

// Each constructor calls this, but only the first call in the process starts Winsock; concurrent
// callers wait until it has finished.
void StartWinsock() {
    static std::once_flag once;
    std::call_once(once, [] {
        WSADATA data;
        (void)WSAStartup(MAKEWORD(2, 2), &data);
    });
}

SOCKET AsSocket(std::uintptr_t s) {
    return static_cast<SOCKET>(s);
}

void KeepAlive(SOCKET s) {
    const BOOL on = TRUE;
    (void)setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on);
    (void)setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    tcp_keepalive timing{1, kKeepAliveIdleMs, kKeepAliveIntervalMs};
    DWORD returned = 0;
    (void)WSAIoctl(s, SIO_KEEPALIVE_VALS, &timing, sizeof timing, nullptr, 0, &returned, nullptr,
                   nullptr);
}

}  // namespace

Win32TcpStream::Win32TcpStream()
    : socket_(INVALID_SOCKET),
      socketEvent_(WSACreateEvent()),
      wakeEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    StartWinsock();
}

Win32TcpStream::~Win32TcpStream() {
    if (AsSocket(socket_) != INVALID_SOCKET) closesocket(AsSocket(socket_));
    WSACloseEvent(socketEvent_);
    CloseHandle(wakeEvent_);
}

DWORD Win32TcpStream::WaitForSocket(DWORD timeoutMs) {
    const HANDLE events[2] = {socketEvent_, wakeEvent_};
    // The wake comes first: a wake and bytes at once end the wait as a wake.
    if (woken_) return WAIT_OBJECT_0 + 1;
    // When both events are set the lower index is returned, so a wake that comes after the check
    // above may be reported as the socket's event; Read looks at woken_ again on its next round.
    return WaitForMultipleObjects(2, events, FALSE, timeoutMs);
}

bool Win32TcpStream::ConnectTo(const void* address, int length, int& error) {
    const auto* sa = static_cast<const sockaddr*>(address);
    const SOCKET s = socket(sa->sa_family, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        error = WSAGetLastError();
        return false;
    }
    KeepAlive(s);
    socket_ = static_cast<std::uintptr_t>(s);
    // Makes the socket non-blocking; connect completes through FD_CONNECT.
    WSAEventSelect(s, socketEvent_, FD_CONNECT | FD_READ | FD_CLOSE);
    error = 0;
    if (connect(s, sa, length) != 0) {
        error = WSAGetLastError();
        // WSAEWOULDBLOCK is the normal answer of a non-blocking connect; any other error is final
        // for this address and skips the wait.
        if (error == WSAEWOULDBLOCK) {
            const DWORD w = WaitForSocket(kConnectTimeoutMs);
            WSANETWORKEVENTS happened{};
            if (w == WAIT_OBJECT_0 && WSAEnumNetworkEvents(s, socketEvent_, &happened) == 0 &&
                (happened.lNetworkEvents & FD_CONNECT) != 0) {
                error = happened.iErrorCode[FD_CONNECT_BIT];
            } else {
                // WSAEINTR stands for a wake and makes Connect stop trying addresses; other
                // outcomes without FD_CONNECT count as a timeout.
                error = w == WAIT_OBJECT_0 + 1 ? WSAEINTR : WSAETIMEDOUT;
            }
        }
    }
    if (error == 0) return true;
    closesocket(s);
    socket_ = INVALID_SOCKET;
    return false;
}

bool Win32TcpStream::Connect(const std::string& host, std::uint16_t port, std::string& failure) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int resolved = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0) {
        failure = SystemErrorText(static_cast<std::uint32_t>(resolved));
        return false;
    }
    int error = 0;
    bool connected = false;
    // The first address that connects wins; if none does, failure describes only the last error,
    // not those of earlier addresses.
    for (addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) {
        connected = ConnectTo(a->ai_addr, static_cast<int>(a->ai_addrlen), error);
        if (error == WSAEINTR) break;
    }
    freeaddrinfo(found);
    if (!connected) failure = SystemErrorText(static_cast<std::uint32_t>(error));
    return connected;
}

StreamRead Win32TcpStream::Read(std::uint8_t* buffer, std::uint32_t capacity, int timeoutMs) {
    const SOCKET s = AsSocket(socket_);
    // Reads before it waits, so bytes already received come back at once. The timeout starts anew
    // on each round.
    for (;;) {
        if (woken_) return {StreamRead::Woken, 0, 0};
        const int got = recv(s, reinterpret_cast<char*>(buffer), static_cast<int>(capacity), 0);
        if (got > 0) return {StreamRead::Data, static_cast<std::uint32_t>(got), 0};
        if (got == 0) return {StreamRead::Closed, 0, 0};
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK)
            return {StreamRead::Closed, 0, static_cast<std::uint32_t>(error)};
        const DWORD w = WaitForSocket(timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
        if (w == WAIT_OBJECT_0 + 1) return {StreamRead::Woken, 0, 0};
        if (w == WAIT_TIMEOUT) return {StreamRead::Silence, 0, 0};
        WSANETWORKEVENTS happened{};
        // Fetches what happened and also resets the event, which is manual reset: left set, it
        // would end the next wait at once and make this loop spin.
        WSAEnumNetworkEvents(s, socketEvent_, &happened);
        // Only a close with an error ends the read here. An orderly close goes round again, so
        // recv first hands out the remaining bytes and then returns 0.
        if ((happened.lNetworkEvents & FD_CLOSE) != 0 && happened.iErrorCode[FD_CLOSE_BIT] != 0) {
            return {StreamRead::Closed, 0,
                    static_cast<std::uint32_t>(happened.iErrorCode[FD_CLOSE_BIT])};
        }
    }
}

bool Win32TcpStream::Send(const std::uint8_t* bytes, std::uint32_t count) {
    const SOCKET s = AsSocket(socket_);
    std::uint32_t done = 0;
    while (done < count) {
        if (woken_ || s == INVALID_SOCKET) return false;
        // May take only part of the bytes: if 4 of 10 go out, done is 4 and the next call offers
        // the other 6.
        const int n =
            send(s, reinterpret_cast<const char*>(bytes + done), static_cast<int>(count - done), 0);
        if (n > 0) {
            done += static_cast<std::uint32_t>(n);
            continue;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK) return false;
        // The result does not matter, as send is tried again either way; the short limit lets the
        // loop notice a wake within about 100 ms.
        WSAPOLLFD wait{s, POLLWRNORM, 0};
        (void)WSAPoll(&wait, 1, kSendPollMs);
    }
    return true;
}

void Win32TcpStream::Wake() {
    // The flag is set before the event, so a thread that the event releases already finds woken_
    // true.
    woken_ = true;
    SetEvent(wakeEvent_);
}

}  // namespace vantrel
