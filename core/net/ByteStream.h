// One TCP connection as the network device uses it; each platform gives its own.
#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

struct StreamRead {
    enum Kind { Data, Silence, Woken, Closed };
    Kind kind = Woken;
    std::uint32_t count = 0;      // bytes read, for Data (at least 1)
    std::uint32_t errorCode = 0;  // the OS error code for Closed; 0 when the peer closed it
};

// One object per connection attempt. Read and Send may run on two threads at once.
class ByteStream {
  public:
    virtual ~ByteStream() = default;

    // Connects with TCP keep-alive on, so that a peer gone without a word is noticed while the
    // scale is silent. False, with the OS's text in `failure`, when it cannot.
    virtual bool Connect(const std::string& host, std::uint16_t port, std::string& failure) = 0;
    // Waits up to `timeoutMs` (negative: without limit) for bytes; Silence when none came.
    virtual StreamRead Read(std::uint8_t* buffer, std::uint32_t capacity, int timeoutMs) = 0;
    // Sends every byte; false when the connection is gone or Wake was called.
    virtual bool Send(const std::uint8_t* bytes, std::uint32_t count) = 0;
    // Ends a Connect, Read or Send in progress, and every later one. Callable from any thread.
    virtual void Wake() = 0;
};

}  // namespace vantrel
