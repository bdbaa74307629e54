// PortSearch: what the bytes heard say decides how much of the port's work is still worth doing.
#include "PortSearch.h"

#include <algorithm>
#include <cmath>

#include "LineClues.h"

namespace vantrel {
namespace {

using Clock = SearchLine::Clock;

// More than a few whole lines of any known family: heard without a reading among them, the
// rate or the framing is wrong.
constexpr std::size_t kGarbageBytes = 96;
// The longest answer line waited for after its first byte.
constexpr std::size_t kLongestAnswer = 40;
constexpr std::int32_t kShortestAskIntervalMs = 1000;

Clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

LineSettings EightN1() {
    return {};
}

// A reading among bytes heard at 8N1, read as they are or with bit 7 as a parity bit.
std::optional<HeardReading> ReadingAtEightN1(const std::string& heard, bool skipFirst) {
    if (auto reading = FindReading(heard, skipFirst, false)) return reading;
    return FindReading(heard, skipFirst, true);
}

std::int32_t AskInterval(Clock::duration answerTook) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(answerTook).count();
    const auto twice = static_cast<std::int32_t>((2 * ms + 99) / 100 * 100);
    return std::max(kShortestAskIntervalMs, twice);
}

std::string WithoutLineEnd(std::string line) {
    while (!line.empty() &&
           (line.back() == '\r' || line.back() == '\n' ||
            static_cast<unsigned char>(line.back()) >= 0x80 || line.back() < 0x20)) {
        line.pop_back();
    }
    return line;
}

}  // namespace

PortSearch::PortSearch(SerialPlatform& platform, SearchSignal& signal, const SearchTiming& timing,
                       const SearchScope& scope, int port, Report report)
    : platform_(platform),
      signal_(signal),
      timing_(timing),
      scope_(scope),
      reportStep_(std::move(report)) {
    report_.port = port;
}

int PortSearch::Units(const SearchScope& scope) {
    const auto rates = static_cast<int>(scope.rates.size());
    return rates + rates * static_cast<int>(scope.framings.size());
}

bool PortSearch::Stopped() {
    std::lock_guard lock(signal_.mutex);
    return signal_.stopped;
}

void PortSearch::Begin(SearchStep& step) {
    step.port = report_.port;
    step.outcome = SearchStep::Running;
    reportStep_(step, unitsDone_);
}

void PortSearch::End(SearchStep& step, SearchStep::Outcome outcome) {
    step.outcome = Stopped() ? SearchStep::Stopped : outcome;
    reportStep_(step, unitsDone_);
}

bool PortSearch::OpenFor(SearchLine& line, SearchStep& step) {
    std::string failure;
    if (line.Open(report_.port, step.setting, failure)) return true;
    report_.openFailure = failure;
    openFailed_ = true;
    step.detail = failure;
    End(step, SearchStep::OpenFailed);
    return false;
}

std::optional<SearchResult> PortSearch::Run() {
    if (auto found = ListenAtEveryRate()) return found;
    // A port that talks by itself, none of it a reading, has another device on it: nothing is
    // written to it. One that does not open is not asked either.
    if (openFailed_ || report_.talked || Stopped()) return std::nullopt;
    return AskAtEverySetting();
}

std::optional<SearchResult> PortSearch::ListenAtEveryRate() {
    const std::vector<std::uint32_t>& rates = scope_.rates;
    for (std::size_t i = 0; i < rates.size() && !Stopped(); ++i) {
        SearchStep step;
        step.setting = {rates[i], EightN1()};
        step.kind = SearchStep::Listen;
        const std::optional<std::string> heard = Listen(step, timing_.listen, 2 * timing_.listen);
        if (!heard) return std::nullopt;
        ++report_.listens;
        const std::optional<HeardReading> clue = ReadingAtEightN1(*heard, true);
        ++unitsDone_;
        if (heard->empty() && !report_.talked) {
            // Any scale that prints by itself, at any rate and framing of the lists, brings
            // bytes at 8N1 at every rate of the list (measured on the line model): silence
            // here is silence at every rate.
            unitsDone_ = static_cast<int>(rates.size());
            End(step, SearchStep::Silent);
            return std::nullopt;
        }
        report_.talked = report_.talked || !heard->empty();
        if (clue) {
            if (auto found = FollowClue(step, *clue)) return found;
            continue;
        }
        End(step, heard->empty() ? SearchStep::Silent : SearchStep::Unrecognised);
        // One line only, and it reads as a reading: a scale that prints less often than the
        // listen lasts, or what was left of a line when the port opened.
        if (!ReadingAtEightN1(*heard, false)) continue;
        if (auto found = ListenSlowlyAt(rates[i])) return found;
    }
    return std::nullopt;
}

std::optional<std::string> PortSearch::Listen(SearchStep& step, Clock::duration quiet,
                                              Clock::duration whole) {
    Begin(step);
    SearchLine line(platform_, signal_);
    if (!OpenFor(line, step)) return std::nullopt;
    const Clock::time_point start = Clock::now();
    std::string heard =
        line.WaitUntil(start + quiet, [](const std::string& h) { return !h.empty(); });
    if (!heard.empty()) {
        heard = line.WaitUntil(start + whole, [](const std::string& h) {
            return h.size() >= kGarbageBytes || ReadingAtEightN1(h, true).has_value();
        });
    }
    line.Close();
    step.bytes = heard.size();
    return heard;
}

