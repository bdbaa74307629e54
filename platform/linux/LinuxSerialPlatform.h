// What the serial layer asks of Linux: termios devices, errno texts, the reader's nice value.
#pragma once

#include "serial/SerialPlatform.h"

namespace vantrel {

class LinuxSerialPlatform : public SerialPlatform {
  public:
    std::shared_ptr<SerialDevice> MakeDevice() override;
    std::string ErrorText(std::uint32_t errorCode) override;
    // Needs CAP_SYS_NICE; without it the thread silently keeps its priority.
    void RaiseThreadPriority() override;
    std::unique_ptr<ByteStream> MakeStream() override;
};

}  // namespace vantrel
