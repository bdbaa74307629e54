// NetworkTexts: one look-up per text.
#include "NetworkTexts.h"

namespace vantrel {

// Gathers the network texts through one look-up function, either the caller's or one bound to a
// language.
NetworkTexts LoadNetworkTexts(const std::function<std::string(TextId)>& load) {
    // Filled by position: the order here must stay that of the struct's fields.
    return {load(TextId::NetLost),          load(TextId::NetConnectedAgain),
            load(TextId::NetCannotConnect), load(TextId::NetClosedByPeer),
            load(TextId::NetErrorCode),     load(TextId::NetNoConnections),
            load(TextId::NetGivenUp),       load(TextId::NetComPortRefused)};
}

NetworkTexts NetworkTextsIn(UiLanguage language) {
    return LoadNetworkTexts([language](TextId id) { return std::string(Text(language, id)); });
}

}  // namespace vantrel
