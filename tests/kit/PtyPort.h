// Pseudo-terminals for the tests: a bare one, and one the program opens as port comN.
#pragma once

#include <string>

namespace vantrel::test {

// A pseudo-terminal whose far end the test holds; both ends close on exec, so no program a test
// starts keeps the line up.
class Pty {
  public:
    enum class Line { AsOpened, Raw };
    // Raises std::runtime_error when no pseudo-terminal can be had.
    explicit Pty(Line line = Line::AsOpened);
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // Sends the bytes as the device would; raises std::runtime_error when they cannot be written.
    void Write(const std::string& bytes) const;
    // Closes the far end, as an unplugged cable or adapter would.
    void Unplug();

    int master() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

  private:
    int master_ = -1;
    int slave_ = -1;  // kept open so the slave does not hang up before the port opens it
    std::string slavePath_;
};

// A pty linked as comN in the per-user ports folder, where the program looks for port N.
class PtyPort : public Pty {
  public:
    // Links comN under a fresh folder that $XDG_CONFIG_HOME of this process (and so of its
    // children) now names; the folder goes with the object.
    explicit PtyPort(int portNumber);
    // Links comN under `configHome`, the $XDG_CONFIG_HOME the program under test is given; the
    // line is held raw, as the program's own settings leave it between its openings. Only the
    // link goes with the object.
    PtyPort(int portNumber, const std::string& configHome);
    ~PtyPort();

    // Points comN at another path instead of the pty (for devices that are not terminals).
    void Relink(const std::string& target) const;
    const std::string& configHome() const { return configHome_; }

  private:
    std::string LinkPath() const;

    int portNumber_;
    std::string configHome_;
    bool ownsConfigHome_ = false;
};

}  // namespace vantrel::test
