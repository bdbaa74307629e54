// The receiving port's data callback that types every chunk through the process's translator.
#pragma once

#include <chrono>
#include <cstdint>

#include "KeySink.h"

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

}  // namespace vantrel
