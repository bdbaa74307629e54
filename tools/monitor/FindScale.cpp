// FindScale: the search's steps as text; the last line is the one scripts read.
#include "FindScale.h"

#include <cstdio>
#include <string>

#include "HidTarget.h"
#include "LinuxPortDiscovery.h"
#include "LinuxSerialPlatform.h"
#include "app/FindScaleTexts.h"
#include "search/ScaleSearch.h"
#include "serial/PortDiscovery.h"

namespace vantrel::monitor {
namespace {

// Runs the scale search for --find and turns what it reports into lines on stdout. RunFindScale
// gathers the places to search in a SearchTargets, hands them to ScaleSearch with a callback that
// prints the steps, and closes with the result. The step texts come from small helpers joined in
// PrintStep; PlaceText serves both the steps and the result, so a place reads the same in both.
// Refusals of a HID device go to stderr, while stdout still ends with a "found:" line.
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

// The empty text stands for a step still running, which PrintStep drops before it asks for a text.
// step.detail changes its meaning with the outcome: the whole message for OpenFailed, the reading
// for Reading and ByItself.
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

// "COM5 2400 7E1"; the address with the setting sent to its device server, or over raw TCP the
// address alone, as its line is the device server's.
std::string PlaceText(int port, const SearchSetting& setting, const SearchTargets& targets) {
    // kNetworkSearchPort marks the address instead of a serial port. The second test keeps the
    // dereferences below from reaching an empty optional. Port 5 with the setting "2400 7E1" gives
    // "COM5 2400 7E1".
    if (port != kNetworkSearchPort || !targets.network) {
        return "COM" + std::to_string(port) + " " + setting.Text();
    }
    if (targets.network->kind == NetKind::RawTcp) return targets.network->Uri();
    return targets.network->Uri() + " " + setting.Text();
}

void PrintStep(const SearchStep& step, const SearchTargets& targets) {
    // A running step has no outcome yet and would leave nothing after the colon.
    if (step.outcome == SearchStep::Running) return;
    std::printf("%s %s: %s (%.0f%%)\n", PlaceText(step.port, step.setting, targets).c_str(),
                KindText(step), OutcomeText(step).c_str(), step.fraction * 100);
    // Into a pipe, stdout is buffered in blocks; without the flush a reader there would see the
    // tries late and many at once.
    std::fflush(stdout);
}

std::vector<int> DiscoveredPorts() {
    std::vector<int> ports;
    for (const std::int32_t number : PortNumbersFromNames(EnumerateLinuxSerialPorts())) {
        // The same lower bound as --ports has.
        if (number >= 1) ports.push_back(number);
    }
    return ports;
}

// With --connect hid:, the scale's name; false with a message when no such scale is plugged in.
bool AddHidScale(const MonitorOptions& options, SearchTargets& targets) {
    // Having no HID device to add is no failure: true tells RunFindScale to go on.
    if (options.hidDevice.empty()) return true;
    HidTarget target;
    std::string message;
    if (!ResolveHidTarget(options.hidDevice, target, message)) {
        std::fprintf(stderr, "vantrel-monitor: %s\n", message.c_str());
        return false;
    }
    // The search names only what discovery lists as a scale; a path it does not list may be
    // any device.
    if (target.name.empty()) {
        std::fprintf(stderr, "vantrel-monitor: no HID scale is listed at %s\n",
                     target.path.c_str());
        return false;
    }
    targets.hidScale = target.name;
    return true;
}

// Without --ports, the serial ports are searched only when no other place was named.
std::vector<int> PortsToSearch(const MonitorOptions& options) {
    // Named ports count even beside an address, so "--ports 1,5 --connect URL" searches both. The
    // empty list below leaves just the address or the HID scale.
    if (!options.findPorts.empty()) return options.findPorts;
    if (options.connect || !options.hidDevice.empty()) return {};
    return DiscoveredPorts();
}

int PrintNothingFound(const SearchResult& result, const SearchTargets& targets) {
    std::printf("%s\n", NothingFoundText(UiLanguage::English, result, targets).c_str());
    std::printf("found: nothing\n");
    return 1;
}

std::string FoundPlaceText(const SearchResult& result, const MonitorOptions& options,
                           const SearchTargets& targets) {
    // Gives the device as the user wrote it, not the resolved path: "0922:8009" becomes
    // "hid:0922:8009", which --connect takes again.
    if (!result.hidScale.empty()) return "hid:" + options.hidDevice;
    return PlaceText(result.port, result.setting, targets);
}

}  // namespace

int RunFindScale(const MonitorOptions& options) {
    SearchTargets targets;
    targets.ports = PortsToSearch(options);
    targets.network = options.connect;
    targets.networkBaudRate = options.baud;
    // The reason is already on stderr; the closing line is still due, as scripts read the last
    // line of stdout.
    if (!AddHidScale(options, targets)) {
        std::printf("found: nothing\n");
        return 1;
    }
    LinuxSerialPlatform platform;
    ScaleSearch search(platform, targets);
    const SearchResult result =
        search.Run([&targets](const SearchStep& step) { PrintStep(step, targets); });
    if (!result.found) return PrintNothingFound(result, targets);
    std::printf("%s\n", FoundText(UiLanguage::English, result, targets).c_str());
    // Comes before the "found:" line so that the latter stays last.
    if (result.onRequest) {
        std::printf("asks: %s every %d ms\n", RequestText(PresetRequest(result.request)).c_str(),
                    result.askIntervalMs);
    }
    std::printf("found: %s %s\n", FoundPlaceText(result, options, targets).c_str(),
                FoundFamilyName(result.family));
    return 0;
}

}  // namespace vantrel::monitor
