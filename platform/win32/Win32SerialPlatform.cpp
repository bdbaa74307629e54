// Win32SerialPlatform: reader threads run at the highest normal priority.
#include "Win32SerialPlatform.h"

#include "SystemErrorText.h"
#include "Win32SerialDevice.h"
#include "Win32TcpStream.h"

namespace vantrel {

std::shared_ptr<SerialDevice> Win32SerialPlatform::MakeDevice() {
    return std::make_shared<Win32SerialDevice>();
}

std::string Win32SerialPlatform::ErrorText(std::uint32_t errorCode) {
    return SystemErrorText(errorCode);
}

std::unique_ptr<ByteStream> Win32SerialPlatform::MakeStream() {
    return std::make_unique<Win32TcpStream>();
}

void Win32SerialPlatform::RaiseThreadPriority() {
    (void)SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
}

}  // namespace vantrel
