// What the serial layer asks of Windows: COM devices, system error texts, the reader's priority.
#pragma once

#include "serial/SerialPlatform.h"

namespace vantrel {

class Win32SerialPlatform : public SerialPlatform {
  public:
    std::shared_ptr<SerialDevice> MakeDevice() override;
    std::string ErrorText(std::uint32_t errorCode) override;
    void RaiseThreadPriority() override;
    std::unique_ptr<ByteStream> MakeStream() override;
};

}  // namespace vantrel
