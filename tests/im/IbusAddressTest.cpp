// Where the program looks for IBus's bus: the variable first, else the daemon's file for the
// display (X, or without one the Wayland socket), read only while the daemon named in it runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "IbusAddress.h"

namespace vantrel {
namespace {

class IbusAddressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("IBUS_ADDRESS");
        folder = std::filesystem::temp_directory_path() /
                 ("vantrel-ibus-address-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void WriteFile(const std::string& display, const std::string& pid) {
        const std::filesystem::path file = IbusAddressFile(display, folder.string());
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "# written by ibus-daemon\nIBUS_ADDRESS=unix:abstract=/tmp/bus-1\n"
                            << "IBUS_DAEMON_PID=" << pid << "\n";
    }

    std::filesystem::path folder;
};

struct FileCase {
    const char* display;  // $DISPLAY's form, or $WAYLAND_DISPLAY's
    const char* tail;     // after the machine id
};

class IbusAddressFileName : public ::testing::TestWithParam<FileCase> {};

// The names ibus-daemon 1.5.27 and Fcitx 5's IBus front end wrote here, with DISPLAY or with
// WAYLAND_DISPLAY alone.
TEST_P(IbusAddressFileName, FollowsTheDisplaysHostAndNumberOrTheWaylandSocket) {
    const std::string file = IbusAddressFile(GetParam().display, "/c");
    ASSERT_EQ(file.rfind("/c/ibus/bus/", 0), 0u) << file;
    const std::string tail = GetParam().tail;
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail) << file;
    // The machine id, 32 hex digits, stands between the folder and the tail.
    EXPECT_EQ(file.size(), std::string("/c/ibus/bus/").size() + 32 + tail.size()) << file;
}

INSTANTIATE_TEST_SUITE_P(Displays, IbusAddressFileName,
                         ::testing::Values(FileCase{":0", "-unix-0"}, FileCase{":77.0", "-unix-77"},
                                           FileCase{"box:3", "-box-3"},
                                           FileCase{"wayland-0", "-unix-wayland-0"},
                                           FileCase{"wayland-gnome", "-unix-wayland-gnome"}));

TEST_F(IbusAddressTest, TheVariableComesFirst) {
    WriteFile(":5", std::to_string(getpid()));
    setenv("IBUS_ADDRESS", "unix:path=/run/ibus-here", 1);
    EXPECT_EQ(IbusAddress(":5", folder.string()), "unix:path=/run/ibus-here");
    unsetenv("IBUS_ADDRESS");
}

TEST_F(IbusAddressTest, TheFileNamesTheBusWhileItsDaemonRuns) {
    WriteFile(":5", std::to_string(getpid()));
    EXPECT_EQ(IbusAddress(":5", folder.string()), "unix:abstract=/tmp/bus-1");
    EXPECT_EQ(IbusAddress(":6", folder.string()), "");
}

// A Wayland session without Xwayland has no DISPLAY: the daemon's file is named after the socket.
TEST_F(IbusAddressTest, OnWaylandTheSocketsFileNamesTheBus) {
    WriteFile("wayland-kde", std::to_string(getpid()));
    EXPECT_EQ(IbusAddress("wayland-kde", folder.string()), "unix:abstract=/tmp/bus-1");
    EXPECT_EQ(IbusAddress("wayland-0", folder.string()), "");
    EXPECT_EQ(IbusAddress("", folder.string()), "");
}

TEST_F(IbusAddressTest, AFileLeftByADeadDaemonNamesNone) {
    WriteFile(":5", "999999999");
    EXPECT_EQ(IbusAddress(":5", folder.string()), "");
}

}  // namespace
}  // namespace vantrel
