// One simulated device: a pseudo-terminal whose terminal side it holds, linked as comN, that
// sends and receives through the line model against the settings the program has set.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "TerminalLine.h"
#include "UartModel.h"

namespace vantrel::scalesim {

class SimulatedPort {
  public:
    // The device's own line; `port` 0 links nothing. Raises std::runtime_error with the OS text
    // when the pseudo-terminal or the link cannot be had.
    SimulatedPort(int port, const LineEnd& own);
    ~SimulatedPort();
    SimulatedPort(const SimulatedPort&) = delete;
    SimulatedPort& operator=(const SimulatedPort&) = delete;

    // True while another process holds the terminal side open (the program's port is open):
    // exclusive use (TIOCEXCL, flock) tells at once, otherwise the open files of every process
    // the simulator may look at are searched.
    bool ProgramHolds() const;
    // Sends `bytes` as this device would; the program receives what its settings make of them.
    // False when writing failed.
    bool Send(const std::string& bytes) const;
    // Waits up to `timeoutMs` for bytes from the program and returns what this device's
    // receiver accepts of them (possibly nothing); false when reading failed.
    bool Receive(int timeoutMs, std::string& accepted) const;
    // The program's settings as the terminal has them now.
    TerminalLine ProgramLine() const;
    // Takes a program line with parity and 8 data bits as 7 data bits with parity. A
    // pseudo-terminal forces CS8; a program that does not also set ISTRIP (Windows programs
    // under Wine) cannot say 7 bits otherwise.
    void SetParityMeansSevenBits(bool on) { parityMeansSevenBits_ = on; }

    const std::string& device() const { return device_; }
    const LineEnd& own() const { return own_; }

  private:
    LineEnd own_;
    int master_ = -1;
    int terminal_ = -1;  // held, so the terminal's settings stay and show what the program set
    dev_t terminalDevice_ = 0;
    bool parityMeansSevenBits_ = false;
    std::string device_;
    std::filesystem::path link_;
};

// The rules the receiving terminal applies to a frame with an error.
ErrorRules RulesOf(const TerminalLine& terminal);

}  // namespace vantrel::scalesim
