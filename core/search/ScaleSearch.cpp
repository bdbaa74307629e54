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
    : platform_(platform), ports_(std::move(ports)), timing_(timing), scope_(std::move(scope)) {}

void ScaleSearch::Cancel() {
    {
        std::lock_guard lock(reportMutex_);
        cancelled_ = true;
    }
    Stop();
}

void ScaleSearch::Stop() {
    std::lock_guard lock(signal_.mutex);
    signal_.stopped = true;
    signal_.changed.notify_all();
}

void ScaleSearch::Report(SearchStep step, std::size_t portIndex, int unitsDone) {
    std::lock_guard lock(reportMutex_);
    unitsDone_[portIndex] = unitsDone;
    int done = 0;
    for (const int units : unitsDone_) done += units;
    const int all = PortSearch::Units(scope_) * static_cast<int>(ports_.size());
    step.fraction = all == 0 ? 1.0 : std::min(1.0, static_cast<double>(done) / all);
    if (progress_) progress_(step);
}

SearchResult ScaleSearch::Run(const Progress& progress) {
    progress_ = progress;
    unitsDone_.assign(ports_.size(), 0);
    result_.ports.assign(ports_.size(), {});
    const std::size_t workers =
        std::clamp<std::size_t>(timing_.parallelPorts, 1, std::max<std::size_t>(ports_.size(), 1));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < workers; ++i) threads.emplace_back(&ScaleSearch::SearchPorts, this);
    for (std::thread& t : threads) t.join();
    std::lock_guard lock(reportMutex_);
    result_.cancelled = cancelled_ && !result_.found;
    return result_;
}

// Each worker takes the next port not yet searched until none is left or the search stops.
void ScaleSearch::SearchPorts() {
    for (;;) {
        std::size_t index = 0;
        {
            std::lock_guard lock(reportMutex_);
            if (nextPort_ >= ports_.size()) return;
            index = nextPort_++;
        }
        PortSearch search(platform_, signal_, timing_, scope_, ports_[index],
                          [this, index](const SearchStep& step, int unitsDone) {
                              Report(step, index, unitsDone);
                          });
        const std::optional<SearchResult> found = search.Run();
        {
            std::lock_guard lock(reportMutex_);
            result_.ports[index] = search.report();
            unitsDone_[index] = PortSearch::Units(scope_);
            if (!found || result_.found || cancelled_) continue;
            std::vector<PortSearchReport> reports = std::move(result_.ports);
            result_ = *found;
            result_.ports = std::move(reports);
        }
        Stop();
    }
}

}  // namespace vantrel
