// The "Permission denied" open message: the advice for each situation, and a real refused pty.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "DeviceGroupAdvice.h"
#include "LinuxSerialDevice.h"
#include "PtyPort.h"

namespace vantrel::test {
namespace {

// The table checks the advice text for five mixes of device, group, user and two flags: an empty
// group reads like a group without access, and an empty user leaves $USER for the shell to fill
// in. The last test gets the advice from a real refusal. It gives a pseudo-terminal to the group
// dialout, lets a forked child open it as nobody, and compares the message that comes back through
// a pipe. That needs root, so it is skipped without it.
struct AdviceCase {
    const char* name;
    DeviceAccess access;
    const char* expected;
};

class DeviceGroupAdviceTable : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(DeviceGroupAdviceTable, SaysWhatToDo) {
    EXPECT_EQ(DeviceGroupAdvice(GetParam().access), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceGroupAdviceTable,
    ::testing::Values(
        AdviceCase{"NotMember",
                   {"/dev/ttyUSB0", "dialout", "alice", true, false},
                   "/dev/ttyUSB0 belongs to the group \"dialout\". Join it with \"sudo adduser "
                   "alice dialout\" (or ask the administrator), then log out and in again."},
        AdviceCase{"AddedSinceLogIn",
                   {"/dev/ttyACM0", "uucp", "bob", true, true},
                   "/dev/ttyACM0 belongs to the group \"uucp\". You were added to it after this "
                   "session began: log out and in again."},
        AdviceCase{"GroupHasNoAccess",
                   {"/dev/ttyS0", "root", "alice", false, false},
                   "/dev/ttyS0 grants no group access; ask the administrator to allow it for "
                   "you."},
        AdviceCase{"GroupUnknown",
                   {"/dev/ttyS1", "", "alice", true, false},
                   "/dev/ttyS1 grants no group access; ask the administrator to allow it for "
                   "you."},
        AdviceCase{"UserUnknown",
                   {"/dev/ttyUSB1", "dialout", "", true, false},
                   "/dev/ttyUSB1 belongs to the group \"dialout\". Join it with \"sudo adduser "
                   "$USER dialout\" (or ask the administrator), then log out and in again."}),
    [](const auto& info) { return std::string(info.param.name); });

// Opens port 9 as the user nobody in a child process and returns the open failure it reports.
std::string OpenFailureAsNobody() {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "pipe failed";
    // Giving up root cannot be undone, so a child does it and the test process keeps its rights.
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        std::string text = "could not become nobody";
        // The user id goes last, because without root the groups could no longer be changed. If a
        // step fails, the device is not opened at all, and the initial text is what the parent
        // receives.
        if (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0) {
            LinuxSerialDevice device;
            text = device.Open(9) ? "opened" : device.OpenFailure();
        }
        (void)!write(pipeFds[1], text.data(), text.size());
        // Leaves without running the exit handlers or flushing the stdio buffers that fork copied
        // from the test process.
        _exit(0);
    }
    // While this copy is open, the read loop below would never see the end of the child's text.
    close(pipeFds[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, n);
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    return text;
}

TEST(DeviceGroupAdvice, RefusedPtyNamesItsGroupAndHowToJoin) {
    const struct group* dialout = getgrnam("dialout");
    if (geteuid() != 0 || dialout == nullptr) {
        GTEST_SKIP() << "needs root and the group dialout to hand a device to another user";
    }
    // Built before the fork, so the child inherits the XDG_CONFIG_HOME it sets and finds com9
    // there.
    PtyPort port(9);
    ASSERT_EQ(chown(port.slavePath().c_str(), 0, dialout->gr_gid), 0);
    // With root as owner and no rights for others, nobody is refused unless it belongs to dialout.
    ASSERT_EQ(chmod(port.slavePath().c_str(), 0660), 0);
    ASSERT_EQ(chmod(port.configHome().c_str(), 0755), 0);  // nobody must reach the comN link

    EXPECT_EQ(OpenFailureAsNobody(),
              "Opening COM9 (" + port.configHome() +
                  "/MarloVantrel/ports/com9): Permission "
                  "denied. " +
                  port.slavePath() +
                  " belongs to the group \"dialout\". Join it with "
                  "\"sudo adduser nobody dialout\" (or ask the administrator), then log out and in "
                  "again.");
}

}  // namespace
}  // namespace vantrel::test
