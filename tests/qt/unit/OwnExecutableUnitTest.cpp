// The program's own path read through /proc of a running process whose file is replaced, removed
// or kept, as a package upgrade, a removal or an odd file name leave it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "OwnExecutable.h"

namespace vantrel {
namespace {

enum class Afterwards { Kept, Replaced, Removed };

struct FileCase {
    const char* fileName;
    Afterwards afterwards;
};

void PrintTo(const FileCase& c, std::ostream* out) {
    const char* afterwards[] = {"kept", "replaced", "removed"};
    *out << '"' << c.fileName << "\" " << afterwards[static_cast<int>(c.afterwards)];
}

// Runs `program` (a copy of sleep) until the test ends; returns once the exec has happened, told
// by a close-on-exec pipe reaching its end.
pid_t RunUntilKilled(const std::filesystem::path& program) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        execl(program.c_str(), program.c_str(), "600", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    char byte;
    while (read(ready[0], &byte, 1) < 0 && errno == EINTR) {
    }
    close(ready[0]);
    return child;
}

class OwnPath : public ::testing::TestWithParam<FileCase> {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrel exe-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    pid_t child_ = -1;
};

TEST_P(OwnPath, NamesTheFileInstalledAtTheProgramsPlace) {
    const std::filesystem::path program = folder_ / GetParam().fileName;
    std::filesystem::copy_file("/bin/sleep", program);
    child_ = RunUntilKilled(program);
    ASSERT_GT(child_, 0);
    const std::string link = "/proc/" + std::to_string(child_) + "/exe";
    if (GetParam().afterwards == Afterwards::Replaced) {
        // As dpkg installs a new version: a new file renamed over the old one.
        const std::filesystem::path next = program.string() + ".dpkg-new";
        std::filesystem::copy_file("/bin/sleep", next);
        std::filesystem::rename(next, program);
    } else if (GetParam().afterwards == Afterwards::Removed) {
        std::filesystem::remove(program);
    }
    std::string error;
    EXPECT_EQ(ExecutablePathOf(link, error), program.string()) << error;
    EXPECT_TRUE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, OwnPath,
                         ::testing::Values(FileCase{"vantrel", Afterwards::Kept},
                                           FileCase{"vantrel", Afterwards::Replaced},
                                           FileCase{"vantrel", Afterwards::Removed},
                                           FileCase{"van trel (deleted)", Afterwards::Kept},
                                           FileCase{"van trel (deleted)", Afterwards::Replaced}));

TEST(OwnPathFailure, AnUnreadableLinkSaysWhichAndWhy) {
    std::string error;
    EXPECT_EQ(ExecutablePathOf("/proc/0/exe", error), "");
    EXPECT_NE(error.find("/proc/0/exe: "), std::string::npos) << error;
}

}  // namespace
}  // namespace vantrel
