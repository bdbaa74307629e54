// CPU time of an open, idle port: vantrel-monitor --port on a silent pseudo-terminal, read from
// /proc (all of its threads, in nanoseconds where the kernel keeps them).
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "BenchFigures.h"
#include "ChildProcess.h"
#include "PtyPort.h"

namespace {

using namespace std::chrono_literals;

// Time on the CPU of every thread of `pid`, in nanoseconds, from /proc/<pid>/task/*/schedstat.
long long RunTimeNs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long long total = 0;
    DIR* dir = opendir(tasks.c_str());
    // -1 marks a process whose task directory cannot be opened and keeps that case apart from a
    // true total of 0.
    if (dir == nullptr) return -1;
    while (const dirent* entry = readdir(dir)) {
        // Skips "." and ".."; the other entries are named after thread ids.
        if (entry->d_name[0] == '.') continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        long long ns = 0;
        // The first number in schedstat is the time on the CPU; the waiting time and the slice
        // count after it stay unread. A thread that ends between readdir and this read fails the
        // extraction and adds nothing.
        if (stat >> ns) total += ns;
    }
    closedir(dir);
    return total;
}

// utime + stime of the process in clock ticks, from /proc/<pid>/stat.
long long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The command name stands in parentheses and may itself hold spaces or a ')', so the fields
    // are counted from the last ')'. In "42 (a) b) S 1" the rest then begins at S.
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) return -1;
    std::string field;
    long long utime = 0, stime = 0;
    std::istringstream rest(text.substr(end + 2));
    // i is the field's number in /proc/<pid>/stat, counted from 1. The pid and the name are
    // already behind, so the first word read is field 3, the state.
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    return utime + stime;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = vantrel::bench::CountOption(argc, argv, "--seconds", 60);
    if (seconds == 0) return 2;
    vantrel::test::PtyPort pty(7);
    vantrel::test::ChildProcess monitor({VANTREL_MONITOR, "--port", "7", "--baud", "9600"});
    // Waiting for this message keeps the monitor's start-up out of the measured interval.
    const std::string ready = monitor.ReadLine(10s, vantrel::test::ChildProcess::Err);
    if (ready.find("reading COM7") == std::string::npos) {
        std::fprintf(stderr, "vantrel-monitor did not open the port: %s\n", ready.c_str());
        return 1;
    }
    // Both counters run from the start of the process, so their values here are subtracted later;
    // startNs is also printed as the cost of starting and opening.
    const long long startNs = RunTimeNs(monitor.pid());
    const long long startTicks = CpuTicks(monitor.pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // Both counters are read again before SIGTERM, because shutting down costs CPU time too and
    // /proc/<pid> disappears once the process has been reaped.
    const long long ns = RunTimeNs(monitor.pid()) - startNs;
    const long long ticks = CpuTicks(monitor.pid()) - startTicks;
    monitor.Signal(SIGTERM);
    const int status = monitor.Wait(5s);

    std::printf("CPU time of an open idle port (vantrel-monitor --port, silent pty) over %d s\n",
                seconds);
    std::printf(
        "  scheduler run time, all threads: %.3f ms (start-up and open before it: %.3f ms)\n",
        static_cast<double>(ns) / 1e6, static_cast<double>(startNs) / 1e6);
    // With 100 ticks per second a tick is 10 ms, so an idle port can show 0 ticks here while the
    // nanosecond figure above still shows its cost.
    std::printf("  utime + stime: %lld ticks of %.0f ms\n", ticks, 1000.0 / sysconf(_SC_CLK_TCK));
    // Scaled to 60 s: 3,000,000 ns over 30 s are 3 ms, printed as 6 ms per minute.
    std::printf("  per minute: %.3f ms\n", static_cast<double>(ns) / 1e6 * 60.0 / seconds);
    if (status != 0) std::printf("  (the monitor ended with status %d)\n", status);
    return 0;
}
