// A virtual X server of a test's own, on a display number the server picks itself.
#pragma once

#include <sys/types.h>

#include <string>

namespace vantrel::test {

class XvfbServer {
  public:
    // Starts Xvfb with one screen of `screen` ("WxHxDepth") and its messages in `logFile`, and
    // waits until it accepts clients; sets DISPLAY for this process and its children. Raises
    // std::runtime_error when it does not come up.
    explicit XvfbServer(const std::string& screen = "640x480x24",
                        const std::string& logFile = "/dev/null");
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace vantrel::test
