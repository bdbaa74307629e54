// The reading log in a real folder, a folder the user may not write, and the locale's mark.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "LinuxReadingPlatform.h"
#include "output/ReadingLog.h"
#include "readings/ScaleReading.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder for the log. The process id and the test's name are part of the
// folder's name, so test programs running side by side do not meet in it.
class LogFolder : public ::testing::Test {
  protected:
    LogFolder() {
        folder_ = fs::temp_directory_path() /
                  ("vantrel-log-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~LogFolder() override {
        // One test takes away the write permission, without which the files inside could not be
        // removed.
        chmod(folder_.c_str(), 0700);
        fs::remove_all(folder_);
    }
    // The line must be one that ParseScaleReading accepts, as its result is used unchecked. The
    // same line is also kept as the raw text.
    static LogEntry Entry(const LocalTime& time, const std::string& line,
                          const std::string& typed) {
        return {time, "COM7", *ParseScaleReading(line), typed, line};
    }
    std::string Contents(const std::string& name) {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder_;
};

TEST_F(LogFolder, RowsGoIntoTheDaysFileUnderItsHeader) {
    LinuxReadingPlatform platform;
    // The last number is the offset from UTC in minutes: 60 becomes "+01:00" in the rows.
    const LocalTime now{2026, 12, 16, 9, 30, 0, 60};
    {
        // The block ends the log's life before the file is read, so that the rows are in it by
        // then.
        ReadingLog log(platform, folder_.string(), NumberForm(","), "cannot");
        log.Add(Entry(now, "ST,+00012.30  g\r\n", "\xE9\x87\x8D 12,30{enter}"));
        log.Add(Entry(now, "S S     -0.042 kg\r\n", "-0,042"));
    }
    // With a decimal comma the columns are parted by semicolons. "+00012.30" loses its sign and
    // leading zeros and becomes "12,30", and the line end of the raw text is written out as
    // visible characters.
    EXPECT_EQ(Contents("vantrel-2026-12-16.csv"),
              "time;port;family;value;unit;status;typed;raw\r\n"
              "2026-12-16T09:30:00+01:00;COM7;A&D;12,30;g;stable;\xE9\x87\x8D 12,30{enter};"
              "ST,+00012.30  g\\r\\n\r\n"
              "2026-12-16T09:30:00+01:00;COM7;MT-SICS;-0,042;kg;stable;-0,042;"
              "S S     -0.042 kg\\r\\n\r\n");
    // A log opened again on the same day adds rows, no second header.
    {
        ReadingLog log(platform, folder_.string(), NumberForm(","), "cannot");
        log.Add(Entry(now, "ST,+00001.00  g\r\n", ""));
    }
    const std::string text = Contents("vantrel-2026-12-16.csv");
    // The search begins at 1 because the first header stands at 0; a hit would be a second one.
    EXPECT_EQ(text.find("time;", 1), std::string::npos);
    // An empty typed text still keeps its column, hence the two semicolons together.
    EXPECT_NE(text.find(";1,00;g;stable;;"), std::string::npos);
}

// A user who may not write the folder: said once, with the path and the system's reason.
TEST_F(LogFolder, AFolderTheUserMayNotWriteIsSaidOnce) {
    chmod(folder_.c_str(), 0555);
    // The child's message comes back through this pipe, since its memory is not shared with the
    // test.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        // Atomic, as the message may come from a thread other than the one adding rows.
        std::atomic<int> said{0};
        std::string first;
        LinuxReadingPlatform platform([&](std::string text) {
            if (said++ == 0) first = std::move(text);
        });
        {
            ReadingLog log(platform, folder_.string(), NumberForm("."),
                           "The log cannot be written.");
            // Five rows fail, yet one message is expected.
            for (int i = 0; i < 5; ++i)
                log.Add(Entry(platform.Now(), "ST,+00012.30  g\r\n", "12.30"));
        }
        // Sent after the log is gone, so that the count and the text no longer change.
        const ssize_t written = write(pipeEnds[1], first.data(), first.size());
        _exit(said == 1 && written == static_cast<ssize_t>(first.size()) ? 0 : 1);
    }
    // While the parent held this end open, its read below would wait forever if the child wrote
    // nothing.
    close(pipeEnds[1]);
    int status = 0;
    // Waiting before reading works because the message is short enough to fit into the pipe's
    // buffer; a long one would block the child.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    char buffer[512] = {};
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer - 1);
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not said exactly once, 3: no user to run as";
    const std::string said(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
    // rfind with position 0 looks only at the beginning, so this checks how the message starts.
    // The date is left out because the child used the real time.
    EXPECT_EQ(
        said.rfind("The log cannot be written.\nOpening " + folder_.string() + "/vantrel-", 0), 0u)
        << said;
    EXPECT_NE(said.find(": Permission denied"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(LogFolder, AFolderThatIsAFileIsSaid) {
    std::ofstream(folder_ / "file") << "x";
    // Needs no lock: the text is read only after the block below has ended the log.
    std::string said;
    LinuxReadingPlatform platform([&](std::string text) { said = std::move(text); });
    {
        ReadingLog log(platform, (folder_ / "file").string(), NumberForm("."), "cannot");
        log.Add(Entry(platform.Now(), "ST,+00012.30  g\r\n", ""));
    }
    EXPECT_NE(said.find(": Not a directory"), std::string::npos) << said;
}

// What may stand at the log file's path in a folder others can write too: the rows go to a
// plain file of the user's own or nowhere, and the writer never waits on a reader.
struct PlacedThing {
    // Also the last part of the test's name, so it may hold only letters, digits and underscores.
    const char* what;
    const char* said;  // in the message the window shows
    // Puts the thing at "at", where the log would open its file; "elsewhere" is a folder for
    // whatever a link leads to. A plain function pointer takes only lambdas that capture nothing.
    void (*place)(const fs::path& at, const fs::path& elsewhere);
};

// GoogleTest finds this by its name and prints the case with it, instead of the bytes of the
// struct.
void PrintTo(const PlacedThing& thing, std::ostream* out) {
    *out << thing.what;
}

class PlacedAtTheLogPath : public LogFolder, public ::testing::WithParamInterface<PlacedThing> {};

TEST_P(PlacedAtTheLogPath, IsRefusedAndSaid) {
    const fs::path elsewhere = folder_ / "elsewhere";
    fs::create_directories(elsewhere);
    // The file name has to match the date of the entry added below, or the log would open another
    // path and never meet the thing.
    GetParam().place(folder_ / "vantrel-2026-12-16.csv", elsewhere);
    std::vector<std::string> said;
    std::mutex saidMutex;
    LinuxReadingPlatform platform([&](std::string text) {
        std::lock_guard lock(saidMutex);
        said.push_back(std::move(text));
    });
    {
        ReadingLog log(platform, folder_.string(), NumberForm("."), "cannot");
        log.Add(Entry({2026, 12, 16, 9, 30, 0, 60}, "ST,+00012.30  g\r\n", "12.30"));
    }
    std::lock_guard lock(saidMutex);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("Opening " + (folder_ / "vantrel-2026-12-16.csv").string() + ": " +
                           GetParam().said),
              std::string::npos)
        << said[0];
    // Only the link case puts a file here. Its size must still be 0, which shows that no row was
    // written through the link.
    for (const auto& file : fs::directory_iterator(elsewhere)) {
        EXPECT_EQ(fs::file_size(file.path()), 0u) << file.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Things, PlacedAtTheLogPath,
    ::testing::Values(PlacedThing{"Fifo", "not a plain file",
                                  [](const fs::path& at, const fs::path&) {
                                      // Opening a FIFO for writing normally waits until somebody
                                      // reads from it, so without a refusal the log could hang
                                      // here.
                                      ASSERT_EQ(mkfifo(at.c_str(), 0666), 0);
                                  }},
                      PlacedThing{"LinkToAnotherFile", "Too many levels of symbolic links",
                                  [](const fs::path& at, const fs::path& elsewhere) {
                                      // Only creates the file, empty, so that the link has
                                      // something to lead to.
                                      std::ofstream(elsewhere / "theirs.csv").flush();
                                      fs::create_symlink(elsewhere / "theirs.csv", at);
                                  }},
                      PlacedThing{
                          "Folder", "Is a directory",
                          [](const fs::path& at, const fs::path&) { fs::create_directory(at); }}),
    [](const ::testing::TestParamInfo<PlacedThing>& info) { return std::string(info.param.what); });

// The output of the import script run on the folder, and its exit status.
std::string ImportedFiles(const fs::path& folder, int& status) {
    // Error output is joined to the normal output, so a failing script shows its reason in the
    // test's message.
    const std::string command =
        "python3 '" VANTREL_LOG_IMPORT_SCRIPT "' '" + folder.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    // The status is left untouched here, so the caller has to start it with a value that means
    // failure.
    if (pipe == nullptr) return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // This is a wait status and not the plain exit code; 0 still means that the script ended well.
    status = pclose(pipe);
    return output;
}

// A decimal mark changed during the day: each file keeps the one separator of its header, and
// a spreadsheet imports every row of it into the columns.
TEST_F(LogFolder, AChangedDecimalMarkStartsAFileThatImportsWithOneSeparator) {
    LinuxReadingPlatform platform;
    const LocalTime now{2026, 12, 16, 9, 30, 0, 60};
    // The point as mark goes with commas between the columns, the comma with semicolons. The
    // second log therefore starts a file "-2", and the third returns to the first file.
    for (const char* mark : {".", ",", "."}) {
        ReadingLog log(platform, folder_.string(), NumberForm(mark), "cannot");
        log.Add(Entry(now, "ST,+00012.30  g\r\n", "12.30"));
        log.Add(Entry(now, "S S     -0.042 kg\r\n", ""));
    }
    int status = -1;
    const std::string imported = ImportedFiles(folder_, status);
    EXPECT_EQ(status, 0) << imported;
    // The first file has the rows of two logs, 2 + 2 = 4, the second has 2. The "-2" file comes
    // first because "-" sorts before ".".
    EXPECT_EQ(imported, "vantrel-2026-12-16-2.csv ; 2\nvantrel-2026-12-16.csv , 4\n");
}

// A file size limit on this process, as a full disk would set one: the write that crosses it
// writes what fits and then fails with EFBIG (SIGXFSZ is ignored for that).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ would end the whole test program at the first write over the limit.
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard one stays, so the process may raise the limit
        // again without special rights.
        limit.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // May follow an earlier call of Lift; putting the same old values back twice changes nothing.
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }
    void Lift() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

  private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
    bool ok_ = false;
};

// A full disk takes a row whole or not at all: the next row starts on a line of its own.
TEST_F(LogFolder, ARowThatDoesNotFitLeavesNothingAndIsSaid) {
    const LocalTime now{2026, 12, 16, 9, 30, 0, 60};
    const NumberForm form(".");
    const LogEntry first = Entry(now, "ST,+00012.30  g\r\n", "12.30");
    const LogEntry cut = Entry(now, "ST,+00045.60  g\r\n", "45.60");
    const LogEntry after = Entry(now, "ST,+00078.90  g\r\n", "78.90");
    const std::string header = LogHeader(',');
    std::vector<std::string> said;
    std::mutex saidMutex;
    LinuxReadingPlatform platform([&](std::string text) {
        std::lock_guard lock(saidMutex);
        said.push_back(std::move(text));
    });
    ReadingLog log(platform, folder_.string(), form, "The log cannot be written.");
    // Leaves room for the header, the first row and 10 bytes. The second row thus gets a beginning
    // into the file before it fails, and that beginning has to be taken out again.
    FileSizeLimit limit(header.size() + LogRowText(first, form).size() + 10);
    ASSERT_TRUE(limit.ok());
    log.Add(first);
    log.Add(cut);
    // The limit must stay until the second row has been tried; lifted earlier, it might let that
    // row through.
    log.WaitUntilWritten();
    limit.Lift();
    log.Add(after);
    log.WaitUntilWritten();
    // The third row follows directly on the first, with no trace of the ten bytes between them.
    EXPECT_EQ(Contents("vantrel-2026-12-16.csv"),
              header + LogRowText(first, form) + LogRowText(after, form));
    std::lock_guard lock(saidMutex);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind("The log cannot be written.\nWriting " + folder_.string() +
                                "/vantrel-2026-12-16.csv: ",
                            0),
              0u)
        << said[0];
    EXPECT_NE(said[0].find("File too large"), std::string::npos) << said[0];
}

TEST(LinuxReadingPlatform, NowCarriesTheZonesOffset) {
    const char* old = std::getenv("TZ");
    // Copied, because setenv may make the pointer from getenv invalid. After this the pointer only
    // tells whether TZ was set at all.
    const std::string kept = old != nullptr ? old : "";
    setenv("TZ", "Asia/Kolkata", 1);
    // Makes the C library take up the changed zone, here and again after the old one is back.
    tzset();
    const LocalTime now = LinuxReadingPlatform().Now();
    if (old != nullptr) {
        setenv("TZ", kept.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    // India is five and a half hours ahead of UTC all year: 5 * 60 + 30 = 330.
    EXPECT_EQ(now.utcOffsetMinutes, 330);
}

// The mark comes from a locale compiled here for the test, found through LOCPATH.
TEST(LinuxReadingPlatform, DecimalMarkFollowsTheEnvironmentsNumberLocale) {
    const fs::path locales =
        fs::temp_directory_path() / ("vantrel-locales-" + std::to_string(getpid()));
    fs::create_directories(locales);
    const std::string compile =
        "localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // Without the compiled locale the checks below would say nothing about the mark, so the test
    // stops here.
    ASSERT_EQ(std::system(compile.c_str()), 0) << "localedef (Debian package locales) is needed";
    setenv("LOCPATH", locales.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    // LC_ALL overrides LC_NUMERIC, so it has to be gone for the first two checks.
    unsetenv("LC_ALL");
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    EXPECT_EQ(LinuxReadingPlatform().DesktopDecimalMark(), ",");
    setenv("LC_NUMERIC", "C.UTF-8", 1);
    EXPECT_EQ(LinuxReadingPlatform().DesktopDecimalMark(), ".");
    // LC_NUMERIC still names C.UTF-8, so the comma shows that LC_ALL goes first.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(LinuxReadingPlatform().DesktopDecimalMark(), ",");
    // Qt puts the desktop's locale in place at start; the reading's value must not follow it.
    ASSERT_NE(setlocale(LC_NUMERIC, ""), nullptr);
    // With the German locale in force, a conversion that follows the locale would stop at the
    // point and give 12.
    EXPECT_DOUBLE_EQ(ParseScaleReading("ST,+00012.34  g\r\n")->Value(), 12.34);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    setlocale(LC_NUMERIC, "C");
    unsetenv("LC_ALL");
    unsetenv("LC_NUMERIC");
    unsetenv("LOCPATH");
    fs::remove_all(locales);
}

}  // namespace
}  // namespace vantrel
