// Characters go to the desktop as their Unicode keysyms, keys as the US layout's keysyms.
#include "PortalKeysyms.h"

#include <xkbcommon/xkbcommon.h>

#include "VirtualKeymap.h"

namespace vantrel {
namespace {
constexpr std::uint32_t kShiftLeftKeysym = 0xffe1;
}  // namespace

std::uint32_t PortalKeysyms::Of(const KeyEvent& event) {
    if (event.character != 0) {
        if (event.virtualKey == Vk::Shift) return 0;
        return xkb_utf32_to_keysym(static_cast<std::uint32_t>(event.character));
    }
    if (event.virtualKey == Vk::Shift) {
        shiftDown_ = !event.IsRelease();
        return kShiftLeftKeysym;
    }
    return KeysymOfVirtualKey(event.virtualKey, shiftDown_);
}

}  // namespace vantrel
