// Time from a HID scale's first settled report of a parcel to the monitor's line that types it:
// the scale served by FUSE stamps each report as it leaves, vantrel-monitor reads it through the
// hidraw reader, and this program stamps each line as it arrives (one clock for both).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "ChildProcess.h"
#include "FakeHidScaleRun.h"
#include "HidOunceReport.h"

namespace {

using namespace vantrel;
using namespace vantrel::test;
using Clock = std::chrono::steady_clock;

// Each parcel: an empty scale, motion, then settled; the weights differ from one to the next.
std::vector<ScriptStep> Parcels(int parcels) {
    std::vector<ScriptStep> steps{{1, HidOunceReport(kHidAtZero, 0)}};
    for (int i = 0; i < parcels; ++i) {
        const auto weight = static_cast<std::uint16_t>(20 + i);
        steps.push_back({2, HidOunceReport(kHidAtZero, 0)});
        steps.push_back({3, HidOunceReport(kHidMoving, weight + 7)});
        steps.push_back({3, HidOunceReport(kHidStable, weight)});
    }
    return steps;
}

std::map<int, long long> SentTimes(const std::string& serverOutput) {
    std::map<int, long long> sent;
    std::ifstream in(serverOutput);
    std::string word;
    int report = 0;
    long long nanoseconds = 0;
    while (in >> word >> report >> nanoseconds) sent[report] = nanoseconds;
    return sent;
}

}  // namespace

int main(int argc, char** argv) {
    const int parcels = bench::CountOption(argc, argv, "--parcels", 20);
    if (parcels <= 0) return 2;
    FakeHidScaleRun run;
    // 200 ms between reports, as shipping scales send them.
    if (!run.Serve(Parcels(parcels), 200)) {
        std::fprintf(stderr, "hid_settle_latency: the FUSE scale did not come up\n");
        return 1;
    }
    ChildProcess monitor({VANTREL_MONITOR, "--connect", "hid:" + run.DevicePath()});
    std::vector<std::pair<int, long long>> typedLines;  // report number, arrival
    for (int line = 1;; ++line) {
        const std::string text = monitor.ReadLine(std::chrono::seconds(5));
        const long long arrived = std::chrono::nanoseconds(Clock::now().time_since_epoch()).count();
        if (text.empty()) break;
        if (text.back() != '\t') typedLines.emplace_back(line, arrived);
    }
    monitor.Wait(std::chrono::seconds(5));
    run.WaitForUnplug();
    const std::map<int, long long> sent = SentTimes(run.root() + "/server.out");
    std::vector<double> latencies;
    int onFirstSettled = 0;
    for (const auto& [report, arrived] : typedLines) {
        // Report 1 is the stale one; each parcel then takes 8, its first settled report the 6th.
        onFirstSettled += (report - 1) % 8 == 6;
        if (sent.count(report)) latencies.push_back((arrived - sent.at(report)) / 1e6);
    }
    std::printf(
        "HID scale (FUSE, 200 ms between reports) to vantrel-monitor: %zu lines typed "
        "for %d parcels, %d of them on the parcel's first settled report\n",
        typedLines.size(), parcels, onFirstSettled);
    std::printf("settled report to its typed line: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                bench::Quantile(latencies, 0.5), bench::Quantile(latencies, 0.95),
                bench::Quantile(latencies, 1.0));
    return onFirstSettled == parcels && typedLines.size() == static_cast<std::size_t>(parcels) ? 0
                                                                                               : 1;
}
