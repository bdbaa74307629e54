// TemplateTyper: whole lines, each read once, rendered by the template and typed as text.
#include "TemplateTyper.h"

#include <utility>
#include <vector>

#include "EndedRestTap.h"
#include "ReadingLogTap.h"
#include "WeightToType.h"
#include "readings/ReadingLine.h"
#include "readings/ReadingWatcher.h"

namespace vantrel {

void TemplateTyper::TypeChunk(const KeystrokeOwner& owner, const ReadingOutput& output,
                              const std::uint8_t* bytes, std::uint32_t count) {
    const std::vector<std::string>& lines = lines_.Take(bytes, count);
    TellEndedRest(owner, lines_);
    for (const std::string& line : lines) TypeLine(owner, output, line);
}

void TemplateTyper::StartAtLineStart() {
    lines_.Reset();
    awaitingWeight_.reset();
}

void TemplateTyper::StartInLine() {
    lines_.StartInLine();
}

void TemplateTyper::TypeLine(const KeystrokeOwner& owner, const ReadingOutput& output,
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
    if (SettleAwaitedWeight(owner, output, line)) return;
    if (stableOnly && reading && AwaitsStatusLine(*reading)) {
        // Under the filter it is not typed without its status line; that may come next.
        awaitingWeight_ = std::move(reading);
        awaitingLine_ = line;
        return;
    }
    if (stableOnly && !reading) {
        // Not even "typed as sent": what cannot be judged is never typed under the filter.
        notice_.Tell(&output, line);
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
    TypeReading(owner, output, *reading, line);
}

bool TemplateTyper::SettleAwaitedWeight(const KeystrokeOwner& owner, const ReadingOutput& output,
                                        const std::string& line) {
    // The status line is never typed itself.
    if (const auto status = StatusLineAfterWeight(line)) {
        std::optional<ScaleReading> weight = std::exchange(awaitingWeight_, std::nullopt);
        if (!weight || *status != ReadingStatus::Stable) return true;
        weight->status = *status;
        TypeReading(owner, output, *weight, std::exchange(awaitingLine_, std::string()));
        return true;
    }
    if (awaitingWeight_) {
        awaitingWeight_.reset();
        notice_.Tell(&output, std::exchange(awaitingLine_, std::string()));
    }
    return false;
}

void TemplateTyper::TypeReading(const KeystrokeOwner& owner, const ReadingOutput& output,
                                const ScaleReading& reading, const std::string& line) {
    const LocalTime now = NowOf(output);
    const std::vector<TypedPiece> pieces =
        output.readingTemplate.Render(reading, line, output.form, now);
    const bool typed = IsWeightToType(reading) && textTyper_.Type(owner, pieces);
    LogReading(owner, output, now, reading, typed ? PiecesAsText(pieces) : std::string(), line);
}

}  // namespace vantrel
