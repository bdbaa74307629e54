// The settings window's last lines and the user's own format, with a pseudo-terminal scale that
// prints a format no reader knows: the lines read as nothing, then as readings under the pattern
// typed, and once it is stored "stable readings only" types the stable lines and no others.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "VantrelDesktop.h"

namespace vantrel::desktoptest {
namespace {

class OwnFormatDesktop : public VantrelDesktop {
  protected:
    // The middle of the control named `name`, on the screen, from the window's dump.
    bool ControlCentre(const std::string& name, int& x, int& y) {
        const std::string dump = ReadFile(dumpFile());
        const auto area = test::UiDumpValues(dump, "settingsArea");
        if (area.empty()) return false;
        int ax = 0, ay = 0;
        std::sscanf(area.front().c_str(), "%d,%d", &ax, &ay);
        for (const std::string& control : test::UiDumpValues(dump, "settingsControl")) {
            const std::string key = "|" + name + "|";
            const auto at = control.find(key);
            if (at == std::string::npos) continue;
            // kind|name|group|x,y,width,height|...
            const auto place = control.find('|', at + key.size()) + 1;
            int cx = 0, cy = 0, width = 0, height = 0;
            std::sscanf(control.c_str() + place, "%d,%d,%d,%d", &cx, &cy, &width, &height);
            x = ax + cx + width / 2;
            y = ay + cy + height / 2;
            return true;
        }
        return false;
    }

    bool ClickOn(const std::string& name) {
        int x = 0, y = 0;
        return ControlCentre(name, x, y) && session.Xdotool("mousemove " + std::to_string(x) + " " +
                                                            std::to_string(y) + " click 1");
    }

    bool LastLinesShow(const std::string& moving, const std::string& stable) {
        return WaitFor([&] {
            const std::string shown = Ui()["lastLines"];
            return shown.find(moving) != std::string::npos &&
                   shown.find(stable) != std::string::npos;
        });
    }
};

TEST_F(OwnFormatDesktop, ThePatternTypedReadsTheLastLinesAndTheFilterUsesItOnceStored) {
    ASSERT_TRUE(session.StartTrayHost());
    PtyPort scale(kPort, session.configHome());
    pid_t vantrel = -1;
    ASSERT_TRUE(StartOnOpenPort("", vantrel)) << ReadFile(dumpFile());
    ASSERT_NO_THROW(scale.Write("W: 1.5 kg MO\r\nW: 2.5 kg ST\r\n"));
    ASSERT_TRUE(WaitForUi({{"inTray", "1"}}));
    ChooseTrayMenuItem(5);  // "Settings..."
    ASSERT_TRUE(WaitForUi({{"settingsWindow", "1"}})) << ReadFile(dumpFile());
    // Shown is not yet focused on a loaded machine: the keys below went elsewhere once.
    const std::string caption = Text(UiLanguage::English, TextId::SettingsCaption);
    ASSERT_TRUE(session.Xdotool("search --sync --name '^" + caption + "$' windowfocus --sync"));
    // "Type stable readings only" by keyboard: the focus starts on the pause between
    // characters; then how characters are typed, after each reading, the checked "Off".
    ASSERT_TRUE(session.Xdotool("key --delay 80 Tab Tab Tab Tab space"));
    // The window may still be mapping when the first click comes: click again, as a user would.
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        ASSERT_TRUE(ClickOn("settings-last-lines")) << ReadFile(dumpFile());
        opened = WaitFor([&] { return !Ui()["lastLines"].empty(); }, std::chrono::seconds(3));
    }
    ASSERT_TRUE(opened) << ReadFile(dumpFile());
    EXPECT_TRUE(
        LastLinesShow("W: 1.5 kg MO\\r\\n => no reading", "W: 2.5 kg ST\\r\\n => no reading"))
        << ReadFile(dumpFile());

    // The pattern's field has the focus. Half typed, the pattern is at fault and says so in words.
    ASSERT_TRUE(session.Xdotool("type --delay 40 'W:{value} {unit} {status:ST=stable,MO'"));
    const std::string unclosed = Text(UiLanguage::English, TextId::OwnFaultUnclosed);
    EXPECT_TRUE(WaitFor([&] { return Ui()["ownFormatCheck"].starts_with(unclosed); }))
        << ReadFile(dumpFile());
    ASSERT_TRUE(session.Xdotool("type --delay 40 '=moving}'"));
    EXPECT_TRUE(LastLinesShow("W: 1.5 kg MO\\r\\n => own, moving, 1.5 kg",
                              "W: 2.5 kg ST\\r\\n => own, stable, 2.5 kg"))
        << ReadFile(dumpFile());
    MaybeScreenshot("linux-settings-own-format.png");
    // Its OK puts the pattern in the settings window, whose OK stores it.
    ASSERT_TRUE(session.Xdotool("key Return"));
    EXPECT_TRUE(WaitFor([&] { return Ui()["lastLines"].empty(); })) << ReadFile(dumpFile());

    ASSERT_TRUE(session.Xdotool("key Return"));
    ASSERT_TRUE(WaitForUi({{"settingsWindow", "0"}})) << ReadFile(dumpFile());
    EXPECT_TRUE(WaitForUi({{"ownFormat", "W:{value} {unit} {status:ST=stable,MO=moving}"}}))
        << ReadFile(dumpFile());
    EXPECT_NE(Ui()["settings"].find("stable:1"), std::string::npos) << Ui()["settings"];
    EXPECT_NE(ReadFile(session.profileFile()).find("OwnFormat="), std::string::npos);
    ASSERT_TRUE(session.Xdotool("search --name vantrel-text-window windowfocus --sync"));
    // Typed as sent before the filter was on.
    const std::string before = Typed();
    ASSERT_NO_THROW(scale.Write("W: 3.5 kg MO\r\nW: 4.5 kg ST\r\nW: 5.5 kg MO\r\n"));
    ASSERT_NO_THROW(scale.Write("W: 6.5 kg ST\r\n"));
    EXPECT_TRUE(TypedIs(before + "W: 4.5 kg ST\nW: 6.5 kg ST\n")) << Typed();
}

}  // namespace
}  // namespace vantrel::desktoptest
