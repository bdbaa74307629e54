// Everything a network device needs to reach its scale, given by the program that opens it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ByteStream.h"
#include "NetAddress.h"
#include "NetworkTexts.h"

namespace vantrel {

struct NetworkLink {
    NetAddress address;
    // A new, unconnected stream for each attempt; the program's platform gives it when empty.
    std::function<std::unique_ptr<ByteStream>()> makeStream;
    // The OS's text for an error code a stream reported; the platform's when empty.
    std::function<std::string(std::uint32_t)> errorText;
    // Told once when the connection is lost and once when it is back, and when the device
    // server declines the line settings; may be empty. Called on the reader thread.
    std::function<void(const std::string&)> notice;
    // What the notices and the opening's failure say; the program gives its UI language's.
    NetworkTexts texts = NetworkTextsIn(UiLanguage::English);
    std::uint32_t firstRetryMs = 1000;
    std::uint32_t longestRetryMs = 30000;
};

}  // namespace vantrel
