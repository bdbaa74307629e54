// The program's three hot keys against the real desktop portal on a headless KDE Plasma
// (kwin_wayland --virtual, which also serves kglobalaccel, with xdg-desktop-portal and its KDE
// backend started by the bus): the request's, zero's and tare's shortcuts go to the portal in one
// session and one BindShortcuts call, and the window reads the desktop's answer for each.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "KdeSession.h"
#include "WaylandTestKit.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Plasma 5.27's portal answers a program that is not a sandboxed app (no app id reaches the
// backend from xdg-desktop-portal 1.16) with success and an empty list of bound shortcuts: the
// call was taken as it is, and each key is then said to be unavailable on its own.
TEST(KdeHotKeys, TheThreeShortcutsGoToTheRealPortalInOneCallAndEachGetsItsAnswer) {
    KdeSession kde;
    const std::string config = std::string(getenv("XDG_CONFIG_HOME")) + "/MarloVantrel";
    std::filesystem::create_directories(config);
    std::ofstream(config + "/vantrel.ini")
        << "[[SET]]\nAskScale=2\nZeroHotKey=858\nTareHotKey=852\n";
    setenv("LANG", "C", 1);
    const std::string dump = kde.runtimeDir() + "/ui.txt";
    ChildProcess program({VANTREL_BINARY, "--dump-ui", dump});
    for (const char* key : {"hotKey", "zeroHotKey", "tareHotKey"}) {
        EXPECT_EQ(WaitForDumpValue(dump, key, "unavailable", 20s), "unavailable") << key;
    }
    program.Signal(SIGTERM);
    program.Wait(10s);
    const std::string said = program.ErrorOutput();
    EXPECT_EQ(Count(said, "did not bind"), 3u) << said;
    for (const char* trigger : {"CTRL+SHIFT+F9", "CTRL+ALT+z", "CTRL+ALT+t"}) {
        EXPECT_NE(said.find(std::string("did not bind ") + trigger + " (answer 0, bound: none)"),
                  std::string::npos)
            << said;
    }
    EXPECT_EQ(said.find("refused"), std::string::npos) << said;
}

}  // namespace
}  // namespace vantrel::test
