// ScaleSearch: ports searched side by side, the first scale found ends the others' work.
#include "ScaleSearch.h"

#include <algorithm>
#include <thread>

#include "PortSearch.h"

namespace vantrel {

const char* FoundFamilyName(ReadingFamily family) {
    if (family == ReadingFamily::Sartorius16 || family == ReadingFamily::Sartorius22)
        return "Sartorius";
    return FamilyName(family);
}

ScaleSearch::ScaleSearch(SerialPlatform& platform, std::vector<int> ports, SearchTiming timing,
                         SearchScope scope)
    : timing_(timing) {
    for (const int port : ports) places_.push_back({port, &platform, scope});
}

ScaleSearch::ScaleSearch(SerialPlatform& platform, const SearchTargets& targets,
                         SearchTiming timing)
    : hidScale_(targets.hidScale), timing_(timing) {
    if (targets.network) {
        network_ = std::make_unique<ConnectionPlatform>(platform);
        NetworkLink link;
        link.address = *targets.network;
        network_->UseNetwork(std::move(link));
        // Over raw TCP the device server sets the line on its own and passes the bytes as
        // they are: one listen and one round of requests is all there is to try.
        const bool lineOnServer = targets.network->kind == NetKind::RawTcp;
        places_.push_back(
            {kNetworkSearchPort, network_.get(),
             lineOnServer ? SearchScope::FixedLine(targets.networkBaudRate) : SearchScope{}});
    }
    for (const int port : targets.ports) places_.push_back({port, &platform, SearchScope{}});
}

int ScaleSearch::AllUnits() const {
    int all = 0;
    for (const Place& place : places_) all += PortSearch::Units(place.scope);
    return all;
}

void ScaleSearch::Cancel() {
    {
        std::lock_guard lock(reportMutex_);
        cancelled_ = true;
    }
    Stop();
}

void ScaleSearch::Stop() {
    // PortSearch::Stopped reads the flag under this same mutex; the notify wakes whoever waits on
    // the signal.
    std::lock_guard lock(signal_.mutex);
    signal_.stopped = true;
    signal_.changed.notify_all();
}

void ScaleSearch::Report(SearchStep step, std::size_t portIndex, int unitsDone) {
    std::lock_guard lock(reportMutex_);
    unitsDone_[portIndex] = unitsDone;
    int done = 0;
    for (const int units : unitsDone_) done += units;
    const int all = AllUnits();
    step.fraction = all == 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / all);
    if (progress_) progress_(step);
}

SearchResult ScaleSearch::Run(const Progress& progress) {
    progress_ = progress;
    if (hidScale_) return HidScaleFound(*hidScale_);
    unitsDone_.assign(places_.size(), 0);
    result_.ports.assign(places_.size(), {});
    const std::size_t workers =
        std::clamp<std::size_t>(timing_.parallelPorts, 1, std::max<std::size_t>(places_.size(), 1));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < workers; ++i) threads.emplace_back(&ScaleSearch::SearchPorts, this);
    for (std::thread& t : threads) t.join();
    std::lock_guard lock(reportMutex_);
    result_.cancelled = cancelled_ && !result_.found;
    return result_;
}

// A HID scale's reports carry its status, unit and decimals: there is no setting to try.
SearchResult ScaleSearch::HidScaleFound(const std::string& name) {
    SearchResult found;
    found.found = true;
    found.family = ReadingFamily::Hid;
    found.hidScale = name;
    return found;
}

// Each worker takes the next port not yet searched until none is left or the search stops.
void ScaleSearch::SearchPorts() {
    for (;;) {
        std::size_t index = 0;
        {
            std::lock_guard lock(reportMutex_);
            if (nextPort_ >= places_.size()) return;
            index = nextPort_++;
        }
        const Place& place = places_[index];
        PortSearch search(*place.platform, signal_, timing_, place.scope, place.port,
                          [this, index](const SearchStep& step, int unitsDone) {
                              Report(step, index, unitsDone);
                          });
        const std::optional<SearchResult> found = search.Run();
        {
            std::lock_guard lock(reportMutex_);
            result_.ports[index] = search.report();
            unitsDone_[index] = PortSearch::Units(place.scope);
            if (!found || result_.found || cancelled_) continue;
            std::vector<PortSearchReport> reports = std::move(result_.ports);
            result_ = *found;
            result_.ports = std::move(reports);
        }
        Stop();
    }
}

}  // namespace vantrel
