// Nothing is typed while any window of the program has the keyboard, the main window's own
// guard extended to the settings window and the About box its menu opens.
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

class OwnWindows : public VantrelDesktop, public ::testing::WithParamInterface<OwnWindow> {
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

    fs::path logs = session.folder() / "logs";
};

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
    // The scale prints after a silence: bytes at once after the opening may end a line begun
    // before it, and are no reading.
    std::this_thread::sleep_for(kLineUnderWayWindow + 64 * kSlowestByteTime);

    ASSERT_NO_THROW(scale.Write("ST,+00001.25  g\r\n"));
    ASSERT_TRUE(WaitFor([&] { return !LogRow("+00001.25").empty(); }))
        << "the reading is not logged";
    const std::string row = LogRow("+00001.25");
    // The typed text is the field between the status and the raw line.
    EXPECT_NE(row.find(",stable,,\"ST,+00001.25  g\\r\\n\""), std::string::npos)
        << "something was typed: " << row;
    EXPECT_TRUE(Shown(GetParam().caption)) << "the reading's CR closed " << caption;

    ASSERT_TRUE(session.Xdotool("search --name vantrel-text-window windowfocus --sync"));
    ASSERT_NO_THROW(scale.Write("ST,+00002.25  g\r\n"));
    EXPECT_TRUE(TypedIs("ST,+00002.25  g\n")) << Typed();
    EXPECT_TRUE(Shown(GetParam().caption));
}

INSTANTIATE_TEST_SUITE_P(MenuWindows, OwnWindows,
                         ::testing::Values(OwnWindow{"AboutBox", 1, TextId::AboutCaption},
                                           OwnWindow{"SettingsWindow", 2, TextId::SettingsCaption}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::desktoptest
