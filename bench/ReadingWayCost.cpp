// Prints what the way of a reading costs a line, from the chunk to the keys, with the family
// tracker and the log beside it, in each way of typing: figures, no pass or fail.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/LastReadingFamily.h"
#include "keys/KeystrokeOwner.h"
#include "keys/ReadingTyper.h"
#include "output/ReadingLog.h"
#include "output/ReadingPlatform.h"

namespace {

using namespace vantrel;

class NullKeys : public KeySink {
  public:
    WindowId ForegroundWindow() override { return 0; }
    std::uint8_t ScanCode(std::uint8_t virtualKey) override { return virtualKey; }
    void SendKey(const KeyEvent&) override {}
    void SendKeySequence(KeyEvent*, std::size_t) override {}
};

class NullLogFile : public LogFile {
  public:
    bool Append(std::string_view, std::string&) override { return true; }
};

// A log whose files take every row and keep none: the rows still go through the log's queue.
class NullPlatform : public ReadingPlatform {
  public:
    std::string DesktopDecimalMark() override { return "."; }
    LocalTime Now() override { return {}; }
    std::unique_ptr<LogFile> OpenLogFile(const std::string&, const std::string&, std::string&,
                                         std::string&) override {
        return std::make_unique<NullLogFile>();
    }
    void PostLogProblem(std::string) override {}
};

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Way {
    const char* name;
    TypeWhat typeWhat;
    bool stableOnly;
    bool log;
};

// A stable and a moving A&D line, and an NCI weight with its status line: four lines a chunk.
constexpr std::string_view kChunk =
    "ST,+00123.45  g\r\nUS,+00123.40  g\r\n\n01.500LB\r\n\nS00\r\x03";
constexpr int kLinesEachChunk = 4;
constexpr int kChunks = 200000;

double NanosecondsEachLine(const Way& way, NullPlatform& platform) {
    NullKeys keys;
    KeystrokeOwner owner;
    owner.window = 1;
    owner.portOpen = 1;
    owner.stableOnly = way.stableOnly;
    owner.keyAfterReading = KeyAfterEnter;
    auto output = std::make_shared<ReadingOutput>();
    output->typeWhat = way.typeWhat;
    output->platform = &platform;
    if (way.log) output->log = std::make_shared<ReadingLog>(platform, "/l", output->form, "x");
    owner.readingOutput.Set(output);
    ReadingTyper typer(keys);
    LastReadingFamily family;
    owner.readingWatcher = &family;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(kChunk.data());
    const auto count = static_cast<std::uint32_t>(kChunk.size());
    const double start = ThreadSeconds();
    for (int i = 0; i < kChunks; ++i) {
        // The way tells the family tracker of each reading, as in the main window.
        typer.TypeChunk(owner, bytes, count);
    }
    const double seconds = ThreadSeconds() - start;
    if (output->log != nullptr) output->log->WaitUntilWritten();
    return seconds * 1e9 / (static_cast<double>(kChunks) * kLinesEachChunk);
}

}  // namespace

int main() {
    NullPlatform platform;
    const Way ways[] = {
        {"as sent", TypeWhat::AsSent, false, false},
        {"as sent, logged", TypeWhat::AsSent, false, true},
        {"as sent, stable only", TypeWhat::AsSent, true, false},
        {"as sent, stable only, logged", TypeWhat::AsSent, true, true},
        {"the reading", TypeWhat::Reading, false, false},
        {"the reading, stable only, logged", TypeWhat::Reading, true, true},
    };
    for (const Way& way : ways) {
        // The best of three runs: the machine is shared with other work.
        double best = NanosecondsEachLine(way, platform);
        for (int run = 1; run < 3; ++run) best = std::min(best, NanosecondsEachLine(way, platform));
        std::printf("%-34s %6.0f ns a line (CPU time of the typing thread)\n", way.name, best);
    }
    return 0;
}
