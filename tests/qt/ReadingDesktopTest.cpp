// Readings typed through the real program in a template's form, with a German desktop's decimal
// comma, and their log in a real folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "PtyPort.h"
#include "VantrelDesktop.h"
#include "keys/LineUnderWay.h"

namespace vantrel::desktoptest {
namespace {

namespace fs = std::filesystem;

class ReadingDesktop : public VantrelDesktop {
  protected:
    // setenv changes the test process itself, so without this a later test in the same run would
    // start its program with German numbers.
    ~ReadingDesktop() override {
        unsetenv("LC_NUMERIC");
        unsetenv("LOCPATH");
    }

    // The program's LC_NUMERIC is German, from a locale compiled here (Debian's `locales`).
    void GermanNumbers() {
        // Call this before StartWith: a child copies the environment when it starts. LOCPATH names
        // the parent folder, in which the C library looks up the folder called de_DE.UTF-8.
        const fs::path locales = session.folder() / "locales";
        fs::create_directories(locales);
        const std::string compile = "localedef -i de_DE -f UTF-8 '" +
                                    (locales / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(compile.c_str()), 0);
        setenv("LOCPATH", locales.c_str(), 1);
        setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    }

    void StartWith(const std::string& values) {
        ASSERT_TRUE(StartOnOpenPort(values, vantrel)) << ReadFile(dumpFile());
        // The scale prints its first line after a silence, as one that prints when its key is
        // pressed does: bytes at once after the opening may end a line begun before it.
        std::this_thread::sleep_for(kLineUnderWayWindow + 64 * kSlowestByteTime);
    }

    pid_t vantrel = -1;
};

TEST_F(ReadingDesktop, TheTemplateTypesEachReadingWithTheDesktopsMarkAndTheLogKeepsIt) {
    GermanNumbers();
    const fs::path logs = session.folder() / "logs";
    fs::create_directories(logs);
    PtyPort scale(kPort, session.configHome());
    StartWith(
        "TypeWhat=1\nReadingTemplate={value}{tab}{unit}{enter}\nDecimalMark=0\n"
        "LogFolder=" +
        logs.string() + "\n");
    ASSERT_TRUE(WaitForUi({{"reading",
                            "what:1,mark:0,unparsed:0,template:{value}{tab}{unit}"
                            "{enter},log:" +
                                logs.string()}}))
        << ReadFile(dumpFile());
    // A line cut by the pty between two writes still comes out as one reading.
    ASSERT_NO_THROW(scale.Write("S S     -0.042 kg\r\nHello\r\nST,+000"));
    ASSERT_NO_THROW(scale.Write("12.30  g\r\n"));
    // The sign and decimals stay while padding goes: +00012.30 becomes 12,30 with its last zero.
    // Hello is no reading, so it is typed as it came, outside the template.
    EXPECT_TRUE(TypedIs("-0,042<Tab>kg\nHello\n12,30<Tab>g\n")) << Typed();

    fs::path file;
    // Typed text does not prove the log is written yet, so this waits for the second reading's
    // value before the rows are checked.
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& entry : fs::directory_iterator(logs)) file = entry.path();
        return !file.empty() && ReadFile(file).find(";12,30;") != std::string::npos;
    }));
    EXPECT_EQ(file.filename().string().rfind("vantrel-", 0), 0u);
    const std::string log = ReadFile(file);
    // rfind with position 0 matches only at the start, so the heading must be the file's first
    // line.
    EXPECT_EQ(log.rfind("time;port;family;value;unit;status;typed;raw\r\n", 0), 0u) << log;
    // A typed text that starts with '-' and is more than a number gets a ' (no formula).
    EXPECT_NE(
        log.find(";COM" + std::to_string(kPort) +
                 ";MT-SICS;-0,042;kg;stable;'-0,042{tab}kg{enter};S S     -0.042 kg\\r\\n\r\n"),
        std::string::npos)
        << log;
    // Keys appear as their template words, and the raw line's CR and LF as visible escapes; the
    // last \r\n is the row's real end.
    EXPECT_NE(log.find(";A&D;12,30;g;stable;12,30{tab}g{enter};ST,+00012.30  g\\r\\n\r\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Hello"), std::string::npos) << log;
}

TEST_F(ReadingDesktop, ALogFolderThatCannotBeWrittenIsSaidOnceAndTypingGoesOn) {
    // A regular file in the folder's place makes opening a log below it fail whatever rights the
    // user running the test has.
    const fs::path notAFolder = session.folder() / "not-a-folder";
    std::ofstream(notAFolder) << "x";
    PtyPort scale(kPort, session.configHome());
    StartWith("TypeWhat=1\nReadingTemplate={value}{enter}\nDecimalMark=1\nLogFolder=" +
              notAFolder.string() + "\n");
    ASSERT_NO_THROW(scale.Write("ST,+00001.50  g\r\n"));
    EXPECT_TRUE(TypedIs("1.50\n")) << Typed();
    EXPECT_TRUE(WaitFor([&] {
        return Ui()["logProblem"].find("The log of readings cannot be written") !=
               std::string::npos;
    })) << ReadFile(dumpFile());
    EXPECT_NE(Ui()["logProblem"].find(notAFolder.string() + "/vantrel-"), std::string::npos)
        << ReadFile(dumpFile());
    EXPECT_NE(Ui()["logProblem"].find("Not a directory"), std::string::npos);
    // A second reading after the reported failure shows that the problem does not stop typing.
    ASSERT_NO_THROW(scale.Write("ST,+00002.50  g\r\n"));
    EXPECT_TRUE(TypedIs("1.50\n2.50\n")) << Typed();
}

}  // namespace
}  // namespace vantrel::desktoptest
