// A pseudo-terminal mapped as port comN in a private per-user ports folder, for serial tests.
#pragma once

#include <string>

namespace vantrel::test {

class PtyPort {
  public:
    // Creates the pty and links its slave as comN under a fresh $XDG_CONFIG_HOME.
    explicit PtyPort(int portNumber);
    ~PtyPort();
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;

    void Write(const std::string& bytes) const;
    // Closes the far end, as an unplugged cable or adapter would.
    void Unplug();
    // Points comN at another path instead of the pty (for devices that are not terminals).
    void Relink(const std::string& target) const;

    int master() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }
    const std::string& configHome() const { return configHome_; }

  private:
    std::string LinkPath() const;

    int portNumber_;
    int master_ = -1;
    int slave_ = -1;  // kept open so the slave does not hang up before the port opens it
    std::string slavePath_;
    std::string configHome_;
};

}  // namespace vantrel::test
