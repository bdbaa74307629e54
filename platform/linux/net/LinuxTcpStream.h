// A TCP connection on Linux: a non-blocking socket and an eventfd that wakes every wait on it.
#pragma once

#include "net/ByteStream.h"

namespace vantrel {

class LinuxTcpStream : public ByteStream {
  public:
    LinuxTcpStream();
    ~LinuxTcpStream() override;
    LinuxTcpStream(const LinuxTcpStream&) = delete;
    LinuxTcpStream& operator=(const LinuxTcpStream&) = delete;

    // Tries each address the name resolves to, up to 10 s for each.
    bool Connect(const std::string& host, std::uint16_t port, std::string& failure) override;
    StreamRead Read(std::uint8_t* buffer, std::uint32_t capacity, int timeoutMs) override;
    bool Send(const std::uint8_t* bytes, std::uint32_t count) override;
    void Wake() override;

  private:
    enum class Wait { Ready, Woken, TimedOut, Failed };
    Wait WaitFor(short events, int timeoutMs);
    int ConnectTo(const void* address, unsigned length, int& error);

    int fd_ = -1;
    int wakeFd_ = -1;
};

}  // namespace vantrel
