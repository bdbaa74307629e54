// The receiving port's data callback that types every chunk through the process's translator.
#pragma once

#include <cstdint>

#include "KeySink.h"

namespace vantrel {

// Installs the platform the process-wide translator types through. Call before the first open.
void InstallKeySink(KeySink& keys);

// `owner` is the KeystrokeOwner the main window registered with the receiving port.
void TypeReceivedData(void* owner, const std::uint8_t* bytes, std::uint32_t count);

}  // namespace vantrel
