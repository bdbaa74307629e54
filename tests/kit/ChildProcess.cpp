// ChildProcess: posix_spawn with two pipes; reads never block past the caller's time-out.
// The programs left running get a process group of their own, so none outlives a test unnoticed.
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

// Runs programs for tests in two ways. A ChildProcess has both output streams piped back: ReadLine
// takes lines off while the child runs and parks the surplus in pending_, Wait reaps the child and
// records its status, and the rest of the output is then collected up to end of file.
// SpawnWithOutputFiles instead leaves a program running with its output in files and hands back a
// bare pid, which the caller later passes to Terminate.
extern char** environ;

namespace vantrel::test {

// argv must hold at least the program name, as args[0] is what gets started.
ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves descriptors 1 and 2 without close-on-exec, so they survive into the program
    // while the pipe ends themselves do not.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // Nothing else of the test's: a pty end left open in the child would keep the line up.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copies of the write ends, or reading would never reach end of
    // file after the child exits.
    close(outPipe[1]);
    close(errPipe[1]);
    out_ = outPipe[0];
    err_ = errPipe[0];
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + argv[0]);
    }
}

ChildProcess::~ChildProcess() {
    // A negative status_ means Wait has not reaped the child yet; after Wait the pid may belong to
    // another process and must not be signalled.
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(out_);
    close(err_);
}

std::string ChildProcess::ReadLine(std::chrono::milliseconds timeout, Stream stream) {
    std::string& pending = pending_[stream];
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // One read can bring several lines, so the buffer is searched before the pipe is polled.
        // With "a\nb\nc" pending, two calls return "a" and "b" without reading, and "c" stays
        // until its newline comes.
        const std::size_t end = pending.find('\n');
        if (end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{Fd(stream), POLLIN, 0};
        // An empty result can mean a time-out, a failed poll, end of file or a blank line; an
        // unfinished line stays in pending_ for a later call.
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) return {};
        char buffer[4096];
        const ssize_t n = read(Fd(stream), buffer, sizeof buffer);
        if (n <= 0) return {};
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

void ChildProcess::Signal(int signal) {
    kill(pid_, signal);
}

int ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A pidfd becomes readable when the process exits, which gives waitpid the time limit it
    // lacks. If none can be opened the child is killed at once, so the waitpid below cannot hang.
    const int exited = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    pollfd wait{exited, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (exited < 0 || poll(&wait, 1, static_cast<int>(std::max<long>(0, left.count()))) <= 0) {
        kill(pid_, SIGKILL);
    }
    if (exited >= 0) close(exited);
    int status = 0;
    waitpid(pid_, &status, 0);
    // An exit code of 3 gives 3, while a SIGKILL (9) gives 137. Neither is negative, which tells
    // the destructor that the child is reaped.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
}

// Blocks until every holder of the write end has closed it, hence the call after Wait.
std::string ChildProcess::Drain(int fd) {
    std::string all;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<size_t>(n));
    return all;
}

std::string ChildProcess::RestOfOutput() {
    // The buffered bytes came off the pipe earlier, so they go first.
    return pending_[Out] + Drain(out_);
}

std::string ChildProcess::ErrorOutput() {
    return pending_[Err] + Drain(err_);
}

pid_t SpawnWithOutputFiles(const std::vector<std::string>& argv, const std::string& outFile,
                           const std::string& errFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // A failed spawn leaves pid unspecified, so it is set back to -1, which Terminate ignores.
    if (posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

void Terminate(pid_t pid) {
    // Zero and negative pids address whole groups of processes in kill, so they are turned away
    // first. Signal 0 delivers nothing and only asks whether the pid exists.
    if (pid <= 0 || kill(pid, 0) != 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 40; ++i) {
        // An ended child still answers signal 0 until it is reaped, so waitpid is asked first; the
        // kill test covers a process that is not our child. 40 rounds of 50 ms make the two
        // seconds.
        if (waitpid(pid, nullptr, WNOHANG) == pid || kill(pid, 0) != 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace vantrel::test
