// One translator, and so one escape-command state, for the whole process.
#include "TypeReceivedData.h"

#include <memory>

#include "KeystrokeOwner.h"
#include "Translator.h"

namespace vantrel {
namespace {
std::unique_ptr<Translator> g_translator;
}

void InstallKeySink(KeySink& keys) {
    g_translator = std::make_unique<Translator>(keys);
}

void TypeReceivedData(void* owner, const std::uint8_t* bytes, std::uint32_t count) {
    if (g_translator == nullptr || owner == nullptr) return;
    g_translator->TypeChunk(*static_cast<const KeystrokeOwner*>(owner), bytes, count);
}

}  // namespace vantrel
