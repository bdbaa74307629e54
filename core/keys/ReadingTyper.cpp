// ReadingTyper: the chunk's way from the port to the key sink, and each reading's to the log.
#include "ReadingTyper.h"

#include <chrono>
#include <string_view>
#include <utility>
#include <vector>

#include "TypingPause.h"
#include "output/LogRow.h"
#include "output/ReadingPlatform.h"
#include "readings/ReadingLine.h"
#include "readings/ReadingWatcher.h"
#include "readings/ScaleReading.h"

namespace vantrel {
namespace {

LocalTime NowOf(const ReadingOutput& output) {
    return output.platform != nullptr ? output.platform->Now() : LocalTime{};
}

bool Logged(const KeystrokeOwner& owner, const ScaleReading& reading) {
    return reading.IsStable() || !owner.stableOnly.load(std::memory_order_acquire);
}

// Only a stable or a moving reading is a weight. An overload, underload or error line says why
// there is none, whatever digits it carries (a Toledo frame whose checksum is wrong among them):
// typing its template would leave an empty cell between two readings.
bool Typed(const ScaleReading& reading) {
    return reading.HasValue() && (reading.IsStable() || reading.status == ReadingStatus::Moving ||
                                  reading.status == ReadingStatus::Unsaid);
}

// A whole reading as a printout would show it: "2.5 oz".
std::string ReadingAsLine(const ScaleReading& reading) {
    std::string line = reading.Text();
    if (!reading.unit.empty()) line += ' ' + reading.unit;
    return line;
}

}  // namespace

void ReadingTyper::TypeReading(const KeystrokeOwner& owner, const ScaleReading& reading) {
    if (ReadingWatcher* watcher = owner.readingWatcher.load(std::memory_order_acquire))
        watcher->OnReading(reading);
    if (!Logged(owner, reading)) return;
    const std::shared_ptr<const ReadingOutput> output = owner.readingOutput.Get();
    const std::string line = ReadingAsLine(reading);
    if (output != nullptr && output->typeWhat == TypeWhat::Reading) {
        RenderReading(owner, *output, reading, line);
        return;
    }
    const bool logging = output != nullptr && output->log != nullptr;
    counter_.Start(logging);
    // No line end of the scale's comes after it to be skipped.
    counter_.dropLeadingEnter = false;
    if (Typed(reading)) {
        TypeBytes(owner, reinterpret_cast<const std::uint8_t*>(line.data()),
                  static_cast<std::uint32_t>(line.size()));
    }
    if (!logging) return;
    output->log->Add(
        {NowOf(*output), owner.readingOutput.PortName(), reading, counter_.TakeText(), line});
}

void ReadingTyper::TypeChunk(const KeystrokeOwner& owner, const std::uint8_t* bytes,
                             std::uint32_t count) {
    const std::shared_ptr<const ReadingOutput> output = owner.readingOutput.Get();
    if (output != nullptr && output->typeWhat == TypeWhat::Reading) {
        if (way_ != TypeWhat::Reading) StartReadings();
        TypeReadings(owner, *output, bytes, count);
        return;
    }
    if (way_ != TypeWhat::AsSent) StartAsSent();
    if (readingLines_.holding()) {
        // A line's start held for a template that was switched off is typed ahead of its rest.
        std::string line = readingLines_.TakeHeld();
        line.append(reinterpret_cast<const char*>(bytes), count);
        TypeAsSent(owner, output.get(), reinterpret_cast<const std::uint8_t*>(line.data()),
                   static_cast<std::uint32_t>(line.size()));
        return;
    }
    TypeAsSent(owner, output.get(), bytes, count);
}

void ReadingTyper::TypeAsSent(const KeystrokeOwner& owner, const ReadingOutput* output,
                              const std::uint8_t* bytes, std::uint32_t count) {
    const bool logging = output != nullptr && output->log != nullptr;
    counter_.Start(logging);
    if (owner.keyAfterReading.load(std::memory_order_acquire) != KeyAfterEnter)
        counter_.dropLeadingEnter = false;
    std::span<const LineReading> lines;
    if (owner.stableOnly.load(std::memory_order_acquire)) {
        const auto& kept = filter_.Filter(bytes, count);
        TypeBytes(owner, kept.data(), static_cast<std::uint32_t>(kept.size()));
        TellLinesLeftOut(output, filter_.TakeLineNotJudged());
        // The filter read the lines; they are followed for "the reading" chosen later.
        lines = filter_.Judged();
        loggedLines_.Follow(bytes, count);
    } else {
        if (filter_.holding()) {
            // A line held back when the filter was switched off is typed whole, ahead of its
            // rest.
            std::vector<std::uint8_t> line = filter_.TakeHeld();
            line.insert(line.end(), bytes, bytes + count);
            TypeBytes(owner, line.data(), static_cast<std::uint32_t>(line.size()));
        } else {
            // Switching the filter on later starts it at a line start.
            filter_.Reset();
            TypeBytes(owner, bytes, count);
        }
        lines = LinesAsSent(owner, logging, bytes, count);
    }
    TellReadings(owner.readingWatcher.load(std::memory_order_acquire), lines);
    if (logging) LogAsSent(owner, *output, lines);
}

std::span<const LineReading> ReadingTyper::LinesAsSent(const KeystrokeOwner& owner, bool logging,
                                                       const std::uint8_t* bytes,
                                                       std::uint32_t count) {
    // The lines are followed unread too: "the reading" chosen later starts where they are.
    if (!logging && owner.readingWatcher.load(std::memory_order_acquire) == nullptr) {
        loggedLines_.Follow(bytes, count);
        return {};
    }
    readLines_.Clear();
    for (const std::string& line : loggedLines_.Take(bytes, count)) readLines_.Read(line);
    return readLines_.All();
}

void ReadingTyper::StartReadings() {
    way_ = TypeWhat::Reading;
    if (filter_.holding()) {
        // The start the filter held back was never typed: here it is the start of a reading.
        const std::vector<std::uint8_t> start = filter_.TakeHeld();
        readingLines_.StartWith(
            std::string_view(reinterpret_cast<const char*>(start.data()), start.size()));
        loggedLines_.Reset();
    } else {
        readingLines_.TakeOver(loggedLines_);
    }
    filter_.Reset();
    counter_.dropLeadingEnter = false;
}

void ReadingTyper::StartAsSent() {
    way_ = TypeWhat::AsSent;
    if (readingLines_.skipping()) {
        readingLines_.Reset();
        filter_.StartInLine();
        loggedLines_.StartInLine();
    } else {
        // A start held for the template is typed ahead of the chunk: both begin at its start.
        filter_.Reset();
        loggedLines_.Reset();
    }
}

void ReadingTyper::TypeBytes(const KeystrokeOwner& owner, const std::uint8_t* bytes,
                             std::uint32_t count) {
    translator_.TypeChunk(owner, bytes, count);
    if (counter_.sent) PressKeyAfterReading(owner);
}

void ReadingTyper::PressKeyAfterReading(const KeystrokeOwner& owner) {
    std::uint8_t key = 0;
    switch (owner.keyAfterReading.load(std::memory_order_acquire)) {
        case KeyAfterEnter:
            // The line's own CR (or an escape command) pressed it already: one Enter a reading.
            if (counter_.lastKey == Vk::Return) return;
            key = Vk::Return;
            break;
        case KeyAfterTab:
            key = Vk::Tab;
            break;
        default:
            return;
    }
    // A slow target gets the same pause before this key as between the reading's characters.
    const std::int32_t delay = owner.keyDelay.load(std::memory_order_relaxed);
    if (delay > 0 && delay <= 1000 &&
        !PauseTypingUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(delay))) {
        return;
    }
    KeyEvent events[2] = {{key, 0, 0, 0}, {key, 0, KeyFlag::KeyUp, 0}};
    counter_.SendKeySequence(events, 2);
    counter_.dropLeadingEnter = key == Vk::Return;
}

