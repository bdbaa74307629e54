// The receiving port's data callback that types every chunk through the process's translator.
#pragma once

#include <cstdint>

#include "KeySink.h"
#include "KeystrokeOwner.h"
#include "serial/CComPort.h"

namespace vantrel {

// Installs the platform the process-wide translator types through. Call before the first open.
void InstallKeySink(KeySink& keys);

// `owner` is the KeystrokeOwner the main window registered with the receiving port.
void TypeReceivedData(void* owner, const std::uint8_t* bytes, std::uint32_t count);

// Has the open `port` type through the translator for `owner`: the port's owner first, then its
// data callback, then `owner.portOpen`, so that the reader never meets a callback without its
// owner and nothing is typed before both are in place.
void ConnectPortToTranslator(CComPort& port, KeystrokeOwner& owner);
// The same with a callback of the caller's that sees every chunk: it gets `callbackOwner` and
// hands the chunk on to TypeReceivedData with `owner`.
void ConnectPortToTranslator(CComPort& port, KeystrokeOwner& owner, DataReceivedCallback onData,
                             void* callbackOwner);

}  // namespace vantrel
