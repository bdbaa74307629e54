// The search on one port: listening rate by rate at 8N1, and asking setting by setting when the
// port stayed silent; a reading is named only once it came again the same way.
#pragma once

#include <functional>
#include <optional>

#include "LineClues.h"
#include "ScaleSearch.h"

namespace vantrel {

class PortSearch {
  public:
    // Called before and after each try with the units of this port's work done so far.
    using Report = std::function<void(const SearchStep&, int unitsDone)>;

    PortSearch(SerialPlatform& platform, SearchSignal& signal, const SearchTiming& timing,
               const SearchScope& scope, int port, Report report);
    // The scale when it is on this port; nothing when it is not, or the search stopped.
    std::optional<SearchResult> Run();
    const PortSearchReport& report() const { return report_; }

    // Every try a port may take in `scope`, in units: one per listen, one per asked setting.
    static int Units(const SearchScope& scope);

  private:
    // What one request brought.
    struct Answer {
        bool sent = false;
        std::string heard;
        std::optional<HeardReading> reading;
        SearchLine::Clock::duration took{};  // from the request to the end of its answer
    };

    std::optional<SearchResult> ListenAtEveryRate();
    // Listens at `step`'s setting: up to `quiet` for a first byte, then up to `whole` from the
    // start for a reading (or too many bytes without one). What was heard; nothing when the
    // port did not open.
    std::optional<std::string> Listen(SearchStep& step, SearchLine::Clock::duration quiet,
                                      SearchLine::Clock::duration whole);
    // For a scale that printed a reading by itself, but less often than a listen hears two:
    // listens at `rate` as long as its next lines take.
    std::optional<SearchResult> ListenSlowlyAt(std::uint32_t rate);
    // Ends the listen `step` with the reading heard there and confirms the framing its bit 7
    // names.
    std::optional<SearchResult> FollowClue(SearchStep& step, const HeardReading& clue);
    std::optional<SearchResult> Confirm(const SearchSetting& setting);
    std::optional<SearchResult> AskAtEverySetting();
    std::optional<SearchResult> AskAt(const SearchSetting& setting);
    Answer Ask(SearchLine& line, RequestPreset preset, const SearchSetting& setting);
    // Ends `step` with the reading that found the scale, and the result it makes.
    SearchResult Found(SearchStep& step, const HeardReading& reading);
    // Opens the port for `step`; reports the failure and false when it does not open.
    bool OpenFor(SearchLine& line, SearchStep& step);
    void Begin(SearchStep& step);
    void End(SearchStep& step, SearchStep::Outcome outcome);
    bool Stopped();

    SerialPlatform& platform_;
    SearchSignal& signal_;
    const SearchTiming& timing_;
    const SearchScope& scope_;
    Report reportStep_;
    PortSearchReport report_;
    int unitsDone_ = 0;
    bool openFailed_ = false;
};

}  // namespace vantrel
