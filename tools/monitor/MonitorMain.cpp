// vantrel-monitor: checks a scale against the translator without typing into anything.
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "FileMonitor.h"
#include "FindScale.h"
#include "HidMonitor.h"
#include "MonitorOptions.h"
#include "PortMonitor.h"
#include "readings/OwnFormatInUse.h"

// Parses the options and hands them to one of four modes, whose result becomes the exit status;
// options that do not parse give 2 and the usage on stderr.
int main(int argc, char** argv) {
    using namespace vantrel::monitor;
    MonitorOptions options;
    try {
        options = ParseMonitorOptions(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "vantrel-monitor: %s\n\n%s", e.what(), kMonitorUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kMonitorUsage, stdout);
        return 0;
    }
    if (!options.ownFormat.empty()) {
        vantrel::OwnFormatError error;
        // ParseMonitorOptions has already refused a pattern that does not parse, so the result is
        // dereferenced unchecked.
        vantrel::UseOwnFormat(std::make_shared<const vantrel::OwnFormat>(
            *vantrel::OwnFormat::Parse(options.ownFormat, error)));
    }
    // Asked first, because --find may come with an address or a HID device too.
    if (options.find) return RunFindScale(options);
    if (!options.hidDevice.empty()) return RunHidMonitor(options);
    if (options.port || options.connect) return RunPortMonitor(options);
    return RunFileMonitor(options.mode, options.files);
}
