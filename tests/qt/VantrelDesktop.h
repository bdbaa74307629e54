// The fixture of the desktop program's end-to-end tests: a session, the program, its UI dump.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DesktopSession.h"
#include "PtyPort.h"
#include "UiDump.h"
#include "app/Strings.h"
#include "tray/TrayMenu.h"

namespace vantrel::desktoptest {

using test::PtyPort;

inline constexpr int kPort = 3;
inline const std::string kScaleLine = "ST,+00123.45  g\r\n";
inline const std::string kEscapeEnter =
    "\x1b"
    "E.";

class VantrelDesktop : public ::testing::Test {
  protected:
    VantrelDesktop() = default;
    // A session on a screen of its own size ("WidthxHeightxDepth").
    explicit VantrelDesktop(const std::string& screen) : session(screen) {}

    void SetUp() override {
        ASSERT_TRUE(session.ok()) << "Xvfb did not start";
        setenv("LANG", "C", 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
    }

    void WriteProfile(const std::string& values) {
        std::filesystem::create_directories(session.profileFile().parent_path());
        std::ofstream(session.profileFile()) << "[[SET]]\n" << values;
    }

    pid_t StartVantrel() {
        return session.Start({VANTREL_BINARY, "--dump-ui", dumpFile().string()}, "vantrel");
    }

    std::filesystem::path dumpFile() const { return session.folder() / "ui.dump"; }
    std::map<std::string, std::string> Ui() { return test::ReadUiDump(dumpFile()); }

    // Waits until every key of `want` shows its value in the window's dump.
    bool WaitForUi(const std::map<std::string, std::string>& want) {
        return WaitFor([&] {
            const auto ui = Ui();
            for (const auto& [key, value] : want) {
                const auto it = ui.find(key);
                if (it == ui.end() || it->second != value) return false;
            }
            return true;
        });
    }

    pid_t StartTextWindow() {
        const pid_t pid = session.Start({TEXT_WINDOW_BINARY}, "text");
        WaitFor([&] {
            return ReadFile(session.folder() / "text.err").find("ready") != std::string::npos;
        });
        return pid;
    }
    std::string Typed() { return ReadFile(session.output("text")); }
    // The simulator on a pseudo-terminal of its own, not linked as a port: the terminal's path
    // (its first line of output), or "" when it does not come.
    std::string StartSimDevice(const std::vector<std::string>& options) {
        std::vector<std::string> argv = {SCALE_SIM_BINARY};
        argv.insert(argv.end(), options.begin(), options.end());
        session.Start(argv, "sim");
        std::string device;
        WaitFor([&] {
            const std::string out = ReadFile(session.output("sim"));
            device = out.substr(0, out.find('\n'));
            return out.find('\n') != std::string::npos;
        });
        return device.starts_with("/dev/") ? device : std::string();
    }
    bool TypedIs(const std::string& want) {
        return WaitFor([&] { return Typed() == want; });
    }

    // The profile's port entry plus `values`, then the text window and the program; true once
    // its port is open.
    bool StartOnOpenPort(const std::string& values, pid_t& vantrel) {
        WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n" + values);
        StartTextWindow();
        vantrel = StartVantrel();
        return WaitForUi({{"portOpen", "1"}});
    }

    // The tray icon's centre: trayer's panel holds only our icon.
    bool TrayIconCentre(int& x, int& y) {
        Geometry panel;
        if (!WaitFor([&] { return session.FindWindow("panel", panel, true) && panel.width > 4; })) {
            return false;
        }
        x = panel.x + panel.width / 2;
        y = panel.y + panel.height / 2;
        return true;
    }

    // Double click on the icon; true once the English window is on the screen, at `window`.
    bool RestoreByDoubleClick(Geometry& window) {
        int x = 0, y = 0;
        return TrayIconCentre(x, y) &&
               session.Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) +
                               " click --repeat 2 --delay 80 1") &&
               WaitFor(
                   [&] { return session.FindWindow(Caption(UiLanguage::English), window, true); });
    }

    // Right click on the icon, until the tray menu is open.
    void OpenTrayMenu() {
        int x = 0, y = 0;
        ASSERT_TRUE(TrayIconCentre(x, y));
        // The host may still be embedding the icon when the first click comes: click again,
        // as a user would.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            ASSERT_TRUE(session.Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) +
                                        " click 3"));
            opened = WaitForUi({{"trayMenu", "1"}});
        }
        ASSERT_TRUE(opened) << "the tray menu did not open";
    }

    // The tray menu, then the item at `position` of it (greyed items counted, which the
    // keyboard passes over) by keyboard.
    void ChooseTrayMenuItem(int position) {
        ASSERT_NO_FATAL_FAILURE(OpenTrayMenu());
        MaybeScreenshot("linux-tray-menu.png");
        ASSERT_TRUE(HighlightTrayMenuItem(position)) << ReadFile(dumpFile());
        ASSERT_TRUE(session.Xdotool("key Return"));
        ASSERT_TRUE(WaitForUi({{"trayMenu", "0"}})) << "the tray menu did not close";
    }

    // The dump says the menu is open at aboutToShow, before it is on the screen and holds the
    // keyboard, and a key sent before that goes elsewhere: each key waits for the highlight to
    // move, and one that went elsewhere is sent again.
    bool HighlightTrayMenuItem(int position) {
        const std::string wanted = std::to_string(position);
        for (std::size_t key = 0; key < 3 * kTrayMenu.size(); ++key) {
            const std::string active = Ui()["trayMenuActive"];
            if (active == wanted) return true;
            const bool below = !active.empty() && std::stoi(active) > position;
            if (!session.Xdotool(below ? "key Up" : "key Down")) return false;
            WaitFor([&] { return Ui()["trayMenuActive"] != active; }, std::chrono::seconds(2));
        }
        return false;
    }

    // The window's menu, opened by a right click into the main window at `main`, then the item
    // `downPresses` down from its top by keyboard.
    void ChooseWindowMenuItem(const Geometry& main, int downPresses) {
        ASSERT_TRUE(session.Xdotool("mousemove " + std::to_string(main.x + 5) + " " +
                                    std::to_string(main.y + main.height / 2) + " click 3"));
        ASSERT_TRUE(WaitForUi({{"windowMenu", "1"}})) << "the window's menu did not open";
        std::string keys = "key --delay 60";
        for (int i = 0; i < downPresses; ++i) keys += " Down";
        ASSERT_TRUE(session.Xdotool(keys + " Return"));
    }

    void MaybeScreenshot(const std::string& name) {
        if (const char* folder = std::getenv("VANTREL_SCREENSHOT_DIR")) {
            session.Screenshot(std::filesystem::path(folder) / name);
        }
    }

    std::string Caption(UiLanguage language) { return Text(language, TextId::MainCaption); }

    DesktopSession session;
};

}  // namespace vantrel::desktoptest