std::optional<SearchResult> PortSearch::ListenSlowlyAt(std::uint32_t rate) {
    SearchStep step;
    step.setting = {rate, EightN1()};
    step.kind = SearchStep::Listen;
    const std::optional<std::string> heard = Listen(step, timing_.slowListen, timing_.slowListen);
    if (!heard) return std::nullopt;
    if (const std::optional<HeardReading> clue = ReadingAtEightN1(*heard, true)) {
        return FollowClue(step, *clue);
    }
    End(step, heard->empty() ? SearchStep::Silent : SearchStep::Unrecognised);
    return std::nullopt;
}

std::optional<SearchResult> PortSearch::FollowClue(SearchStep& step, const HeardReading& clue) {
    step.detail = WithoutLineEnd(clue.line);
    End(step, SearchStep::Reading);
    const std::optional<LineSettings> framing = FramingFromBitSeven(clue.raw);
    if (!framing) return std::nullopt;
    return Confirm({step.setting.baudRate, *framing});
}

std::optional<SearchResult> PortSearch::Confirm(const SearchSetting& setting) {
    SearchStep step;
    step.setting = setting;
    step.kind = SearchStep::Confirm;
    Begin(step);
    SearchLine line(platform_, signal_);
    if (!OpenFor(line, step)) return std::nullopt;
    // A reading came at this rate: the wait ends with the next one, so only a slow scale, or a
    // framing that is wrong after all, makes it long.
    const Clock::duration wait = std::max<Clock::duration>(2 * timing_.listen, timing_.slowListen);
    const std::string heard = line.WaitUntil(Clock::now() + wait, [](const std::string& h) {
        return FindReading(h, true, false).has_value();
    });
    line.Close();
    step.bytes = heard.size();
    const std::optional<HeardReading> reading = FindReading(heard, true, false);
    if (!reading) {
        End(step, SearchStep::Unrecognised);
        return std::nullopt;
    }
    return Found(step, *reading);
}

SearchResult PortSearch::Found(SearchStep& step, const HeardReading& reading) {
    step.detail = WithoutLineEnd(reading.line);
    End(step, SearchStep::Reading);
    SearchResult result;
    result.found = true;
    result.port = report_.port;
    result.setting = step.setting;
    result.family = reading.reading.family;
    result.readingLine = step.detail;
    return result;
}

std::optional<SearchResult> PortSearch::AskAtEverySetting() {
    for (const std::uint32_t rate : scope_.rates) {
        for (const LineSettings& framing : scope_.framings) {
            if (Stopped()) return std::nullopt;
            if (auto found = AskAt({rate, framing})) return found;
            if (openFailed_) return std::nullopt;
            ++report_.askedSettings;
        }
    }
    return std::nullopt;
}

std::optional<SearchResult> PortSearch::AskAt(const SearchSetting& setting) {
    SearchLine line(platform_, signal_);
    for (const RequestPreset preset : SearchRequests()) {
        SearchStep step;
        step.setting = setting;
        step.kind = SearchStep::Ask;
        step.request = preset;
        Begin(step);
        if (preset == SearchRequests().front() && !OpenFor(line, step)) return std::nullopt;
        const Answer answer = Ask(line, preset, setting);
        step.bytes = answer.heard.size();
        if (!answer.sent) {
            End(step, SearchStep::NoAnswer);
            return std::nullopt;
        }
        if (!answer.reading) {
            if (preset == SearchRequests().back()) ++unitsDone_;  // the setting is done
            End(step, answer.heard.empty() ? SearchStep::NoAnswer : SearchStep::Unrecognised);
            if (Stopped()) return std::nullopt;
            continue;
        }
        // A scale that prints by itself, less often than a listen hears it, may print while
        // it is asked at any setting that reads its characters. Once its print is over it has
        // nothing to say for a while; a scale that answers answers again.
        line.WaitForQuiet(timing_.answer, Clock::now() + timing_.listen);
        const Answer again = Ask(line, preset, setting);
        line.Close();
        if (!again.reading) {
            step.detail = WithoutLineEnd(answer.reading->line);
            End(step, SearchStep::ByItself);
            report_.talked = true;
            if (Stopped()) return std::nullopt;
            return ListenSlowlyAt(setting.baudRate);
        }
        SearchResult result = Found(step, *again.reading);
        result.onRequest = true;
        result.request = preset;
        result.askIntervalMs = AskInterval(std::max(answer.took, again.took));
        return result;
    }
    return std::nullopt;
}

PortSearch::Answer PortSearch::Ask(SearchLine& line, RequestPreset preset,
                                   const SearchSetting& setting) {
    Answer answer;
    line.Forget();
    // The line end first ends whatever the scale took in from the tries at other settings:
    // garbage left in its command buffer would make the request an unknown command.
    const std::string request = "\r\n" + PresetRequest(preset);
    const Clock::time_point sent = Clock::now();
    answer.sent = line.Send(request);
    if (!answer.sent) return answer;
    const Clock::time_point out =
        sent + Seconds(LineSeconds(request.size(), setting)) + timing_.answer;
    answer.heard = line.WaitUntil(out, [](const std::string& h) { return !h.empty(); });
    if (!answer.heard.empty()) {
        const Clock::time_point last =
            line.FirstByteTime() + Seconds(LineSeconds(kLongestAnswer, setting)) + timing_.answer;
        answer.heard = line.WaitUntil(
            last, [](const std::string& h) { return FindReading(h, false, false).has_value(); });
    }
    answer.took = Clock::now() - sent;
    answer.reading = FindReading(answer.heard, false, false);
    return answer;
}

}  // namespace vantrel
