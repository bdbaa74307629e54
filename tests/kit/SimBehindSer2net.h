// The simulator's serial line served by Debian's ser2net: a scale on the network for a test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Ser2netRun.h"

namespace vantrel::test {

class SimBehindSer2net {
  public:
    // `simArgv` starts with the simulator's path; it runs from here on.
    explicit SimBehindSer2net(const std::vector<std::string>& simArgv) : sim_(simArgv) {}

    // Waits for the simulator's pseudo-terminal and serves it, raw or with COM port control;
    // false with `failure` set when either does not come.
    bool Start(bool rfc2217);
    Ser2netRun& server() { return *server_; }
    const std::string& failure() const { return failure_; }

  private:
    ChildProcess sim_;
    std::unique_ptr<Ser2netRun> server_;
    std::string failure_;
};

}  // namespace vantrel::test
