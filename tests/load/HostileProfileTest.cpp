// Profiles a user or another program could leave behind: extreme values, a file that is no INI,
// a folder the program may not write. The program starts, uses the defaults or the rules, and
// keeps running.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "VantrelProcess.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// The profile holds positions counted from 0, so a port is stored as its number less one. The
// tables below write the resulting selections out as 4 and 7, so a change to either constant has
// to be carried into them.
const std::string kPortIndex = std::to_string(VantrelProcess::kPort - 1);
const std::string kBaudIndex = std::to_string(VantrelProcess::kBaud115200);

// A selection of -1 stands for a stored index that fits no list entry, while 0 and 3 are the
// defaults for a value that could not be read at all.
struct HostileCase {
    const char* name;
    std::string profile;  // the whole file
    int portSelected;
    int baudSelected;
    std::string mode;  // as the window holds it
    bool portOpens;    // else one message and the window stays Closed
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

// Takes text rather than numbers so that a case can hold values no int can.
std::string Set(const std::string& port, const std::string& baud, const std::string& mode,
                const std::string& language = "1033") {
    return "[[SET]]\nLanguage=" + language + "\nScaleComPort=" + port + "\nScaleComBaud=" + baud +
           "\nRDataMode=" + mode + "\n";
}

// The leading newline lets a name match only at the start of a line, so an entry on the very first
// line is not found. For ScaleComPort (12 characters) the value starts 14 past the match, after
// the newline and the equals sign. A last line without a newline is taken to its end; a missing
// entry gives an empty string.
std::string EntryOf(const std::string& profile, const std::string& entry) {
    const auto at = profile.find("\n" + entry + "=");
    if (at == std::string::npos) return {};
    const auto start = at + entry.size() + 2;
    return profile.substr(start, profile.find('\n', start) - start);
}

class HostileProfile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileProfile, StartsWithTheDefaultsOrTheRules) {
    const HostileCase& c = GetParam();
    VantrelProcess vantrel;
    vantrel.WriteProfileText(c.profile);
    // The default port must fail on any machine, whatever serial ports it has.
    vantrel.UnplugPort(1);
    vantrel.Start();
    const int messages = vantrel.WaitForStartUp();
    ASSERT_TRUE(vantrel.Running()) << "the program ended at start-up";
    const auto dump = vantrel.Dump();
    // The lookups below need a filled dump, so an empty one ends the test here.
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(dump.at("portSelected"), std::to_string(c.portSelected));
    EXPECT_EQ(dump.at("baudSelected"), std::to_string(c.baudSelected));
    EXPECT_EQ(dump.at("mode"), c.mode);
    EXPECT_EQ(dump.at("portOpen"), c.portOpens ? "1" : "0");
    EXPECT_EQ(messages, c.portOpens ? 0 : 1);
    // Open stores the two selections as they were, before its attempt.
    std::ifstream in(vantrel.ProfilePath());
    const std::string after{std::istreambuf_iterator<char>(in), {}};
    // The rejected index is replaced in the file too: a stored 20 comes back as -1.
    EXPECT_EQ(EntryOf(after, "ScaleComPort"), std::to_string(c.portSelected));
    EXPECT_EQ(EntryOf(after, "ScaleComBaud"), std::to_string(c.baudSelected));
    // A second look after a pause catches a program that starts up properly and ends shortly
    // afterwards.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(vantrel.Running());
}

// A port or baud index that fits an int but no list entry leaves nothing selected, and the port
// stays closed. An odd mode or language does not stop it from opening, and the mode is kept
// unchanged. One step past the int range, as in 2147483648, the default applies instead. In the
// last case the literal is split after \x7f because the E that follows would otherwise count as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Values, HostileProfile,
    ::testing::Values(
        HostileCase{"PortIndexInt32Min", Set("-2147483648", kBaudIndex, "0"), -1, 7, "0", false},
        HostileCase{"PortIndexInt32Max", Set("2147483647", kBaudIndex, "0"), -1, 7, "0", false},
        HostileCase{"PortIndexMinusOne", Set("-1", kBaudIndex, "0"), -1, 7, "0", false},
        HostileCase{"PortIndexPastTheList", Set("20", kBaudIndex, "0"), -1, 7, "0", false},
        HostileCase{"BaudIndexPastTheList", Set(kPortIndex, "8", "0"), 4, -1, "0", false},
        HostileCase{"BaudIndexInt32Min", Set(kPortIndex, "-2147483648", "0"), 4, -1, "0", false},
        HostileCase{"ModeInt32Min", Set(kPortIndex, kBaudIndex, "-2147483648"), 4, 7, "-2147483648",
                    true},
        HostileCase{"ModeInt32Max", Set(kPortIndex, kBaudIndex, "2147483647"), 4, 7, "2147483647",
                    true},
        HostileCase{"LanguageInt32Min", Set(kPortIndex, kBaudIndex, "1", "-2147483648"), 4, 7, "1",
                    true},
        HostileCase{"LanguageInt32Max", Set(kPortIndex, kBaudIndex, "1", "2147483647"), 4, 7, "1",
                    true},
        HostileCase{"ValuesPastInt32ReadAsDefaults",
                    Set("2147483648", "-2147483649", "99999999999", "4294967296"), 0, 3, "0",
                    false},
        HostileCase{"NotAnIniFile",
                    std::string("\x7f"
                                "ELF\x02\x01\x01\0\0[SET\n=\xff\xfe",
                                16),
                    0, 3, "0", false}),
    [](const auto& info) { return std::string(info.param.name); });

