// Nothing is typed while any window of the program has the keyboard, the main window's own
// guard extended to the settings window and the About box its menu opens, and to the tray menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "PtyPort.h"
#include "VantrelDesktop.h"
#include "keys/LineUnderWay.h"

namespace vantrel::desktoptest {
namespace {

namespace fs = std::filesystem;

// A window of the program, as the main window's menu opens it.
struct OwnWindow {
    const char* name;
    int downPresses;  // from the top of the main window's menu
    TextId caption;
};

void PrintTo(const OwnWindow& w, std::ostream* os) {
    *os << w.name;
}

class OwnWindowsDesktop : public VantrelDesktop {
  protected:
    // The log's row for the reading whose raw line holds `raw`; empty until it is written.
    std::string LogRow(const std::string& raw) {
        if (!fs::exists(logs)) return {};
        for (const auto& entry : fs::directory_iterator(logs)) {
            const std::string text = ReadFile(entry.path());
            const auto at = text.find(raw);
            if (at == std::string::npos) continue;
            const auto start = text.rfind('\n', at);
            return text.substr(start == std::string::npos ? 0 : start + 1,
                               text.find('\n', at) - (start == std::string::npos ? 0 : start + 1));
        }
        return {};
    }

    bool Shown(TextId caption) {
        Geometry where;
        return session.FindWindow(Text(UiLanguage::English, caption), where, true);
    }

    // The scale prints after a silence: bytes at once after the opening may end a line begun
    // before it, and are no reading.
    static void WaitForTheScalesSilence() {
        std::this_thread::sleep_for(kLineUnderWayWindow + 64 * kSlowestByteTime);
    }

    // Writes the reading whose raw line holds `weight` and waits for its log row; true when
    // that row says nothing was typed (the typed text is the field between the status and
    // the raw line).
    bool ReadingLoggedUntyped(PtyPort& scale, const std::string& weight) {
        const std::string raw = "ST,+" + weight + "  g\r\n";
        scale.Write(raw);
        if (!WaitFor([&] { return !LogRow(weight).empty(); })) {
            ADD_FAILURE() << "the reading is not logged";
            return false;
        }
        const std::string row = LogRow(weight);
        const std::string untyped = ",stable,,\"ST,+" + weight + "  g\\r\\n\"";
        if (row.find(untyped) != std::string::npos) return true;
        ADD_FAILURE() << "something was typed: " << row;
        return false;
    }

    fs::path logs = session.folder() / "logs";
};

class OwnWindows : public OwnWindowsDesktop, public ::testing::WithParamInterface<OwnWindow> {};

// The reading that arrives while the program's window has the keyboard is read and logged, but
// typed nowhere: its CR would otherwise press the window's default button. The next reading,
// once the text window has the keyboard again, is typed there alone.
TEST_P(OwnWindows, AReadingWhileTheWindowHasTheKeyboardIsNotTypedIntoIt) {
    fs::create_directories(logs);
    PtyPort scale(kPort, session.configHome());
    pid_t vantrel = -1;
    // No tray host: the window stays on the screen with the port open.
    ASSERT_TRUE(StartOnOpenPort("LogFolder=" + logs.string() + "\n", vantrel))
        << ReadFile(dumpFile());
    Geometry main;
    ASSERT_TRUE(WaitFor([&] {
        return session.FindWindow(Caption(UiLanguage::English), main, true);
    })) << "the main window is not on the screen";
    ChooseWindowMenuItem(main, GetParam().downPresses);
    const std::string caption = Text(UiLanguage::English, GetParam().caption);
    ASSERT_TRUE(WaitFor([&] { return Shown(GetParam().caption); })) << caption << " did not open";
    ASSERT_TRUE(session.Xdotool("search --name '^" + caption + "$' windowfocus --sync"));
    WaitForTheScalesSilence();

    EXPECT_TRUE(ReadingLoggedUntyped(scale, "00001.25"));
    EXPECT_TRUE(Shown(GetParam().caption)) << "the reading's CR closed " << caption;

    ASSERT_TRUE(session.Xdotool("search --name vantrel-text-window windowfocus --sync"));
    ASSERT_NO_THROW(scale.Write("ST,+00002.25  g\r\n"));
    EXPECT_TRUE(TypedIs("ST,+00002.25  g\n")) << Typed();
    EXPECT_TRUE(Shown(GetParam().caption));
}

// The tray menu holds the keyboard without the focus: a reading that arrives while it is open
// is read and logged but typed nowhere, or its CR would choose the item highlighted.
TEST_F(OwnWindowsDesktop, AReadingWhileTheTrayMenuIsOpenIsNotTypedIntoIt) {
    fs::create_directories(logs);
    ASSERT_TRUE(session.StartTrayHost());
    PtyPort scale(kPort, session.configHome());
    pid_t vantrel = -1;
    ASSERT_TRUE(StartOnOpenPort("LogFolder=" + logs.string() + "\n", vantrel))
        << ReadFile(dumpFile());
    ASSERT_TRUE(WaitForUi({{"inTray", "1"}}));
    ASSERT_NO_FATAL_FAILURE(OpenTrayMenu());
    ASSERT_TRUE(HighlightTrayMenuItem(static_cast<int>(TrayMenuPosition(kCmdRecovery))))
        << ReadFile(dumpFile());
    WaitForTheScalesSilence();

    EXPECT_TRUE(ReadingLoggedUntyped(scale, "00001.25"));
    EXPECT_TRUE(WaitForUi({{"trayMenu", "1"}, {"inTray", "1"}})) << "the reading chose an item";

    ASSERT_TRUE(session.Xdotool("key Escape"));
    ASSERT_TRUE(WaitForUi({{"trayMenu", "0"}})) << "the tray menu did not close";
    ASSERT_NO_THROW(scale.Write("ST,+00002.25  g\r\n"));
    EXPECT_TRUE(TypedIs("ST,+00002.25  g\n")) << Typed();
    EXPECT_EQ(Ui()["inTray"], "1");
}

INSTANTIATE_TEST_SUITE_P(MenuWindows, OwnWindows,
                         ::testing::Values(OwnWindow{"AboutBox", 1, TextId::AboutCaption},
                                           OwnWindow{"SettingsWindow", 2, TextId::SettingsCaption}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::desktoptest
