// How long the search takes to find a simulated scale among four ports (two silent, one sending
// noise), and to search four silent ports to the end. Prints figures; asserts nothing.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "LinuxSerialPlatform.h"
#include "ScaleSimRun.h"
#include "search/ScaleSearch.h"

namespace {

using namespace vantrel;
using Clock = std::chrono::steady_clock;

// One row of the printed table: its label, the simulator options that set this case apart, and the
// ports handed to the search.
struct Scenario {
    const char* what;
    std::vector<std::string> simOptions;
    std::string ports;  // searched, in order
};

// Splits a comma-separated list. For "1,3" the first comma is at 1, which gives port 1 and moves
// on to 2; there find returns npos, min cuts it to the size 3, port 3 is added and the position
// becomes 4, which ends the loop. An empty text gives an empty list, but an empty piece between
// two commas makes stoi throw.
std::vector<int> PortList(const std::string& text) {
    std::vector<int> ports;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        ports.push_back(std::stoi(text.substr(at, comma - at)));
        at = comma + 1;
    }
    return ports;
}

void Run(const Scenario& s) {
    // A simulator for this scenario alone. Being declared first, it is destroyed last, after the
    // search and the platform.
    test::ScaleSimRun sim;
    // The part common to the scenarios: ports 1 and 3 silent, port 2 noisy. The scenario's own
    // options follow it.
    std::vector<std::string> argv = {
        SCALE_SIM_BINARY, "--silent-port", "1", "--noise-port", "2", "--silent-port", "3"};
    argv.insert(argv.end(), s.simOptions.begin(), s.simOptions.end());
    // A failed start costs only this row; main goes on with the next scenario.
    if (!sim.Start(argv, 4)) {
        std::printf("%-44s simulator did not start\n", s.what);
        return;
    }
    LinuxSerialPlatform platform;
    ScaleSearch search(platform, PortList(s.ports));
    int tries = 0;
    // Taken once the simulator is up, so its start is not part of the figure.
    const Clock::time_point start = Clock::now();
    // A step reported as Running is not yet decided, so only reports with another outcome count as
    // tries.
    const SearchResult result = search.Run([&](const SearchStep& step) {
        if (step.outcome != SearchStep::Running) ++tries;
    });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::string found = "nothing";
    // Port, setting and family are used only after a find; otherwise the row says "nothing".
    if (result.found) {
        found = "COM" + std::to_string(result.port) + " " + result.setting.Text() + " " +
                FoundFamilyName(result.family);
    }
    std::printf("%-44s %6.2f s  %3d tries  found: %s\n", s.what, seconds, tries, found.c_str());
    // Shows each row as soon as its search ends, also when the output goes to a pipe and would be
    // held in a buffer.
    std::fflush(stdout);
}

}  // namespace

int main() {
    // In the last entry the scale sits on port 9, which is not in the searched list, and ports 4
    // and 5 join 1 and 3 as silent ones, so that search has no scale to stop at.
    const std::vector<Scenario> scenarios = {
        {"A&D 2400 7E1 printing without pause, COM4",
         {"--port", "4", "--format", "and", "--line", "2400,7E1", "--continuous"},
         "1,2,3,4"},
        {"A&D 2400 7E1 printing every second, COM4",
         {"--port", "4", "--format", "and", "--line", "2400,7E1"},
         "1,2,3,4"},
        {"A&D 9600 8N1 printing every 3 s, COM4",
         {"--port", "4", "--format", "and", "--interval", "3000"},
         "1,2,3,4"},
        {"A&D 2400 7E1 printing every 3 s, COM4",
         {"--port", "4", "--format", "and", "--line", "2400,7E1", "--interval", "3000"},
         "1,2,3,4"},
        {"Sartorius 1200 7O1 printing without pause",
         {"--port", "4", "--format", "sbi", "--line", "1200,7O1", "--continuous"},
         "1,2,3,4"},
        {"MT-SICS 19200 7E1 printing without pause",
         {"--port", "4", "--format", "sics", "--line", "19200,7E1", "--continuous"},
         "1,2,3,4"},
        {"A&D 115200 8N1 printing without pause",
         {"--port", "4", "--format", "and", "--line", "115200,8N1", "--continuous"},
         "1,2,3,4"},
        {"Sartorius 1200 7O1 on request, COM4",
         {"--port", "4", "--format", "sbi", "--line", "1200,7O1", "--on-request"},
         "1,2,3,4"},
        {"MT-SICS 9600 8N1 on request, COM4",
         {"--port", "4", "--format", "sics", "--line", "9600,8N1", "--on-request"},
         "1,2,3,4"},
        {"Ohaus 4800 7E1 on request, COM4",
         {"--port", "4", "--format", "ohaus", "--line", "4800,7E1", "--on-request"},
         "1,2,3,4"},
        {"A&D 115200 7O1 on request (last setting)",
         {"--port", "4", "--format", "and", "--line", "115200,7O1", "--on-request"},
         "1,2,3,4"},
        {"four silent ports, the whole search", {"--port", "9", "--silent-port", "4", "--silent-port", "5"}, "1,3,4,5"},
    };
    std::printf("Search among COM1 and COM3 (silent), COM2 (noise) and the scale on COM4\n");
    // One after another, so that no search is timed while another one is running.
    for (const Scenario& s : scenarios) Run(s);
    return 0;
}
