// Which of IBus's plain-layout engines types the user's own keyboard layout.
#pragma once

#include <string>
#include <vector>

#include "KeyboardLayoutName.h"

namespace vantrel {

// IBus's engine for the US layout, the one every IBus has.
inline constexpr const char* kIbusUsEngine = "xkb:us::eng";

// An unknown layout counts as the US one.
bool IsUsLayout(const KeyboardLayoutName& layout);

// The engine among `engines` (IBus's names, "xkb:LAYOUT:VARIANT:LANGUAGE") that types `layout`:
// its variant's engine, else the layout's basic one; the US engine when none fits.
std::string IbusLayoutEngine(const std::vector<std::string>& engines,
                             const KeyboardLayoutName& layout);

}  // namespace vantrel