void ReadingTyper::LogAsSent(const KeystrokeOwner& owner, const ReadingOutput& output,
                             std::span<const LineReading> lines) {
    std::string typed = counter_.TakeText();
    for (const LineReading& line : lines) {
        if (!line.reading || !Logged(owner, *line.reading)) continue;
        output.log->Add({NowOf(output), owner.readingOutput.PortName(), *line.reading,
                         std::move(typed), line.line});
        typed.clear();
    }
}

void ReadingTyper::TellLinesLeftOut(const ReadingOutput* output, const std::string& line) {
    if (line.empty() || toldLinesLeftOut_ || output == nullptr || output->platform == nullptr)
        return;
    toldLinesLeftOut_ = true;
    output->platform->PostNotice(output->linesLeftOutText + "\n" + EscapedRawLine(line));
}

void ReadingTyper::TypeReadings(const KeystrokeOwner& owner, const ReadingOutput& output,
                                const std::uint8_t* bytes, std::uint32_t count) {
    for (const std::string& line : readingLines_.Take(bytes, count)) TypeLine(owner, output, line);
}

void ReadingTyper::TypeLine(const KeystrokeOwner& owner, const ReadingOutput& output,
                            const std::string& line) {
    std::optional<ScaleReading> reading = ParseScaleReading(line);
    if (ReadingWatcher* watcher = owner.readingWatcher.load(std::memory_order_acquire);
        watcher != nullptr && reading) {
        watcher->OnReading(*reading);
    }
    const bool stableOnly = owner.stableOnly.load(std::memory_order_acquire);
    // A line end on its own is no text: typed, it would press Enter ahead of the reading of a
    // frame that starts with one (Cardinal's CR).
    if (!reading && IsBlankLine(line)) return;
    // A status line settles the weight line before it and is never typed itself.
    if (const auto status = StatusLineAfterWeight(line)) {
        std::optional<ScaleReading> weight = std::exchange(awaitingWeight_, std::nullopt);
        if (!weight || *status != ReadingStatus::Stable) return;
        weight->status = *status;
        RenderReading(owner, output, *weight, std::exchange(awaitingLine_, std::string()));
        return;
    }
    if (awaitingWeight_) {
        awaitingWeight_.reset();
        TellLinesLeftOut(&output, std::exchange(awaitingLine_, std::string()));
    }
    if (stableOnly && reading && AwaitsStatusLine(*reading)) {
        // Under the filter it is not typed without its status line; that may come next.
        awaitingWeight_ = std::move(reading);
        awaitingLine_ = line;
        return;
    }
    if (stableOnly && !reading) {
        // Not even "typed as sent": what cannot be judged is never typed under the filter.
        TellLinesLeftOut(&output, line);
        return;
    }
    if (!reading) {
        if (output.unparsed == UnparsedLines::TypedAsSent) {
            translator_.TypeChunk(owner, reinterpret_cast<const std::uint8_t*>(line.data()),
                                  static_cast<std::uint32_t>(line.size()));
        }
        return;
    }
    if (!Logged(owner, *reading)) return;
    RenderReading(owner, output, *reading, line);
}

void ReadingTyper::RenderReading(const KeystrokeOwner& owner, const ReadingOutput& output,
                                 const ScaleReading& reading, const std::string& line) {
    const LocalTime now = NowOf(output);
    const std::vector<TypedPiece> pieces =
        output.readingTemplate.Render(reading, line, output.form, now);
    const bool typed = Typed(reading) && textTyper_.Type(owner, pieces);
    if (output.log == nullptr) return;
    output.log->Add({now, owner.readingOutput.PortName(), reading,
                     typed ? PiecesAsText(pieces) : std::string(), line});
}

}  // namespace vantrel
