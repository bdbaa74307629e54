// The programs a test runs: read back through pipes, or left running with their output in files.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace vantrel::test {

class ChildProcess {
  public:
    // Starts `argv[0]` (searched in PATH) with this process's environment.
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    enum Stream { Out, Err };
    // The next line of the stream without its '\n'; empty when none came in time.
    std::string ReadLine(std::chrono::milliseconds timeout, Stream stream = Out);
    void Signal(int signal);
    // Waits for the exit (killing the program after `timeout`); the exit status, or 128 + the
    // signal that ended it.
    int Wait(std::chrono::milliseconds timeout);
    // Everything left unread on standard output and standard error; call after Wait.
    std::string RestOfOutput();
    std::string ErrorOutput();

  private:
    static std::string Drain(int fd);
    int Fd(Stream stream) const { return stream == Out ? out_ : err_; }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string pending_[2];
    int status_ = -1;
};

// Starts `argv[0]` (searched in PATH) in a process group of its own, its standard output and
// error written to the files; the pid, or -1 when it did not start.
pid_t SpawnWithOutputFiles(const std::vector<std::string>& argv, const std::string& outFile,
                           const std::string& errFile);
// SIGTERM, then SIGKILL when the process has not ended two seconds later; reaps it.
void Terminate(pid_t pid);

}  // namespace vantrel::test
