// Debian's ser2net run for a test: one device served on a free loopback port, raw or with
// Telnet COM port control, stopped and started again at will.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ChildProcess.h"

namespace vantrel::test {

class Ser2netRun {
  public:
    Ser2netRun(const std::string& device, bool rfc2217);
    ~Ser2netRun();
    Ser2netRun(const Ser2netRun&) = delete;
    Ser2netRun& operator=(const Ser2netRun&) = delete;

    // Starts it and waits (up to ten seconds) until it listens; false when it does not.
    bool Start();
    // Ends it (SIGTERM) and waits until it has gone, its connections with it.
    void Stop();
    std::uint16_t port() const { return port_; }
    // "tcp://127.0.0.1:PORT" or "rfc2217://127.0.0.1:PORT".
    std::string Uri() const;

  private:
    bool rfc2217_;
    std::uint16_t port_;
    std::string folder_;
    std::string config_;
    std::unique_ptr<ChildProcess> server_;
};

// True once 127.0.0.1:`port` is (`listening`) or is no longer a listening socket, within ten
// seconds.
bool WaitForListening(std::uint16_t port, bool listening);

}  // namespace vantrel::test
