// The serial layer's platform for a port that may also be a scale on the network: the openings
// after UseNetwork reach that address, the others the program's serial ports.
#pragma once

#include <optional>

#include "NetworkLink.h"
#include "serial/SerialPlatform.h"

namespace vantrel {

class ConnectionPlatform : public SerialPlatform {
  public:
    // `system` must outlive this object.
    explicit ConnectionPlatform(SerialPlatform& system) : system_(system) {}

    // For the next openings; what `link` leaves empty the system gives. UI thread, while no
    // port opens.
    void UseNetwork(NetworkLink link);
    void UseSerialPorts() { network_.reset(); }
    const std::optional<NetworkLink>& network() const { return network_; }

    std::shared_ptr<SerialDevice> MakeDevice() override;
    std::string ErrorText(std::uint32_t errorCode) override { return system_.ErrorText(errorCode); }
    void RaiseThreadPriority() override { system_.RaiseThreadPriority(); }
    std::unique_ptr<ByteStream> MakeStream() override { return system_.MakeStream(); }

  private:
    SerialPlatform& system_;
    std::optional<NetworkLink> network_;
};

}  // namespace vantrel
