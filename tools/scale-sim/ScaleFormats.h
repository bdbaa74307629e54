// The line formats real scales print, one reading at a time, line ends included.
#pragma once

#include <string>
#include <vector>

namespace vantrel::scalesim {

struct Reading {
    double weight = 0;  // in the format's unit (g or kg)
    double tare = 0;    // only the Toledo frame carries it
    bool stable = true;
    bool net = false;  // a tare is taken off: A&D's gross form says NT, the Toledo frame net
};

// What a program may ask of the scale.
enum class Command { Print, Zero, Tare };

// Format names accepted by FormatReading: "and", "and-gs", "sics", "sbi", "ohaus", "toledo", and
// "own" (a printout no reader knows).
const std::vector<std::string>& FormatNames();

// The bytes a scale of that kind sends for one reading; empty for an unknown format name.
std::string FormatReading(const std::string& format, const Reading& reading);

// Takes the bytes a program sent to the scale and reads the whole commands of the format's
// family they complete: print requests (A&D "Q", MT-SICS "SI" or "S", Sartorius ESC "P", Ohaus
// "IP"), zero (A&D and Ohaus "Z", MT-SICS "Z" or "ZI") and tare ("T", "T" or "TI"), each ended
// by CR LF, LF or, for Sartorius, nothing. The Toledo frame's indicator takes the single bytes
// "Z" and "T" and has no request. Other commands are read and ignored; `pending` keeps a
// command not yet ended.
class RequestReader {
  public:
    explicit RequestReader(std::string format) : format_(std::move(format)) {}
    // The print requests alone.
    int Feed(const std::string& bytes);
    std::vector<Command> Take(const std::string& bytes);

  private:
    bool Known(const std::string& command, Command& known) const;
    void TakeSartorius(char c, std::vector<Command>& commands);
    std::string format_;
    std::string pending_;
};

// The Toledo continuous frame's checksum: the two's complement of the 7-bit sum of the bytes.
unsigned char ToledoChecksum(const std::string& bytesBeforeChecksum);

}  // namespace vantrel::scalesim
