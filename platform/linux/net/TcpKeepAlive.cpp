// ApplyKeepAlive: SO_KEEPALIVE and Linux's per-socket timing, plus a bound on unacknowledged
// writes, which keep-alive alone does not cover.
#include "TcpKeepAlive.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace vantrel {
namespace {

bool SetInt(int fd, int level, int name, int value) {
    return ::setsockopt(fd, level, name, &value, sizeof value) == 0;
}

}  // namespace

bool ApplyKeepAlive(int fd) {
    constexpr int kUnacknowledgedMs =
        (kKeepAliveIdleSeconds + kKeepAliveIntervalSeconds * kKeepAliveProbes) * 1000;
    return SetInt(fd, SOL_SOCKET, SO_KEEPALIVE, 1) &&
           SetInt(fd, IPPROTO_TCP, TCP_KEEPIDLE, kKeepAliveIdleSeconds) &&
           SetInt(fd, IPPROTO_TCP, TCP_KEEPINTVL, kKeepAliveIntervalSeconds) &&
           SetInt(fd, IPPROTO_TCP, TCP_KEEPCNT, kKeepAliveProbes) &&
           SetInt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, kUnacknowledgedMs);
}

}  // namespace vantrel
