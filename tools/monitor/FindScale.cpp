// FindScale: the search's steps as text; the last line is the one scripts read.
#include "FindScale.h"

#include <cstdio>
#include <string>

#include "LinuxPortDiscovery.h"
#include "LinuxSerialPlatform.h"
#include "search/ScaleSearch.h"
#include "serial/PortDiscovery.h"

namespace vantrel::monitor {
namespace {

const char* KindText(const SearchStep& step) {
    switch (step.kind) {
        case SearchStep::Listen:
            return "listen";
        case SearchStep::Confirm:
            return "confirm";
        case SearchStep::Ask:
            break;
    }
    switch (step.request) {
        case RequestPreset::AandD:
            return "ask Q";
        case RequestPreset::MtSics:
            return "ask SI";
        case RequestPreset::Sartorius:
            return "ask ESC P";
        case RequestPreset::Ohaus:
            return "ask IP";
        case RequestPreset::Own:
            break;
    }
    return "ask";
}

std::string OutcomeText(const SearchStep& step) {
    const std::string bytes = std::to_string(step.bytes) + " bytes";
    switch (step.outcome) {
        case SearchStep::Running:
            return "";
        case SearchStep::OpenFailed:
            return step.detail;
        case SearchStep::Silent:
            return "nothing heard";
        case SearchStep::Unrecognised:
            return bytes + ", no reading among them";
        case SearchStep::Reading:
            return "reading \"" + step.detail + "\"";
        case SearchStep::ByItself:
            return "reading \"" + step.detail + "\" came by itself, not when asked again";
        case SearchStep::NoAnswer:
            return "no answer";
        case SearchStep::Stopped:
            return "stopped";
    }
    return "";
}

void PrintStep(const SearchStep& step) {
    if (step.outcome == SearchStep::Running) return;
    std::printf("COM%d %s %s: %s (%.0f%%)\n", step.port, step.setting.Text().c_str(),
                KindText(step), OutcomeText(step).c_str(), step.fraction * 100);
    std::fflush(stdout);
}

std::vector<int> DiscoveredPorts() {
    std::vector<int> ports;
    for (const std::int32_t number : PortNumbersFromNames(EnumerateLinuxSerialPorts())) {
        if (number >= 1) ports.push_back(number);
    }
    return ports;
}

}  // namespace

int RunFindScale(const std::vector<int>& ports) {
    LinuxSerialPlatform platform;
    ScaleSearch search(platform, ports.empty() ? DiscoveredPorts() : ports);
    const SearchResult result = search.Run(PrintStep);
    if (!result.found) {
        std::printf("found: nothing\n");
        return 1;
    }
    if (result.onRequest) {
        std::printf("asks: %s every %d ms\n", RequestText(PresetRequest(result.request)).c_str(),
                    result.askIntervalMs);
    }
    std::printf("found: COM%d %s %s\n", result.port, result.setting.Text().c_str(),
                FoundFamilyName(result.family));
    return 0;
}

}  // namespace vantrel::monitor
