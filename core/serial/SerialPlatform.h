// What the serial layer asks of the operating system; each program hands its own to the ports.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "SerialDevice.h"
#include "net/ByteStream.h"

namespace vantrel {

// One object for the whole program, made in its main before any port and kept until the last
// port is gone.
class SerialPlatform {
  public:
    virtual ~SerialPlatform() = default;

    // A new, closed device for one opening of a port.
    virtual std::shared_ptr<SerialDevice> MakeDevice() = 0;
    // The OS's own text for an error code, without a trailing line break; empty when it has none.
    virtual std::string ErrorText(std::uint32_t errorCode) = 0;
    // Asks for the calling thread to run at the highest normal priority; failure is ignored.
    virtual void RaiseThreadPriority() = 0;
    // A new, unconnected TCP stream, for a scale on the network; null where there is none.
    virtual std::unique_ptr<ByteStream> MakeStream() { return nullptr; }
};

}  // namespace vantrel
