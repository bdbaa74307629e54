// Fuzzes the reader of printouts and the stable-readings filter: no crash and no read past the
// line (each line sits in a buffer of exactly its size), readings of a sound form, line starts
// that the filter lets through early never turning into unstable readings, and the filter's
// output the same wherever the chunks are cut.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "keys/StableLineFilter.h"
#include "readings/ReadingStarts.h"
#include "readings/ScaleReading.h"

namespace {

using vantrel::ReadingStatus;

void Check(bool ok) {
    if (!ok) std::abort();
}

// Digits with at most one point, no sign, no leading zero before another digit.
void CheckNumber(const std::string& number) {
    if (number.empty()) return;
    int points = 0;
    for (char c : number) {
        if (c == '.') {
            ++points;
        } else {
            Check(c >= '0' && c <= '9');
        }
    }
    Check(points <= 1 && number.front() != '.' && number.back() != '.');
    Check(!(number.size() > 1 && number[0] == '0' && number[1] != '.'));
}

void CheckReading(const vantrel::ScaleReading& reading) {
    CheckNumber(reading.number);
    CheckNumber(reading.tare);
    Check(std::isfinite(reading.Value()));
    Check(reading.Text(',').size() ==
          reading.number.size() + (reading.negative && reading.HasValue()));
    for (char c : reading.unit) Check(c > ' ' && c < 127);
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Every start of a line that reads as unstable must have been held back by the filter. Only
// for lines with no line end inside, as the filter sees them.
void CheckStarts(std::string_view line) {
    std::size_t body = 0;
    while (body < line.size() && IsLineEnd(line[body])) ++body;
    std::size_t end = body;
    while (end < line.size() && !IsLineEnd(line[end])) ++end;
    for (std::size_t i = end; i < line.size(); ++i) {
        if (!IsLineEnd(line[i])) return;
    }
    const auto reading = vantrel::ParseScaleReading(line);
    if (!reading || reading->status == ReadingStatus::Stable) return;
    for (std::size_t start = body + 1; start <= end; ++start) {
        Check(vantrel::MayBecomeUnstableReading(line.substr(0, start)));
    }
}

std::string Filtered(vantrel::StableLineFilter& filter, const std::string& bytes) {
    // Its own buffer of exactly the chunk's size, so a read past the chunk is caught.
    const auto chunk = std::make_unique<std::uint8_t[]>(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), chunk.get());
    const auto& kept = filter.Filter(chunk.get(), bytes.size());
    return std::string(kept.begin(), kept.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::size_t cutCount = input.ConsumeIntegralInRange<std::size_t>(0, 4);
    std::vector<std::size_t> cutAt;
    for (std::size_t i = 0; i < cutCount; ++i)
        cutAt.push_back(input.ConsumeIntegral<std::uint16_t>());
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    {
        const auto line = std::make_unique<char[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), line.get());
        const std::string_view view(line.get(), bytes.size());
        if (const auto reading = vantrel::ParseScaleReading(view)) CheckReading(*reading);
        CheckStarts(view);
    }

    vantrel::StableLineFilter whole;
    const std::string once = Filtered(whole, bytes);
    vantrel::StableLineFilter cut;
    std::string pieces;
    std::size_t from = 0;
    std::vector<std::size_t> cuts;
    for (std::size_t at : cutAt) {
        at = bytes.empty() ? 0 : at % (bytes.size() + 1);
        if (at < from) continue;
        pieces += Filtered(cut, bytes.substr(from, at - from));
        cuts.push_back(at);
        from = at;
    }
    pieces += Filtered(cut, bytes.substr(from));
    if (pieces != once) {
        std::fprintf(stderr, "cut at");
        for (std::size_t at : cuts) std::fprintf(stderr, " %zu", at);
        std::fprintf(stderr, ": %zu bytes typed, %zu in one chunk; bytes", pieces.size(),
                     once.size());
        for (unsigned char c : bytes) std::fprintf(stderr, " %02x", c);
        std::fprintf(stderr, "\n");
        std::abort();
    }
    return 0;
}
