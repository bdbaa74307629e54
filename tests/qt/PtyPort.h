// A pseudo-terminal that the program opens as port comN: the test writes what a scale would send.
#pragma once

#include <string>

namespace vantrel::desktoptest {

class PtyPort {
  public:
    // Links comN in the per-user port folder ($XDG_CONFIG_HOME must be set) to a new pty.
    explicit PtyPort(int portNumber);
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    bool ok() const { return master_ >= 0; }
    // Sends the bytes as the device would; true when all were written.
    bool Send(const std::string& bytes);
    // Hangs the line up, as an unplugged adapter does.
    void HangUp();
    const std::string& device() const { return device_; }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string device_;
    std::string link_;
};

}  // namespace vantrel::desktoptest
