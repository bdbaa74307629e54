// The network device's words to the user, taken from the text table in the UI's language.
#pragma once

#include <functional>
#include <string>

#include "app/Strings.h"

namespace vantrel {

// Copies, so that the reader thread never asks the window for a text.
struct NetworkTexts {
    std::string lost;            // {address}, {why}
    std::string connectedAgain;  // {address}
    std::string cannotConnect;   // {address}, {why}
    std::string closedByPeer;
    std::string errorCode;  // {code}
    std::string noConnections;
    std::string givenUp;
    std::string comPortRefused;  // {address}
};

// Each text as `load` gives it (the window's LoadText, on its own thread).
NetworkTexts LoadNetworkTexts(const std::function<std::string(TextId)>& load);
NetworkTexts NetworkTextsIn(UiLanguage language);

}  // namespace vantrel
