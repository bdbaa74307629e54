// Win32HidScaleDevice: the interface path handed on in UTF-16.
#include "Win32HidScaleDevice.h"

#include "Utf8.h"

namespace vantrel {

bool Win32HidScaleDevice::Open(const std::string& path, const std::string& name) {
    return scale_.Open(Widen(path), name);
}

}  // namespace vantrel
