// vantrel-monitor as a user runs it: files in, key events out; a pseudo-terminal in, one line
// per chunk out; typing into a real X window with --type.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "KeyCaptureWindow.h"
#include "PtyPort.h"
#include "XvfbServer.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// Runs the vantrel-monitor executable as a child process and judges it by exit status, standard
// output and standard error. File cases write their chunks to a temporary folder and compare the
// output once the tool has ended. PortMode cases start the tool on a pseudo-terminal, wait for its
// ready line, then write bytes and read back one line for them. Expected statuses are 0 for a
// finished or signalled run, 1 for a port or display that fails, and 2 for a refused command line.
// Several tests spell the port as "7" or COM7, so a new kPort means changing those too.
constexpr int kPort = 7;

class TempFolder {
  public:
    TempFolder() {
        // An array, not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X's.
        char name[] = "/tmp/vantrel-monitor-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name, const std::string& bytes) const {
        const std::string file = path_ + "/" + name;
        // The unnamed stream closes at the end of this statement, so the bytes are flushed before
        // the path is handed out.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

  private:
    std::string path_;
};

struct FileCase {
    const char* name;
    std::string mode;
    std::vector<std::string> files;
    std::string output;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class FileMode : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileMode, PrintsEveryKeyEventOfEveryFile) {
    TempFolder folder;
    std::vector<std::string> argv = {VANTREL_MONITOR, "--mode", GetParam().mode};
    // Argument order is chunk order, which matters where an escape sequence is split between
    // files.
    for (std::size_t i = 0; i < GetParam().files.size(); ++i) {
        argv.push_back(folder.File("chunk" + std::to_string(i), GetParam().files[i]));
    }
    ChildProcess monitor(argv);
    ASSERT_EQ(monitor.Wait(10s), 0) << monitor.ErrorOutput();
    EXPECT_EQ(monitor.RestOfOutput(), GetParam().output);
}

// Each output line is + for a press or - for a release, then the virtual key in hex. "aB\r\n"
// gives 41 bare, 42 inside a press and release of Shift (10), and 0D for CR; LF adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Files, FileMode,
    ::testing::Values(
        FileCase{
            "ShiftAroundUpperCase", "0", {"aB\r\n"}, "+41\n-41\n+10\n+42\n-42\n-10\n+0D\n-0D\n"},
        // Mode 2: the number ends at 'k'; the line end is still typed.
        FileCase{"OnlyNumber",
                 "2",
                 {"GS, -1.5kg\r\n"},
                 "+20\n-20\n+BD\n-BD\n+31\n-31\n+BE\n-BE\n+35\n-35\n+0D\n-0D\n"},
        FileCase{"OnlyWeightByName", "weight", {"N:+1"}, "+10\n+BB\n-BB\n-10\n+31\n-31\n"},
        // Escape state carries over from one file to the next; the filter starts afresh.
        FileCase{"EscapeAcrossFiles", "2", {"\x1b", "u.", "x7"}, "+26\n-26\n+37\n-37\n"},
        FileCase{"EmptyFile", "0", {""}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonitorTool, FileModeNamesAFileItCannotRead) {
    ChildProcess monitor({VANTREL_MONITOR, "/nonexistent/scale.txt"});
    EXPECT_NE(monitor.Wait(10s), 0);
    EXPECT_EQ(monitor.RestOfOutput(), "");
    EXPECT_NE(monitor.ErrorOutput().find("/nonexistent/scale.txt"), std::string::npos);
}

// No pseudo-terminal backs port 7 here, and a port that cannot be opened gives 1, so status 2
// shows that the arguments were refused.
TEST(MonitorTool, RefusesAMeaninglessCommandLine) {
    ChildProcess monitor({VANTREL_MONITOR, "--port", "7", "--baud", "fast"});
    EXPECT_EQ(monitor.Wait(10s), 2);
    EXPECT_NE(monitor.ErrorOutput().find("--baud"), std::string::npos);
}

TEST(MonitorTool, HelpGoesToStandardOutput) {
    ChildProcess monitor({VANTREL_MONITOR, "--help"});
    EXPECT_EQ(monitor.Wait(10s), 0);
    // Searching backwards from position 0 can match only there, so this is a prefix test.
    EXPECT_EQ(monitor.RestOfOutput().rfind("Usage: vantrel-monitor", 0), 0u);
}

class PortMode : public ::testing::Test {
  protected:
    // Starts the monitor on the pty and waits until it reads the port.
    std::unique_ptr<ChildProcess> Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> argv = {VANTREL_MONITOR,       "--mode", "1",    "--port",
                                         std::to_string(kPort), "--baud", "19200"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        auto monitor = std::make_unique<ChildProcess>(argv);
        const std::string ready = monitor->ReadLine(10s, ChildProcess::Err);
        // EXPECT, because ASSERT macros need a function returning void; the monitor is returned
        // even when the line is wrong.
        EXPECT_NE(ready.find("reading COM7 at 19200 baud"), std::string::npos) << ready;
        return monitor;
    }

    PtyPort pty{kPort};
};

TEST_F(PortMode, PrintsOneLinePerChunkUntilInterrupted) {
    auto monitor = Start();
    pty.Write("GS,  +12.5kg\r\n");
    // Read by its shape alone: a gross weight that does not say whether it is stable.
    EXPECT_EQ(monitor->ReadLine(10s),
              "14\tGS,  +12.5kg<13><10>\t  +12.5kg<Enter>\tgeneric unsaid gross 12.5 kg");
    // Six bytes: the escape command becomes Up, 0x80 types nothing, and " 1" is typed. No line
    // ends here, so the reading after the last tab is empty.
    pty.Write("\x1bU.\x80 1");
    EXPECT_EQ(monitor->ReadLine(10s), "6\t<27>U.<128> 1\t<Up> 1\t");
    monitor->Signal(SIGINT);
    EXPECT_EQ(monitor->Wait(10s), 0);
    EXPECT_EQ(monitor->RestOfOutput(), "");
}

TEST_F(PortMode, ReadsTheLinesThatEndInEachChunk) {
    auto monitor = Start();
    pty.Write("US,GS,+0001");
    EXPECT_EQ(monitor->ReadLine(10s), "11\tUS,GS,+0001\t+0001\t");
    // Completes the line begun by the first chunk: "+0001" and "2.00" make 12.00 kg. The second
    // line ends in this chunk too, so two readings share one output line, separated by "; ".
    pty.Write("2.00,kg\r\nS S     -0.042 g\r\n");
    EXPECT_EQ(monitor->ReadLine(10s),
              "27\t2.00,kg<13><10>S S     -0.042 g<13><10>\t2.00,kg<Enter>S S     -0.042 g<Enter>"
              "\tA&D moving gross 12.00 kg; MT-SICS stable -0.042 g");
    monitor->Signal(SIGINT);
    EXPECT_EQ(monitor->Wait(10s), 0);
}

TEST_F(PortMode, ReadsByTheOwnFormatGivenAndRefusesOneThatDoesNotRead) {
    auto monitor = Start({"--own-format", "W:{value} {unit} {status:ST=stable,MO=moving}"});
    pty.Write("W: 2.5 kg MO\r\n");
    EXPECT_EQ(monitor->ReadLine(10s),
              "14\tW: 2.5 kg MO<13><10>\t 2.5 kg MO<Enter>\town moving 2.5 kg");
    monitor->Signal(SIGINT);
    EXPECT_EQ(monitor->Wait(10s), 0);
    // Start would wait for a ready line, so a run that must fail is launched directly.
    ChildProcess refused({VANTREL_MONITOR, "--port", "7", "--own-format", "W:{weight}"});
    EXPECT_EQ(refused.Wait(10s), 2);
    EXPECT_NE(refused.ErrorOutput().find("Unknown field"), std::string::npos);
}

TEST_F(PortMode, ReportsALostDeviceAndEnds) {
    auto monitor = Start();
    pty.Unplug();
    EXPECT_EQ(monitor->Wait(10s), 1);
    EXPECT_NE(monitor->ErrorOutput().find("Reading COM7: "), std::string::npos);
}

TEST_F(PortMode, NamesThePortItCannotOpen) {
    pty.Relink("/nonexistent/ttyUSB9");
    ChildProcess monitor({VANTREL_MONITOR, "--port", std::to_string(kPort)});
    EXPECT_EQ(monitor.Wait(10s), 1);
    const std::string error = monitor.ErrorOutput();
    EXPECT_NE(error.find("COM7 (/"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_EQ(monitor.RestOfOutput(), "");
}

TEST_F(PortMode, TypesIntoTheFocusedXWindow) {
    // Created after the X server it connects to and before the monitor, so the focus is in place
    // when typing begins.
    XvfbServer xvfb;
    KeyCaptureWindow window;
    auto monitor = Start({"--type"});
    pty.Write("ST,+00123.45  G\r\n");
    // Thirteen characters: twelve from the plus sign to G, and Enter as "\r"; mode 1 drops "ST,".
    EXPECT_EQ(window.WaitForText(13, 10s), "+00123.45  G\r");
    EXPECT_EQ(monitor->ReadLine(10s),
              "17\tST,+00123.45  G<13><10>\t+00123.45  G<Enter>\tA&D stable 123.45 G");
    monitor->Signal(SIGTERM);
    EXPECT_EQ(monitor->Wait(10s), 0);
}

TEST(MonitorTool, TypeNamesTheDisplayItCannotOpen) {
    // Set before the launch so that the child inherits it. Port 7 has no device here either and
    // would also end in 1, so the display name in the message is what tells the two failures
    // apart.
    setenv("DISPLAY", ":4241", 1);
    ChildProcess monitor({VANTREL_MONITOR, "--port", "7", "--type"});
    EXPECT_EQ(monitor.Wait(10s), 1);
    EXPECT_NE(monitor.ErrorOutput().find("\":4241\""), std::string::npos);
}

}  // namespace
}  // namespace vantrel::test
