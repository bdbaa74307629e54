// One translator, and so one escape-command state, for the whole process; in front of it the
// stable-readings filter, behind it the key after each reading.
#include "TypeReceivedData.h"

#include <memory>

#include "KeystrokeOwner.h"
#include "ReadingTyper.h"

namespace vantrel {
namespace {
std::unique_ptr<ReadingTyper> g_typer;
}

void InstallKeyPlatform(KeyPlatform& keys) {
    g_typer = std::make_unique<ReadingTyper>(keys);
}

void TypeReceivedData(void* owner, const std::uint8_t* bytes, std::uint32_t count) {
    if (g_typer == nullptr || owner == nullptr) return;
    g_typer->TypeChunk(*static_cast<const KeystrokeOwner*>(owner), bytes, count);
}

}  // namespace vantrel
