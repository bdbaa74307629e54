// The autostart entry for program paths with the characters desktop entries treat specially,
// checked by desktop-file-validate and started by GLib's own launcher (gio launch).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "LinuxSessionStart.h"

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using test::ChildProcess;

struct ProgramPlace {
    std::string folder;
    std::string fileName;
};

// Bytes outside ASCII as \xNN, so that every test name is plain text.
std::string Printable(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            shown += c;
        } else {
            const char* hex = "0123456789abcdef";
            shown += std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
        }
    }
    return shown;
}

void PrintTo(const ProgramPlace& place, std::ostream* out) {
    *out << "folder \"" << Printable(place.folder) << "\" file \"" << Printable(place.fileName)
         << '"';
}

class Autostart : public ::testing::TestWithParam<ProgramPlace> {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrel-autostart-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(root_);
    }

    // A stand-in for the program at `place`: it says that it started and with how many arguments.
    std::string InstallProgram(const ProgramPlace& place) {
        const std::filesystem::path program = root_ / place.folder / place.fileName;
        std::filesystem::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\necho \"started with $# arguments\"\n";
        chmod(program.c_str(), 0755);
        return program.string();
    }

    std::filesystem::path root_;
};

// Runs a tool to its end; its exit status and everything it printed.
int RunTool(const std::vector<std::string>& argv, std::string& output) {
    ChildProcess tool(argv);
    const int status = tool.Wait(10s);
    output = tool.RestOfOutput() + tool.ErrorOutput();
    return status;
}

TEST_P(Autostart, TheDesktopAcceptsTheEntryAndStartsTheProgram) {
    const std::string program = InstallProgram(GetParam());
    const std::string name = std::filesystem::path(program).stem().string();
    const std::filesystem::path entry = AutostartEntryPath(name);
    const std::filesystem::path link = AutostartLinkPath(name);
    std::string error;
    ASSERT_TRUE(SetAutostartEntry(entry, link, program, true, error)) << error;

    std::string output;
    EXPECT_EQ(RunTool({"desktop-file-validate", entry.string()}, output), 0) << output;
    EXPECT_EQ(output, "");
    // The launched program writes to the pipe gio leaves it, after gio itself may have ended.
    ChildProcess launch({"gio", "launch", entry.string()});
    EXPECT_EQ(launch.ReadLine(10s), "started with 0 arguments") << launch.ErrorOutput();
    EXPECT_EQ(launch.Wait(10s), 0) << launch.ErrorOutput();
    // The link is there only when the entry cannot name the program itself.
    EXPECT_EQ(std::filesystem::is_symlink(link), !EntryCanName(program));

    ASSERT_TRUE(SetAutostartEntry(entry, link, program, false, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(std::filesystem::is_symlink(link));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Autostart,
    ::testing::Values(ProgramPlace{"usr/bin", "vantrel"}, ProgramPlace{"with blank", "vantrel"},
                      ProgramPlace{"dollar $HOME", "vantrel"},
                      ProgramPlace{"back`tick`", "vantrel"}, ProgramPlace{"quote\"d", "vantrel"},
                      ProgramPlace{"back\\slash", "vantrel"}, ProgramPlace{"per%cent", "vantrel"},
                      ProgramPlace{"%u %f %%", "vantrel"},
                      ProgramPlace{"all ' $`\"\\% ;&|<>()*?#~=", "van trel"},
                      ProgramPlace{"\xe7\xa7\xa4 scale", "vantrel"},
                      ProgramPlace{"not UTF-8 \xff\xfe", "vantrel"},
                      ProgramPlace{"opt", "van%trel"}, ProgramPlace{"opt", "van\xfftrel"}));

TEST_F(Autostart, AProgramMovedToAPathWithoutPercentLeavesNoLinkBehind) {
    const std::string before = InstallProgram({"per%cent", "vantrel"});
    const std::string after = InstallProgram({"opt", "vantrel"});
    const std::filesystem::path entry = AutostartEntryPath("vantrel");
    const std::filesystem::path link = AutostartLinkPath("vantrel");
    std::string error;
    ASSERT_TRUE(SetAutostartEntry(entry, link, before, true, error)) << error;
    std::error_code ec;
    EXPECT_EQ(std::filesystem::read_symlink(link, ec), before) << ec.message();
    ASSERT_TRUE(SetAutostartEntry(entry, link, after, true, error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    std::ifstream in(entry);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nExec=\"" + after + "\"\n"), std::string::npos) << text;
}

// With a '%' in the configuration folder too, no entry could start the program: none is written,
// and the message says why.
TEST_F(Autostart, NoEntryWhenNeitherPathCanStandInIt) {
    setenv("XDG_CONFIG_HOME", (root_ / "con%fig").c_str(), 1);
    const std::string program = InstallProgram({"per%cent", "vantrel"});
    const std::filesystem::path entry = AutostartEntryPath("vantrel");
    std::string error;
    EXPECT_FALSE(SetAutostartEntry(entry, AutostartLinkPath("vantrel"), program, true, error));
    EXPECT_NE(error.find(" can be written into " + entry.string()), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(entry));
}

}  // namespace
}  // namespace vantrel
