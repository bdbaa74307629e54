// The line formats real scales print, one reading at a time, line ends included.
#pragma once

#include <string>
#include <vector>

namespace vantrel::scalesim {

struct Reading {
    double weight = 0;  // in the format's unit (g or kg)
    double tare = 0;    // only the Toledo frame carries it
    bool stable = true;
};

// Format names accepted by FormatReading: "and", "and-gs", "sics", "sbi", "ohaus", "toledo".
const std::vector<std::string>& FormatNames();

// The bytes a scale of that kind sends for one reading; empty for an unknown format name.
std::string FormatReading(const std::string& format, const Reading& reading);

// Takes the bytes a program sent to the scale and returns how many whole print requests of the
// format's family they complete (A&D "Q", MT-SICS "SI" or "S", Sartorius ESC "P", Ohaus "IP";
// each ended by CR LF, LF or, for Sartorius, nothing). Other commands are read and ignored;
// `pending` keeps a command not yet ended. The Toledo frame has no request.
class RequestReader {
  public:
    explicit RequestReader(std::string format) : format_(std::move(format)) {}
    int Feed(const std::string& bytes);

  private:
    bool IsRequest(const std::string& command) const;
    std::string format_;
    std::string pending_;
};

// The Toledo continuous frame's checksum: the two's complement of the 7-bit sum of the bytes.
unsigned char ToledoChecksum(const std::string& bytesBeforeChecksum);

}  // namespace vantrel::scalesim
