// IbusLayoutEngine: matched by the name's layout and variant fields, whatever its language.
#include "IbusLayoutEngine.h"

namespace vantrel {
namespace {

std::string FirstWithPrefix(const std::vector<std::string>& engines, const std::string& prefix) {
    for (const std::string& engine : engines) {
        if (engine.rfind(prefix, 0) == 0 && engine.size() > prefix.size()) return engine;
    }
    return {};
}

}  // namespace

bool IsUsLayout(const KeyboardLayoutName& layout) {
    return layout.layout.empty() || (layout.layout == "us" && layout.variant.empty());
}

std::string IbusLayoutEngine(const std::vector<std::string>& engines,
                             const KeyboardLayoutName& layout) {
    if (IsUsLayout(layout)) return kIbusUsEngine;
    const std::string basic = "xkb:" + layout.layout + ":";
    if (!layout.variant.empty()) {
        const std::string own = FirstWithPrefix(engines, basic + layout.variant + ":");
        if (!own.empty()) return own;
    }
    const std::string plain = FirstWithPrefix(engines, basic + ":");
    return !plain.empty() ? plain : kIbusUsEngine;
}

}  // namespace vantrel
