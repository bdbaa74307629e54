// The keyboard layout keys are typed for, as the display names it (XKB layout and variant).
#pragma once

#include <string>

namespace vantrel {

struct KeyboardLayoutName {
    std::string layout;   // "de", "fr"; empty: not known
    std::string variant;  // "nodeadkeys"; empty: the layout's basic form
};

}  // namespace vantrel
