// ProfileImeMarker: "window thread" in hexadecimal under one entry; empty when nothing is closed.
#include "ProfileImeMarker.h"

#include <cinttypes>
#include <cstdio>

namespace vantrel {
namespace {

constexpr const char* kClosedImeEntry = "ClosedInputMethod";

}  // namespace

void ProfileImeMarker::Save(const ImeContext& context) {
    char text[48];
    std::snprintf(text, sizeof text, "%" PRIxPTR " %" PRIx32, context.window, context.thread);
    profile_.WriteProfileText(kProfileSection, kClosedImeEntry, text);
}

std::optional<ImeContext> ProfileImeMarker::Load() {
    const std::string text = profile_.GetProfileText(kProfileSection, kClosedImeEntry, "");
    ImeContext context;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%" SCNxPTR " %" SCNx32 "%c", &context.window, &context.thread,
                    &rest) != 2 ||
        context.window == 0)
        return std::nullopt;
    return context;
}

void ProfileImeMarker::Clear() {
    profile_.WriteProfileText(kProfileSection, kClosedImeEntry, "");
}

}  // namespace vantrel
