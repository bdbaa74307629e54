// LinuxTcpStream: non-blocking connect, poll with the wake descriptor beside the socket, and
// MSG_NOSIGNAL so a peer gone mid-write is an error, not a SIGPIPE.
#include "LinuxTcpStream.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "SystemErrorText.h"
#include "TcpKeepAlive.h"

namespace vantrel {
namespace {
constexpr int kConnectTimeoutMs = 10000;
}  // namespace

LinuxTcpStream::LinuxTcpStream() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

LinuxTcpStream::~LinuxTcpStream() {
    if (fd_ >= 0) ::close(fd_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

LinuxTcpStream::Wait LinuxTcpStream::WaitFor(short events, int timeoutMs) {
    for (;;) {
        struct pollfd fds[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Wait::Failed;
        if (fds[1].revents != 0) return Wait::Woken;
        return ready == 0 ? Wait::TimedOut : Wait::Ready;
    }
}

// The socket, connected; -1 with `error` set when this address does not answer.
int LinuxTcpStream::ConnectTo(const void* address, unsigned length, int& error) {
    const auto* sa = static_cast<const sockaddr*>(address);
    fd_ = ::socket(sa->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error = errno;
        return -1;
    }
    const int one = 1;
    (void)::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (!ApplyKeepAlive(fd_)) error = errno;
    if (error == 0 && ::connect(fd_, sa, length) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            const Wait w = WaitFor(POLLOUT, kConnectTimeoutMs);
            socklen_t size = sizeof error;
            if (w == Wait::Ready) {
                (void)::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
            } else {
                error = w == Wait::Woken ? EINTR : w == Wait::TimedOut ? ETIMEDOUT : errno;
            }
        }
    }
    if (error == 0) return fd_;
    ::close(fd_);
    fd_ = -1;
    return -1;
}

bool LinuxTcpStream::Connect(const std::string& host, std::uint16_t port, std::string& failure) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int resolved = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0) {
        failure = resolved == EAI_SYSTEM ? SystemErrorText(errno) : ::gai_strerror(resolved);
        return false;
    }
    int error = 0;
    for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        error = 0;
        if (ConnectTo(a->ai_addr, a->ai_addrlen, error) >= 0 || error == EINTR) break;
    }
    ::freeaddrinfo(found);
    if (fd_ >= 0) return true;
    failure = SystemErrorText(static_cast<std::uint32_t>(error));
    return false;
}

StreamRead LinuxTcpStream::Read(std::uint8_t* buffer, std::uint32_t capacity, int timeoutMs) {
    for (;;) {
        switch (WaitFor(POLLIN, timeoutMs)) {
            case Wait::Woken:
                return {StreamRead::Woken, 0, 0};
            case Wait::TimedOut:
                return {StreamRead::Silence, 0, 0};
            case Wait::Failed:
                return {StreamRead::Closed, 0, static_cast<std::uint32_t>(errno)};
            case Wait::Ready:
                break;
        }
        const ssize_t got = ::recv(fd_, buffer, capacity, 0);
        if (got > 0) return {StreamRead::Data, static_cast<std::uint32_t>(got), 0};
        if (got == 0) return {StreamRead::Closed, 0, 0};
        if (errno != EAGAIN && errno != EINTR) {
            return {StreamRead::Closed, 0, static_cast<std::uint32_t>(errno)};
        }
    }
}

bool LinuxTcpStream::Send(const std::uint8_t* bytes, std::uint32_t count) {
    std::uint32_t done = 0;
    while (done < count) {
        if (WaitFor(POLLOUT, -1) != Wait::Ready) return false;
        const ssize_t n = ::send(fd_, bytes + done, count - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::uint32_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
    }
    return true;
}

void LinuxTcpStream::Wake() {
    const std::uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
}

}  // namespace vantrel
