// The door to the way of a reading for the platforms: the receiving port's data callback (the
// entry of bytes) and the HID reader's (the entry of readings), one reader at a time.
#pragma once

#include <chrono>
#include <cstdint>

#include "KeySink.h"
#include "KeystrokeOwner.h"
#include "readings/ScaleReading.h"
#include "serial/CComPort.h"

namespace vantrel {

// Installs the platform the process-wide translator types through. Call before the first open.
void InstallKeySink(KeySink& keys);

// Takes the key sink out again, once no reader is inside the translator; waits at most `bound`
// for one that is. False when a reader is still inside then: what it uses (the key sink, the
// owner it was given) must stay alive, so the caller must not destroy them.
bool UninstallKeySink(std::chrono::milliseconds bound);

// `owner` is the KeystrokeOwner the main window registered with the receiving port. One reader
// at a time is inside the translator; a reader whose right to type has been revoked drops its
// chunk without translating it.
void TypeReceivedData(void* owner, const std::uint8_t* bytes, std::uint32_t count);
// The same for a reading the scale gave whole (a HID scale's report): ReadingTyper::TypeReading.
void TypeReceivedReading(void* owner, const ScaleReading& reading);

// Links `port` to the translator for `owner`: the port's owner first, then its data callback, so
// that the reader never meets a callback without its owner. Called before the port opens, so a
// reader's first chunk finds the link; typing starts once the caller sets `owner.portOpen`. The
// new port's first chunk starts afresh, whatever the last port left unfinished; when it comes at
// once after the opening, what it brings before its first line end is never taken as a reading
// (MayBeginInALineUnderWay).
void ConnectPortToTranslator(CComPort& port, KeystrokeOwner& owner);
// The same with a callback of the caller's that sees every chunk: it gets `callbackOwner` and
// hands the chunk on to TypeReceivedData with its KeystrokeOwner.
void ConnectPortToTranslator(CComPort& port, DataReceivedCallback onData, void* callbackOwner);

}  // namespace vantrel
