// The INI profile: exact round trips, garbage read as the default, whole-file replacement.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <fstream>
#include <sstream>
#include <thread>

#include "LinuxProfileStore.h"
#include "OwnExecutable.h"
#include "app/UserSettings.h"

namespace vantrel {
namespace {

// Gives each test a fresh folder of its own and two ways round the store, Write and Contents, so
// that the tests can set and compare the file's exact bytes.
class IniProfile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vantrel-ini-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // SetUp does not create "sub", so a test that begins with a store write also requires the
    // store to create the folders it needs.
    std::filesystem::path file() const { return folder_ / "sub" / "vantrel.ini"; }
    void Write(const std::string& text) {
        std::filesystem::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << text;
    }
    // Gives an empty text when the file cannot be opened; a missing file and an empty one look the
    // same here.
    std::string Contents() const {
        std::ifstream in(file(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder_;
};

TEST_F(IniProfile, ValuesRoundTripIncludingNegativesAndLimits) {
    LinuxProfileStore store(file());
    for (std::int32_t value : {0, 1, -1, 2052, INT32_MIN, INT32_MAX}) {
        ASSERT_TRUE(store.WriteProfileInt(kProfileSection, kScaleComPortEntry, value));
        // The default 77 is none of the values tried, so a read that fell back to it cannot pass.
        EXPECT_EQ(store.GetProfileInt(kProfileSection, kScaleComPortEntry, 77), value);
        // A second store knows nothing of the first, so the value has to come from the file.
        EXPECT_EQ(LinuxProfileStore(file()).GetProfileInt(kProfileSection, kScaleComPortEntry, 77),
                  value);
    }
}

TEST_F(IniProfile, SectionHeaderKeepsTheBracketsOfItsName) {
    LinuxProfileStore store(file());
    store.WriteProfileInt(kProfileSection, kLanguageEntry, 3076);
    store.WriteProfileInt(kProfileSection, kRDataModeEntry, -5);
    // The section's name has brackets of its own, and the header adds another pair, which gives
    // "[[SET]]".
    EXPECT_EQ(Contents(), "[[SET]]\nLanguage=3076\nRDataMode=-5\n");
    // A section called SET without the brackets is another section.
    Write("[SET]\nLanguage=2052\n");
    EXPECT_EQ(store.GetProfileInt(kProfileSection, kLanguageEntry, -1), -1);
}

struct Garbage {
    const char* text;
    std::int32_t expected;
};

// Writes each text as the whole profile and reads RDataMode with the default 42, which is the
// expected result wherever the value is not a proper number.
class IniGarbage : public IniProfile, public ::testing::WithParamInterface<Garbage> {};

TEST_P(IniGarbage, ReadsAsTheDefaultUnlessItIsANumber) {
    Write(GetParam().text);
    EXPECT_EQ(LinuxProfileStore(file()).GetProfileInt(kProfileSection, "RDataMode", 42),
              GetParam().expected);
}

// A number counts only if the whole value is one that fits 32 bits: "12x" does not give 12, "0x10"
// gives neither 16 nor 0, and 99999999999 is above 2147483647. Blanks, CRLF, a plus sign and
// another case of the name are accepted. In the last case 7 wins, since the 9 belongs to another
// section.
INSTANTIATE_TEST_SUITE_P(
    Lines, IniGarbage,
    ::testing::Values(Garbage{"[[SET]]\nRDataMode=abc\n", 42}, Garbage{"[[SET]]\nRDataMode=\n", 42},
                      Garbage{"[[SET]]\nRDataMode=12x\n", 42},
                      Garbage{"[[SET]]\nRDataMode=99999999999\n", 42},
                      Garbage{"[[SET]]\nRDataMode=0x10\n", 42}, Garbage{"\x01\xff\xfe[[[\n=\n", 42},
                      Garbage{"[[SET]]\r\n rdatamode = -2 \r\n", -2},
                      Garbage{"garbage\n[[SET]]\nnoise\nRDataMode=+7\n[other]\nRDataMode=9\n", 7}));

TEST_F(IniProfile, WritingMendsGarbageAndKeepsEverythingElse) {
    Write("; mine\n[other]\nScaleComPort=9\n\n[[SET]]\nRDataMode=junk\nLanguage=1033\n");
    LinuxProfileStore store(file());
    // An entry that exists is changed on its own line, junk or not, so the order of the lines
    // stays as it was.
    ASSERT_TRUE(store.WriteProfileInt(kProfileSection, kRDataModeEntry, 1));
    // An entry not there yet is added at the end of its section, here also the end of the file.
    ASSERT_TRUE(store.WriteProfileInt(kProfileSection, kScaleComBaudEntry, 6));
    EXPECT_EQ(Contents(),
              "; mine\n[other]\nScaleComPort=9\n\n[[SET]]\nRDataMode=1\nLanguage=1033\n"
              "ScaleComBaud=6\n");
    // ScaleComPort=9 stands under [other] and must not be found from this section, so the default
    // 0 comes back.
    EXPECT_EQ(store.GetProfileInt(kProfileSection, kScaleComPortEntry, 0), 0);
}

TEST_F(IniProfile, UnreadableFileGivesDefaultsAndAFailedWriteKeepsTheOldValue) {
    LinuxProfileStore store(file());
    EXPECT_EQ(store.GetProfileInt(kProfileSection, kScaleComBaudEntry, 3), 3);  // no file yet
    ASSERT_TRUE(store.WriteProfileInt(kProfileSection, kScaleComBaudEntry, 5));
    if (geteuid() != 0) {  // root reads and writes whatever the modes say
        chmod(file().c_str(), 0);
        EXPECT_EQ(store.GetProfileInt(kProfileSection, kScaleComBaudEntry, 3), 3);
        chmod(file().c_str(), 0600);
    }
    std::filesystem::remove(file());
    // A folder at the file's path makes reading and writing fail for root too, which the mode
    // change above cannot do.
    std::filesystem::create_directories(file());  // a folder where the file should be
    EXPECT_EQ(store.GetProfileInt(kProfileSection, kScaleComBaudEntry, 3), 3);
    EXPECT_FALSE(store.WriteProfileInt(kProfileSection, kScaleComBaudEntry, 4));
}

TEST_F(IniProfile, AProfileTheUserCannotReadStaysAsItWasAfterAModeChange) {
    const std::string profile = "[[SET]]\nScaleComPort=4\nScaleComBaud=7\nLanguage=2052\n";
    Write(profile);
    // A user the folder lets write, but who may not read the file (root reads through modes).
    chmod(folder_.c_str(), 0777);
    // Write access to the folder is what would allow the file to be replaced without being read,
    // so the refusal has to come from the store and not from the folder's mode.
    chmod(file().parent_path().c_str(), 0777);
    // If the store took a file it cannot read for an empty one, writing the mode would lose the
    // port, the baud rate and the language.
    chmod(file().c_str(), 0200);
    // A child does the write because giving up root cannot be undone, and the tests that follow
    // need the old rights.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: after setuid the process would no longer have the right to change
        // it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        LinuxProfileStore store(file());
        // _exit ends the child without running the exit handlers and buffered output it copied
        // from the test program. The status carries the result: 1 if the write claimed success.
        _exit(store.WriteProfileInt(kProfileSection, kRDataModeEntry, 2) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write claimed success, 3: no user to run as";
    // The test itself needs to read the file again before it can compare it.
    chmod(file().c_str(), 0600);
    EXPECT_EQ(Contents(), profile);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file().parent_path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left either
}

TEST_F(IniProfile, WriteLeavesNoTemporaryFileBehind) {
    LinuxProfileStore store(file());
    for (int i = 0; i < 5; ++i) store.WriteProfileInt(kProfileSection, kRDataModeEntry, i);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file().parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

// RDataMode stays 2 throughout while Language is rewritten next to it. A reader that found the
// file cut short or missing would return -99.
TEST_F(IniProfile, ReaderNeverSeesATornFile) {
    // One thread rewrites the profile while another reads it: a reader meeting a half-written
    // file would get the default.
    LinuxProfileStore writer(file());
    // Both entries must be in the file before the reader starts, or its first look could rightly
    // find nothing.
    writer.WriteProfileInt(kProfileSection, kLanguageEntry, 2052);
    writer.WriteProfileInt(kProfileSection, kRDataModeEntry, 2);
    std::atomic<bool> done{false};
    std::thread reader([&] {
        LinuxProfileStore store(file());
        while (!done) {
            // A failed ASSERT leaves only this lambda; the main thread goes on writing and still
            // joins.
            ASSERT_EQ(store.GetProfileInt(kProfileSection, kRDataModeEntry, -99), 2);
        }
    });
    for (int i = 0; i < 300; ++i) writer.WriteProfileInt(kProfileSection, kLanguageEntry, i);
    // The flag has to be set before the join, since the reader loops until it sees it.
    done = true;
    reader.join();
}

// The portal's restore token: text that must come back as written, and never a second entry.
TEST_F(IniProfile, TextValuesRoundTripAndALineBreakIsRefused) {
    LinuxProfileStore store(file());
    EXPECT_EQ(store.GetProfileText(kProfileSection, "PortalRestoreToken", "none"), "none");
    ASSERT_TRUE(store.WriteProfileText(kProfileSection, "PortalRestoreToken", "a1b2-c3_d4"));
    // Writing a number must carry the text entry along unchanged.
    store.WriteProfileInt(kProfileSection, kRDataModeEntry, 2);
    // Names are found whatever their case.
    EXPECT_EQ(LinuxProfileStore(file()).GetProfileText(kProfileSection, "portalrestoretoken", ""),
              "a1b2-c3_d4");
    // Written as it is, this value would put a line "RDataMode=0" into the profile, a second entry
    // beside the real one.
    EXPECT_FALSE(store.WriteProfileText(kProfileSection, "PortalRestoreToken", "x\nRDataMode=0"));
    EXPECT_FALSE(store.WriteProfileText(kProfileSection, "PortalRestoreToken", "x\r"));
    EXPECT_EQ(Contents(), "[[SET]]\nPortalRestoreToken=a1b2-c3_d4\nRDataMode=2\n");
}

// An own request is sent to the scale byte for byte: "W " must still be "W " after a restart.
// A text with a blank or a quote at both ends is written in quotes, as the INI custom has it.
TEST_F(IniProfile, TextValuesKeepTheirBlanksAcrossARestart) {
    struct Case {
        std::string value, stored;
    };
    // A blank at one end is enough for quotes, but a quote at one end is not: "x with a single
    // quote is stored as it is. A value already in quotes gets a second pair, because reading
    // takes one pair off.
    for (const Case& c :
         {Case{"W ", "\"W \""}, Case{" W", "\" W\""}, Case{"W \t", "\"W \t\""},
          Case{"\tP\\r  ", "\"\tP\\r  \""}, Case{"  ", "\"  \""}, Case{"a = b ", "\"a = b \""},
          Case{"\"x\"", "\"\"x\"\""}, Case{"\"x", "\"x"}, Case{"P\\r", "P\\r"}, Case{"", ""}}) {
        const std::string& value = c.value;
        // A new store for the write and another for the read stand for the restart.
        ASSERT_TRUE(
            LinuxProfileStore(file()).WriteProfileText(kProfileSection, kOwnRequestEntry, value));
        EXPECT_EQ(Contents(), "[[SET]]\nAskOwnRequest=" + c.stored + "\n");
        EXPECT_EQ(LinuxProfileStore(file()).GetProfileText(kProfileSection, kOwnRequestEntry, "-"),
                  value)
            << "[" << value << "]";
    }
}

// Profiles written by hand: indented lines, blanks around the name and the value, CRLF line ends
// and comments still read; a value in quotes keeps what is inside them.
TEST_F(IniProfile, HandWrittenLinesReadWithTheBlanksAroundNameAndValueLeftOut) {
    Write(
        "\t[[SET]] \r\n  askownrequest =W \r\n ; AskHotKey=9\r\n\tRDataMode = 2 \r\n"
        "  PortalRestoreToken = tok\r\nReadingTemplate = \" {value} \" \r\n");
    LinuxProfileStore store(file());
    // The blank after W is lost because the value is not in quotes; the ReadingTemplate value
    // below keeps its inner blanks because it is.
    EXPECT_EQ(store.GetProfileText(kProfileSection, kOwnRequestEntry, "-"), "W");
    EXPECT_EQ(store.GetProfileText(kProfileSection, "PortalRestoreToken", "-"), "tok");
    EXPECT_EQ(store.GetProfileText(kProfileSection, "ReadingTemplate", "-"), " {value} ");
    EXPECT_EQ(store.GetProfileInt(kProfileSection, kRDataModeEntry, 0), 2);
    // A line that begins with a semicolon is no entry, neither under its name with the semicolon
    // nor, below, without it.
    EXPECT_EQ(store.GetProfileText(kProfileSection, "; AskHotKey", "-"), "-");
    EXPECT_EQ(store.GetProfileInt(kProfileSection, "AskHotKey", 0), 0);
}

TEST(IniPath, ProfileIsNamedAfterTheExecutableInTheUsersConfigFolder) {
    setenv("XDG_CONFIG_HOME", "/tmp/cfg-test", 1);
    EXPECT_EQ(LinuxProfileStore::DefaultPath("vantrel"), "/tmp/cfg-test/MarloVantrel/vantrel.ini");
    // With XDG_CONFIG_HOME gone the path has to fall back to .config under HOME.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(LinuxProfileStore::DefaultPath("scale2"), "/home/u/.config/MarloVantrel/scale2.ini");
    // This is the name of the test program itself, so renaming its build target means changing it
    // here.
    EXPECT_EQ(ExecutableBaseName(), "desktop_unit_tests");
}

}  // namespace
}  // namespace vantrel
