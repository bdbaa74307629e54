// A TCP connection with Winsock: a socket signalling an event, and a second event that wakes
// every wait on it.
#pragma once

#include <atomic>
#include <cstdint>

#include "net/ByteStream.h"

namespace vantrel {

class Win32TcpStream : public ByteStream {
  public:
    Win32TcpStream();
    ~Win32TcpStream() override;
    Win32TcpStream(const Win32TcpStream&) = delete;
    Win32TcpStream& operator=(const Win32TcpStream&) = delete;

    // Tries each address the name resolves to, up to 10 s for each.
    bool Connect(const std::string& host, std::uint16_t port, std::string& failure) override;
    StreamRead Read(std::uint8_t* buffer, std::uint32_t capacity, int timeoutMs) override;
    bool Send(const std::uint8_t* bytes, std::uint32_t count) override;
    void Wake() override;

  private:
    bool ConnectTo(const void* address, int length, int& error);
    // WAIT_OBJECT_0 for the socket's event, WAIT_OBJECT_0 + 1 for a wake, or WAIT_TIMEOUT.
    unsigned long WaitForSocket(unsigned long timeoutMs);

    std::uintptr_t socket_;  // a SOCKET; INVALID_SOCKET while not connected
    void* socketEvent_;      // the socket's network events
    void* wakeEvent_;        // manual reset: once set, every wait ends
    std::atomic<bool> woken_{false};
};

}  // namespace vantrel