// What the translator makes of an out-of-range mode: below 0 acts as Normal, above 2 as
// Only number.
class HostileMode : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// The port must be open before the line is sent and the capture focused before keys are typed, or
// the text could miss its target.
TEST_P(HostileMode, TypesAsTheNearestMode) {
    VantrelProcess vantrel;
    vantrel.WriteProfileText(Set(kPortIndex, kBaudIndex, GetParam().first));
    vantrel.Start();
    ASSERT_EQ(vantrel.WaitForStartUp(), 0);
    ASSERT_TRUE(vantrel.WaitForDump("portOpen", "1", 5s));
    vantrel.FocusCapture();
    vantrel.scale().Write("GS,+12.5kg\r\n");
    const std::string expected = GetParam().second;
    EXPECT_EQ(vantrel.capture().WaitForText(expected.size(), 3s), expected);
    // The wait above is for a number of characters, so surplus keys could still follow; the text
    // is compared again once typing has stopped.
    vantrel.capture().WaitForQuiet(300ms, 2s);
    EXPECT_EQ(vantrel.capture().Text(), expected);
}

INSTANTIATE_TEST_SUITE_P(Extremes, HostileMode,
                         ::testing::Values(std::pair{"-2147483648", "GS,+12.5kg\r"},
                                           std::pair{"2147483647", "+12.5\r"}));

TEST(HostileProfileFolder, ReadOnlyFolderKeepsTheFileAndTheProgramRuns) {
    VantrelProcess vantrel;
    const std::string profile = Set(kPortIndex, kBaudIndex, "1");
    vantrel.WriteProfileText(profile);
    // The file's mode blocks writing in place, the folder's mode blocks creating or renaming a
    // replacement beside it.
    chmod(vantrel.ProfilePath().c_str(), 0444);
    chmod(vantrel.ProfileFolder().c_str(), 0555);
    vantrel.Start(/*asNobody=*/true);
    EXPECT_EQ(vantrel.WaitForStartUp(), 0) << "a profile that cannot be written is no error";
    // Root passes over permission bits, so a run as root proves something only if the program
    // really gave up that user.
    if (geteuid() == 0) {
        std::ifstream status("/proc/" + std::to_string(vantrel.pid()) + "/status");
        std::string line;
        // The empty body is intended: the loop stops with the Uid line still in the string.
        while (std::getline(status, line) && line.rfind("Uid:", 0) != 0) {
        }
        // Ten characters cover the label, a tab and the five digits of the first id, the real one.
        EXPECT_EQ(line.substr(0, 10), "Uid:\t65534") << "the folder would not be read-only";
    }
    EXPECT_TRUE(vantrel.WaitForDump("portOpen", "1", 5s)) << vantrel.DumpText();
    EXPECT_EQ(vantrel.Dump().at("mode"), "1");
    std::ifstream in(vantrel.ProfilePath());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), profile);
    EXPECT_TRUE(vantrel.Running());
    // Without write permission on the folder, an ordinary user could not delete what is in it.
    chmod(vantrel.ProfileFolder().c_str(), 0755);
}

TEST(HostileProfileFolder, AFolderInPlaceOfTheFileGivesTheDefaults) {
    VantrelProcess vantrel;
    // Creates a directory under the file's own name, so the path exists but cannot be read as a
    // profile.
    std::filesystem::create_directories(vantrel.ProfilePath());
    vantrel.UnplugPort(1);
    vantrel.Start();
    EXPECT_EQ(vantrel.WaitForStartUp(), 1) << "port 1 is no device here";
    ASSERT_TRUE(vantrel.Running());
    EXPECT_EQ(vantrel.Dump().at("portSelected"), "0");
    EXPECT_EQ(vantrel.Dump().at("baudSelected"), "3");
    EXPECT_EQ(vantrel.Dump().at("mode"), "0");
}

}  // namespace
}  // namespace vantrel::test
