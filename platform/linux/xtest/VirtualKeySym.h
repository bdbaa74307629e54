// Which X keysym stands for each virtual key the translator sends, on a US layout.
#pragma once

#include <cstdint>

namespace vantrel {

// The unshifted keysym of a virtual key (Shift is a key event of its own); 0 for a virtual key
// that no byte or escape command produces.
unsigned long VirtualKeyToKeySym(std::uint8_t virtualKey);

}  // namespace vantrel
