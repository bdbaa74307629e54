// LinuxSerialPlatform: reader threads run a little ahead of the desktop when allowed to.
#include "LinuxSerialPlatform.h"

#include <sys/resource.h>
#include <unistd.h>

#include "LinuxSerialDevice.h"
#include "LinuxTcpStream.h"
#include "SystemErrorText.h"

namespace vantrel {

std::shared_ptr<SerialDevice> LinuxSerialPlatform::MakeDevice() {
    return std::make_shared<LinuxSerialDevice>();
}

std::string LinuxSerialPlatform::ErrorText(std::uint32_t errorCode) {
    return SystemErrorText(errorCode);
}

std::unique_ptr<ByteStream> LinuxSerialPlatform::MakeStream() {
    return std::make_unique<LinuxTcpStream>();
}

void LinuxSerialPlatform::RaiseThreadPriority() {
    // A per-thread nice value: Linux applies PRIO_PROCESS with a thread id to that thread.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -10);
}

}  // namespace vantrel
