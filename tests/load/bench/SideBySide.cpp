// The real `vantrel` program next to the shell loop a user would write instead
// (`while read line; do xdotool type "$line"; ...`): typing latency, idle CPU with the port
// open, resident memory, and the size of the Windows executables. Prints figures, asserts nothing.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchFigures.h"
#include "VantrelProcess.h"

namespace {

using namespace std::chrono_literals;
using vantrel::test::KeyCaptureWindow;
using vantrel::test::VantrelProcess;

const std::string kLine = "ST,+0001234.56 kg\r\n";  // 19 bytes, as a scale sends it
constexpr std::size_t kTypedPerLine = 17;           // the characters before the line end

// Latency of each line, last byte written -> last key event of the line, in ms. The next line
// goes only after the previous one was typed in full.
template <class Write>
std::vector<double> Measure(Write write, KeyCaptureWindow& window, int lines) {
    std::vector<double> ms;
    for (int i = 0; i < lines; ++i) {
        const std::size_t before = window.Text().size();
        write(kLine);
        const auto written = KeyCaptureWindow::Clock::now();
        if (window.WaitForText(before + kTypedPerLine, 5s).size() < before + kTypedPerLine) {
            std::fprintf(stderr, "line %d was not typed within 5 s\n", i + 1);
            break;
        }
        window.WaitForQuiet(300ms, 5s);
        ms.push_back(
            std::chrono::duration<double, std::milli>(window.LastEventTime() - written).count());
    }
    return ms;
}

// User plus system CPU time of a process and its waited-for children, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long total = 0;
    // Fields 14..17 (utime, stime, cutime, cstime), counted from the state at 3.
    for (int i = 3; i <= 17 && fields >> field; ++i)
        if (i >= 14) total += std::atol(field.c_str());
    return total;
}

long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

double CpuPercent(pid_t pid, int seconds) {
    const long start = CpuTicks(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 100.0 * static_cast<double>(CpuTicks(pid) - start) /
           static_cast<double>(sysconf(_SC_CLK_TCK) * seconds);
}

long FileBytes(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Size without symbols and debug information, as the file would ship.
long StrippedBytes(const std::string& strip, const std::string& path) {
    const std::string copy = "/tmp/vantrel-stripped-" + std::to_string(getpid());
    const std::string command = strip + " -o " + copy + " '" + path + "' 2>/dev/null";
    const long bytes = std::system(command.c_str()) == 0 ? FileBytes(copy) : -1;
    unlink(copy.c_str());
    return bytes;
}

std::string Ratio(double ours, double theirs) {
    if (theirs <= 0) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ours / theirs);
    return text;
}

void PrintLatency(const char* who, const std::vector<double>& ms) {
    std::printf("  %-40s median %7.1f ms   p90 %7.1f ms   (%zu lines)\n", who,
                vantrel::bench::Quantile(ms, 0.5), vantrel::bench::Quantile(ms, 0.9), ms.size());
}

}  // namespace

int main(int argc, char** argv) {
    int lines = 50, seconds = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--lines") == 0) lines = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[i + 1]);
    }
    if (lines <= 0 || seconds <= 0 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: side_by_side [--lines N] [--seconds S]\n");
        return 2;
    }

    VantrelProcess vantrel;
    vantrel.WriteProfile({{"ScaleComPort", std::to_string(VantrelProcess::kPort - 1)},
                          {"ScaleComBaud", "3"},
                          {"RDataMode", "0"}});
    vantrel.Start();
    vantrel.WaitForStartUp();
    if (!vantrel.WaitForDump("portOpen", "1", 5s)) {
        std::fprintf(stderr, "vantrel did not open its port:\n%s\n", vantrel.DumpText().c_str());
        return 1;
    }
    vantrel.FocusCapture();
    std::printf(
        "vantrel (the real program, port open at 9600 baud) against the shell loop "
        "'while read line; do xdotool type \"$line\"; xdotool key Return; done'\n");
    std::printf("Typing latency, last byte of a %zu-byte line -> last key event of the line:\n",
                kLine.size());
    const auto vantrelMs =
        Measure([&](const std::string& s) { vantrel.scale().Write(s); }, vantrel.capture(), lines);
    const double vantrelIdle = CpuPercent(vantrel.pid(), seconds);
    const long vantrelKb = ResidentKb(vantrel.pid());
    vantrel.Stop();

    // The loop reads the same pseudo-terminal, raw, so the line reaches `read` as it was sent.
    vantrel::test::SparePty line;
    vantrel::test::ChildProcess loop(
        {"bash", "-c",
         "exec <\"$0\"; stty raw -echo; "
         "while read line; do xdotool type \"$line\"; xdotool key Return; done",
         line.slavePath()});
    std::this_thread::sleep_for(500ms);
    vantrel.FocusCapture();
    const auto loopMs =
        Measure([&](const std::string& s) { line.Write(s); }, vantrel.capture(), lines);
    const double loopIdle = CpuPercent(loop.pid(), seconds);
    const long loopKb = ResidentKb(loop.pid());

    PrintLatency("vantrel", vantrelMs);
    PrintLatency("while read; xdotool type; key Return", loopMs);
    std::printf(
        "  ratio vantrel / loop: median %s, p90 %s\n",
        Ratio(vantrel::bench::Quantile(vantrelMs, 0.5), vantrel::bench::Quantile(loopMs, 0.5))
            .c_str(),
        Ratio(vantrel::bench::Quantile(vantrelMs, 0.9), vantrel::bench::Quantile(loopMs, 0.9))
            .c_str());
    std::printf("Idle CPU over %d s, port open, nothing received:\n", seconds);
    std::printf("  vantrel %.3f %%   loop (bash) %.3f %%   ratio %s\n", vantrelIdle, loopIdle,
                Ratio(vantrelIdle, loopIdle).c_str());
    std::printf("Resident memory, port open, after typing:\n");
    std::printf("  vantrel %ld KiB   loop (bash, between xdotool runs) %ld KiB   ratio %s\n",
                vantrelKb, loopKb, Ratio(vantrelKb, loopKb).c_str());

    // The Windows executables of the cross builds, against the xdotool the loop needs.
    const std::string root = VANTREL_SOURCE_DIR;
    const long xdotool =
        FileBytes("/usr/bin/xdotool") + FileBytes("/usr/lib/x86_64-linux-gnu/libxdo.so.3");
    std::printf("Executable size (xdotool + libxdo: %ld bytes):\n", xdotool);
    struct Exe {
        std::string what, path, strip;
    };
    const Exe exes[] = {{"i686 vantrel.exe", root + "/build-win32/platform/win32/app/vantrel.exe",
                         "i686-w64-mingw32-strip"},
                        {"x86_64 vantrel.exe", root + "/build-win64/platform/win32/app/vantrel.exe",
                         "x86_64-w64-mingw32-strip"},
                        {"Linux vantrel", VANTREL_PROGRAM, "strip"}};
    for (const Exe& exe : exes) {
        const long bytes = FileBytes(exe.path);
        if (bytes < 0) {
            std::printf("  %-20s not built (%s)\n", exe.what.c_str(), exe.path.c_str());
            continue;
        }
        const long stripped = StrippedBytes(exe.strip, exe.path);
        std::printf("  %-20s %9ld bytes, stripped %9ld   ratio (stripped) to xdotool + libxdo %s\n",
                    exe.what.c_str(), bytes, stripped, Ratio(stripped, xdotool).c_str());
    }
    loop.Signal(SIGTERM);
    loop.Wait(2s);
    return 0;
}
