// The program's file replaced under the running program, as a package upgrade does: the autostart
// entry it writes and the restart after a language change both name the file now installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "VantrelDesktop.h"

namespace vantrel::desktoptest {
namespace {

class UpgradedUnderTheProgram : public VantrelDesktop {
  protected:
    void SetUp() override {
        VantrelDesktop::SetUp();
        std::filesystem::create_directories(installed.parent_path());
        std::filesystem::copy_file(VANTREL_BINARY, installed);
        ASSERT_TRUE(session.StartTrayHost());
        WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n");
        first = session.Start({installed.string(), "--dump-ui", dumpFile().string()}, "vantrel");
        ASSERT_TRUE(WaitForUi({{"inTray", "1"}})) << ReadFile(dumpFile());
        // As dpkg installs a new version: the new file is renamed over the old one.
        const std::filesystem::path next = installed.string() + ".dpkg-new";
        std::filesystem::copy_file(VANTREL_BINARY, next);
        std::filesystem::rename(next, installed);
    }

    // Whether the process runs the file now at `installed`, by that name.
    bool RunsTheInstalledFile(pid_t pid) {
        const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
        struct stat running {};
        struct stat onDisk {};
        std::error_code ec;
        return std::filesystem::read_symlink(exe, ec) == installed &&
               stat(exe.c_str(), &running) == 0 && stat(installed.c_str(), &onDisk) == 0 &&
               running.st_ino == onDisk.st_ino;
    }

    const std::filesystem::path installed = session.folder() / "usr bin" / "vantrel";
    pid_t first = -1;
    PtyPort scale{kPort, session.configHome()};  // a port of its own, not the machine's COM1
};

TEST_F(UpgradedUnderTheProgram, TheAutostartEntryNamesTheInstalledFile) {
    ChooseTrayMenuItem(5);  // "Settings..."
    ASSERT_TRUE(WaitForUi({{"settingsWindow", "1"}})) << ReadFile(dumpFile());
    // From the pause between characters to "Start with the session", all else at its default.
    ASSERT_TRUE(session.Xdotool("key --delay 80 Tab Tab Tab Tab Tab Tab space Return"));
    ASSERT_TRUE(WaitForUi({{"settingsWindow", "0"}}));
    const std::filesystem::path entry = session.configHome() / "autostart" / "vantrel.desktop";
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(entry); })) << ReadFile(dumpFile());
    const std::string text = ReadFile(entry);
    EXPECT_NE(text.find("\nExec=\"" + installed.string() + "\"\n"), std::string::npos) << text;
}

TEST_F(UpgradedUnderTheProgram, ALanguageChangeStartsTheInstalledFile) {
    Geometry window;
    ASSERT_TRUE(RestoreByDoubleClick(window));
    ASSERT_TRUE(session.Xdotool("mousemove " + std::to_string(window.x + 5) + " " +
                                std::to_string(window.y + window.height / 2) + " click 3"));
    ASSERT_TRUE(WaitForUi({{"windowMenu", "1"}})) << "the window's menu did not open";
    ASSERT_TRUE(session.Xdotool("key --delay 60 Down Down Down Return"));  // Simplified Chinese
    ASSERT_TRUE(WaitFor([&] {
        const auto ui = Ui();
        return ui.count("pid") != 0 && ui.at("pid") != std::to_string(first) &&
               ui.at("caption") == Caption(UiLanguage::Simplified);
    })) << "no new instance: "
        << ReadFile(session.output("vantrel")) << ReadFile(dumpFile());
    const pid_t second = std::stoi(Ui()["pid"]);
    session.Adopt(second);
    EXPECT_TRUE(WaitFor([&] { return session.Ended(first); }));
    EXPECT_TRUE(RunsTheInstalledFile(second));
}

}  // namespace
}  // namespace vantrel::desktoptest
