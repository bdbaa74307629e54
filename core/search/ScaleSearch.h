// Finds the scale: which port, rate and framing it is on, its family, and whether it prints by
// itself or only when asked.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "SearchLine.h"
#include "SearchSetting.h"
#include "SearchTargets.h"
#include "net/ConnectionPlatform.h"
#include "readings/ScaleReading.h"
#include "serial/ScaleRequest.h"
#include "serial/SerialPlatform.h"

namespace vantrel {

struct SearchTiming {
    // Listening: long enough for a scale that prints every second to print a whole line; once
    // bytes came, twice as long, since the first line heard may be cut.
    std::chrono::milliseconds listen{1300};
    // From a request's last byte on the line to the answer's first byte.
    std::chrono::milliseconds answer{250};
    // Once a reading came from a scale that prints by itself, how long its next lines are
    // waited for at one setting: two lines (the first heard may be cut) of a scale that prints
    // every 4.5 s. Also the wait for the reading that confirms a framing.
    std::chrono::milliseconds slowListen{10000};
    // Ports searched at the same time; each is a line of its own.
    std::size_t parallelPorts = 8;
};

// One try: what the search does on a port at one setting, and, once done, what came of it.
struct SearchStep {
    enum Kind { Listen, Confirm, Ask };
    // ByItself: a reading came while asking, but not again when asked once more.
    enum Outcome {
        Running,
        OpenFailed,
        Silent,
        Unrecognised,
        Reading,
        ByItself,
        NoAnswer,
        Stopped
    };
    int port = 0;
    SearchSetting setting;
    Kind kind = Listen;
    RequestPreset request = RequestPreset::AandD;  // for Ask
    Outcome outcome = Running;
    std::size_t bytes = 0;  // heard during the try
    std::string detail;     // the open failure, or the reading line
    double fraction = 0;    // of the whole search, 0 to 1
};

// What the search tried on one port, for a search that found nothing.
struct PortSearchReport {
    int port = 0;
    std::string openFailure;  // empty when the port opened
    bool talked = false;      // bytes came without a request, none of them a reading
    int listens = 0;
    int askedSettings = 0;
};

struct SearchResult {
    bool found = false;
    bool cancelled = false;
    int port = 0;
    SearchSetting setting;
    ReadingFamily family = ReadingFamily::AandD;
    std::string readingLine;  // without its line end
    // The scale printed only when asked: the request to store, and an interval for the timer.
    bool onRequest = false;
    RequestPreset request = RequestPreset::AandD;
    std::int32_t askIntervalMs = 0;
    // Named at once, without a try: the HID scale of the targets (the family is Hid).
    std::string hidScale;
    std::vector<PortSearchReport> ports;
};

// The family as the search's result names it: "A&D", "MT-SICS", "Sartorius" (both print
// widths), "Ohaus", "Toledo", "SMA"; one word-like name a script can take as the line's last field.
const char* FoundFamilyName(ReadingFamily family);

class ScaleSearch {
  public:
    using Progress = std::function<void(const SearchStep&)>;

    // `ports` are the numbers to try, in order, each in `scope`; the caller has closed its own
    // port among them.
    ScaleSearch(SerialPlatform& platform, std::vector<int> ports, SearchTiming timing = {},
                SearchScope scope = {});
    // The scale on the network first (at the one address given, in the scope its kind allows),
    // then the serial ports; a HID scale among the targets ends the search at once.
    ScaleSearch(SerialPlatform& platform, const SearchTargets& targets, SearchTiming timing = {});
    // Searches until a scale is found, every setting of every port is tried, or Cancel. Blocks;
    // `progress` is called before and after each try, one call at a time, from the search's
    // threads. Once only.
    SearchResult Run(const Progress& progress);
    // Ends Run within a moment; any thread, any time.
    void Cancel();

  private:
    // One port to search, with the platform that reaches it and what may be tried there.
    struct Place {
        int port = 0;
        SerialPlatform* platform = nullptr;
        SearchScope scope;
    };

    int AllUnits() const;
    static SearchResult HidScaleFound(const std::string& name);
    void SearchPorts();
    void Report(SearchStep step, std::size_t portIndex, int unitsDone);
    void Stop();

    std::unique_ptr<ConnectionPlatform> network_;  // reaches the scale on the network
    std::vector<Place> places_;
    std::optional<std::string> hidScale_;
    SearchTiming timing_;
    SearchSignal signal_;
    std::mutex reportMutex_;  // one progress call at a time; guards the fields below
    Progress progress_;
    std::vector<int> unitsDone_;
    std::size_t nextPort_ = 0;
    bool cancelled_ = false;
    SearchResult result_;
};

}  // namespace vantrel
