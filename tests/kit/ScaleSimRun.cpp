// ScaleSimRun: the folder from mkdtemp, the simulator ended with SIGTERM.
#include "ScaleSimRun.h"

#include <signal.h>
#include <stdlib.h>

#include <filesystem>

namespace vantrel::test {

using namespace std::chrono_literals;

// Ties a simulator process to a temporary port folder. The constructor exports the folder before
// Start launches the child, which inherits the environment, and the destructor stops the child
// before deleting the folder.
ScaleSimRun::ScaleSimRun() {
    char folder[] = "/tmp/vantrel-sim-XXXXXX";
    configHome_ = mkdtemp(folder);
    setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
}

ScaleSimRun::~ScaleSimRun() {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(configHome_, ec);
}

bool ScaleSimRun::Start(const std::vector<std::string>& argv, int announced) {
    sim_ = std::make_unique<ChildProcess>(argv);
    for (int line = 0; line < announced; ++line) {
        // A blank line counts as a missing one.
        if (sim_->ReadLine(5s).empty()) return false;
    }
    return true;
}

void ScaleSimRun::Stop() {
    // Makes a repeated Stop harmless.
    if (sim_ == nullptr) return;
    sim_->Signal(SIGTERM);
    sim_->Wait(5s);
    sim_.reset();
}

}  // namespace vantrel::test
