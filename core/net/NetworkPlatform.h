// The serial layer's platform for a port that is a network address: every device it makes
// reaches that address; error texts and thread priority are the program's own platform's.
#pragma once

#include "NetworkLink.h"
#include "serial/SerialPlatform.h"

namespace vantrel {

class NetworkPlatform : public SerialPlatform {
  public:
    // `system` must outlive this object; `link.errorText` is filled from it when empty.
    NetworkPlatform(SerialPlatform& system, NetworkLink link);

    std::shared_ptr<SerialDevice> MakeDevice() override;
    std::string ErrorText(std::uint32_t errorCode) override { return system_.ErrorText(errorCode); }
    void RaiseThreadPriority() override { system_.RaiseThreadPriority(); }
    const NetworkLink& link() const { return link_; }

  private:
    SerialPlatform& system_;
    NetworkLink link_;
};

}  // namespace vantrel
