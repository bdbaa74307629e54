// One rate and framing the search tries on a port, and the orders in which it tries them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serial/LineSettings.h"
#include "serial/ScaleRequest.h"

namespace vantrel {

struct SearchSetting {
    std::uint32_t baudRate = 9600;
    LineSettings line;

    // "2400 7E1".
    std::string Text() const;
    // The line as the search opens it: this framing, no flow control, DTR and RTS raised (a
    // handshake scale sends only while it sees them).
    LineSettings LineAsOpened() const;
    friend bool operator==(const SearchSetting&, const SearchSetting&) = default;
};

// The baud list's rates, the ones scales leave the factory with first: 9600, 2400, 1200, 4800,
// 19200, then the rest in list order.
std::vector<std::uint32_t> SearchBaudRates();

// The framings a scale is asked at: 8N1, 7E1, 7O1.
std::vector<LineSettings> SearchFramings();

// The requests, in the order they are sent: A&D, MT-SICS, Sartorius, Ohaus.
std::vector<RequestPreset> SearchRequests();

// The settings a search tries on a line. A serial port, or a device server that takes the line
// settings (RFC 2217): every rate and framing. Over raw TCP the device server is set up on its own
// and passes the bytes unchanged, so one setting is all there is: the search listens once and
// asks once.
struct SearchScope {
    std::vector<std::uint32_t> rates = SearchBaudRates();
    std::vector<LineSettings> framings = SearchFramings();

    // `baudRate` at 8N1 only: what the program would open the line with.
    static SearchScope FixedLine(std::uint32_t baudRate);
};

// The seconds `byteCount` bytes take on the line at `setting`.
double LineSeconds(std::size_t byteCount, const SearchSetting& setting);

}  // namespace vantrel
