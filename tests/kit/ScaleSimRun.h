// The scale simulator run for a test: a port folder of its own, the simulator stopped at the end.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace vantrel::test {

class ScaleSimRun {
  public:
    // Points XDG_CONFIG_HOME at a new folder, so the simulator's comN links are the test's own.
    ScaleSimRun();
    // Stops the simulator and removes the folder.
    ~ScaleSimRun();
    ScaleSimRun(const ScaleSimRun&) = delete;
    ScaleSimRun& operator=(const ScaleSimRun&) = delete;

    // Starts `argv` (the simulator and its options) and reads its first `announced` lines (its
    // ports); false when one of them did not come.
    bool Start(const std::vector<std::string>& argv, int announced);
    ChildProcess* process() { return sim_.get(); }
    void Stop();

  private:
    std::string configHome_;
    std::unique_ptr<ChildProcess> sim_;
};

}  // namespace vantrel::test
