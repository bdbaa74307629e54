// The settings window in each language at 100% and 150%: every control whole and apart from the
// others, the line and reading groups' among them, and the whole window on the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "VantrelDesktop.h"

namespace vantrel::desktoptest {
namespace {

// A control as the dump places it (see the program's ControlPlacement).
struct PlacedControl {
    std::string kind, name, group;
    Geometry place;
    int neededWidth = 0, neededHeight = 0;
};

Geometry ParseRect(const std::string& text) {
    Geometry g;
    std::sscanf(text.c_str(), "%d,%d,%d,%d", &g.x, &g.y, &g.width, &g.height);
    return g;
}

PlacedControl ParseControl(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
    fields.resize(5);
    PlacedControl c{fields[0], fields[1], fields[2], ParseRect(fields[3])};
    std::sscanf(fields[4].c_str(), "%d,%d", &c.neededWidth, &c.neededHeight);
    return c;
}

bool Inside(const Geometry& inner, const Geometry& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool Overlap(const Geometry& a, const Geometry& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string Describe(const PlacedControl& c) {
    return c.kind + " '" + c.name + "' at " + std::to_string(c.place.x) + "," +
           std::to_string(c.place.y) + " " + std::to_string(c.place.width) + "x" +
           std::to_string(c.place.height) + ", needs " + std::to_string(c.neededWidth) + "x" +
           std::to_string(c.neededHeight);
}

const PlacedControl* Named(const std::vector<PlacedControl>& controls, const std::string& name) {
    for (const PlacedControl& c : controls) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

// The window as the dump places it.
struct PlacedWindow {
    std::vector<PlacedControl> controls;
    Geometry area, frame, screen;
};

PlacedWindow ParseWindow(const std::string& dump) {
    PlacedWindow window;
    for (const std::string& line : test::UiDumpValues(dump, "settingsControl")) {
        window.controls.push_back(ParseControl(line));
    }
    auto rect = [&](const char* key) {
        const auto values = test::UiDumpValues(dump, key);
        return values.empty() ? Geometry{} : ParseRect(values.front());
    };
    window.area = rect("settingsArea");
    window.frame = rect("settingsFrame");
    window.screen = rect("settingsScreen");
    return window;
}

// Everything wrong with the window's placement, one line each; empty when each control lies
// whole inside the window and its group, with room for its text, covering no other, and the
// window lies on the screen.
std::string PlacementFaults(const PlacedWindow& window) {
    std::ostringstream faults;
    const Geometry inside{0, 0, window.area.width, window.area.height};
    const auto& controls = window.controls;
    for (const PlacedControl& control : controls) {
        if (!Inside(control.place, inside)) faults << Describe(control) << " leaves the window\n";
        if (const PlacedControl* group = Named(controls, control.group);
            group != nullptr && !Inside(control.place, group->place)) {
            faults << Describe(control) << " leaves its group " << Describe(*group) << "\n";
        }
        if (control.place.width < control.neededWidth ||
            control.place.height < control.neededHeight) {
            faults << Describe(control) << " is cut\n";
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const PlacedControl& a = controls[i];
            const PlacedControl& b = controls[j];
            if (a.group == b.name || b.group == a.name) continue;  // a group and its own
            if (Overlap(a.place, b.place))
                faults << Describe(a) << " covers " << Describe(b) << "\n";
        }
    }
    if (!Inside(window.frame, window.screen)) {
        faults << "the window " << window.frame.width << "x" << window.frame.height << " at "
               << window.frame.x << "," << window.frame.y << " leaves the screen "
               << window.screen.width << "x" << window.screen.height << "\n";
    }
    return faults.str();
}

struct WindowCase {
    const char* name;
    const char* lang;
    UiLanguage language;
    const char* percent;
    double scaleFactor;
    const char* screen;  // what such a desktop usually has
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name << " at " << c.percent << "%";
}

class SettingsWindowLayout : public VantrelDesktop,
                             public ::testing::WithParamInterface<WindowCase> {
  protected:
    SettingsWindowLayout() : VantrelDesktop(GetParam().screen) {}
    void TearDown() override { unsetenv("QT_SCALE_FACTOR"); }

    // The settings window opened from the tray menu, once the dump places its controls.
    bool OpenSettingsWindow(const std::string& values) {
        // A port of the test's own: no test may depend on the machine's COM1 being free.
        WriteProfile("ScaleComPort=" + std::to_string(kPort - 1) + "\n" + values);
        StartVantrel();
        if (!WaitForUi({{"inTray", "1"}})) return false;
        ChooseTrayMenuItem(5);  // "Settings..."
        return WaitFor([&] { return !ParseWindow(ReadFile(dumpFile())).controls.empty(); });
    }

    // A click in the middle of `control`; the dump counts in pixels before the scale factor.
    bool ClickOn(const PlacedWindow& window, const PlacedControl& control) {
        const double scale = GetParam().scaleFactor;
        const int x =
            static_cast<int>((window.area.x + control.place.x + control.place.width / 2) * scale);
        const int y =
            static_cast<int>((window.area.y + control.place.y + control.place.height / 2) * scale);
        return session.Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) +
                               " click 1");
    }

    PtyPort scale{kPort, session.configHome()};
};

TEST_P(SettingsWindowLayout, EveryControlIsWholeApartAndOnTheScreen) {
    const WindowCase& c = GetParam();
    setenv("LANG", c.lang, 1);
    setenv("QT_SCALE_FACTOR", std::to_string(c.scaleFactor).c_str(), 1);
    ASSERT_TRUE(session.StartTrayHost());
    // The reading chosen: its template and the choices that go with it are open to the user.
    ASSERT_TRUE(OpenSettingsWindow("TypeWhat=1\n")) << ReadFile(dumpFile());
    const std::string dump = ReadFile(dumpFile());
    const PlacedWindow window = ParseWindow(dump);

    // The line group and the "what to type" group, each control in its own group.
    const std::vector<std::pair<std::string, std::vector<std::string>>> groups = {
        {"settings-line",
         {"settings-data-bits", "settings-parity", "settings-stop-bits", "settings-flow",
          "settings-dtr-rts", Text(c.language, TextId::SettingsDataBits),
          Text(c.language, TextId::SettingsParity), Text(c.language, TextId::SettingsStopBits),
          Text(c.language, TextId::SettingsFlow)}},
        {"settings-what-to-type",
         {"settings-as-sent", "settings-reading", "settings-template", "settings-template-check",
          "settings-decimal-mark", "settings-unparsed", "settings-log-folder",
          "settings-log-choose", Text(c.language, TextId::ReadingDecimalMark),
          Text(c.language, TextId::ReadingUnparsed), Text(c.language, TextId::ReadingLogFolder)}}};
    for (const auto& [group, names] : groups) {
        ASSERT_NE(Named(window.controls, group), nullptr) << group << "\n" << dump;
        for (const std::string& name : names) {
            const PlacedControl* control = Named(window.controls, name);
            ASSERT_NE(control, nullptr) << name << "\n" << dump;
            EXPECT_EQ(control->group, group) << name;
        }
    }
    EXPECT_EQ(PlacementFaults(window), "");
    MaybeScreenshot(std::string("linux-settings-") + c.percent + "-" + c.name + ".png");

    // A field the template does not know: the check under it says so as it is typed, and the
    // window still holds every control whole.
    ASSERT_TRUE(ClickOn(window, *Named(window.controls, "settings-template")));
    ASSERT_TRUE(session.Xdotool("key End type --delay 60 ' {weight}'"));
    // After the default "{value}".
    const std::string says =
        Text(c.language, TextId::ReadingUnknownField) + std::string(" {weight}");
    EXPECT_TRUE(WaitFor([&] {
        const std::string now = ReadFile(dumpFile());
        return ReadUiDump(dumpFile())["templateCheck"] == says &&
               PlacementFaults(ParseWindow(now)).empty();
    })) << PlacementFaults(ParseWindow(ReadFile(dumpFile())))
        << ReadFile(dumpFile());

    ASSERT_TRUE(session.Xdotool("key Escape"));
    EXPECT_TRUE(WaitForUi({{"settingsWindow", "0"}})) << ReadFile(dumpFile());
}

// 150% is the scale of a 1920x1080 desktop; 100% the tests' usual screen.
INSTANTIATE_TEST_SUITE_P(
    LanguagesAndScales, SettingsWindowLayout,
    ::testing::Values(
        WindowCase{"en", "C", UiLanguage::English, "100", 1.0, "1024x768x24"},
        WindowCase{"zh_hans", "zh_CN.UTF-8", UiLanguage::Simplified, "100", 1.0, "1024x768x24"},
        WindowCase{"zh_hant", "zh_TW.UTF-8", UiLanguage::Traditional, "100", 1.0, "1024x768x24"},
        WindowCase{"en", "C", UiLanguage::English, "150", 1.5, "1920x1080x24"},
        WindowCase{"zh_hans", "zh_CN.UTF-8", UiLanguage::Simplified, "150", 1.5, "1920x1080x24"},
        WindowCase{"zh_hant", "zh_TW.UTF-8", UiLanguage::Traditional, "150", 1.5, "1920x1080x24"}),
    [](const auto& info) { return std::string(info.param.name) + "_" + info.param.percent; });

}  // namespace
}  // namespace vantrel::desktoptest
