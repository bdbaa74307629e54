// SimBehindSer2net: the simulator names its pseudo-terminal on its first line.
#include "SimBehindSer2net.h"

#include <chrono>

namespace vantrel::test {

bool SimBehindSer2net::Start(bool rfc2217) {
    using namespace std::chrono_literals;
    const std::string device = sim_.ReadLine(5s);
    if (!device.starts_with("/dev/")) {
        failure_ = "the simulator named no line: \"" + device + "\"";
        return false;
    }
    server_ = std::make_unique<Ser2netRun>(device, rfc2217);
    if (server_->Start()) return true;
    failure_ = "ser2net does not listen on port " + std::to_string(server_->port());
    return false;
}

}  // namespace vantrel::test
