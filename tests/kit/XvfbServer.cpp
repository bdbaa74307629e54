// XvfbServer: -displayfd lets the server choose a free display and tell us which.
#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

// Starting Xvfb is a handshake over a pipe: the child gets the write end as descriptor 3, and the
// constructor reads the display number from the other end until a newline shows that it is
// complete. The number becomes ":N" in DISPLAY, where programs started afterwards find the server.
// A positive pid means there is a child to end and reap, which the destructor does.
extern char** environ;

namespace vantrel::test {
namespace {
constexpr auto kStartTimeout = std::chrono::seconds(20);
}

XvfbServer::XvfbServer(const std::string& screen, const std::string& logFile) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the write end without O_CLOEXEC, under a fixed number.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    // After the dup2 above, so that descriptor 3 stays open while the higher ones are closed in
    // the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const char* argv[] = {"Xvfb", "-displayfd",   "3",        "-nolisten", "tcp", "-screen",
                          "0",    screen.c_str(), "-noreset", nullptr};
    const int spawned =
        posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy still open, a server that died early would give no end of file, and the loop
    // below would wait out its 20 seconds.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        pid_ = -1;
        throw std::runtime_error("cannot start Xvfb (is the xvfb package installed?)");
    }
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{pipeFds[0], POLLIN, 0};
        char c = 0;
        // The time left is worked out anew for each byte, so the limit covers the whole number and
        // not each read.
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0 ||
            read(pipeFds[0], &c, 1) != 1) {
            break;
        }
        number += c;
    }
    close(pipeFds[0]);
    // Digits without the newline count as a failure: "9" could be the start of "99".
    if (number.empty() || number.back() != '\n') {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("Xvfb did not come up");
    }
    number.pop_back();
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
}

XvfbServer::~XvfbServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

}  // namespace vantrel::test
