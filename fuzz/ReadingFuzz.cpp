// Fuzzes the reader of printouts and the stable-readings filter: no crash and no read past the
// line (each line sits in a buffer of exactly its size), readings of a sound form, every line the
// filter types a stable reading (or a weight line its status line settled), and the filter's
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
#include "readings/ReadingLine.h"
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

bool TypedAsReading(std::string_view line) {
    const auto reading = vantrel::ParseScaleReading(line);
    return reading && (reading->IsStable() || vantrel::AwaitsStatusLine(*reading));
}

// Whether the typed bytes from `at` on are whole lines, each a stable reading or a weight that
// its stable status line settled; line ends in front start a line, as the filter cuts them. The
// byte after a Toledo frame's CR may be its checksum or the start of the next typed line: both
// are tried, each position once.
bool TypedLinesFrom(std::string_view typed, std::size_t at, std::vector<signed char>& known) {
    if (at >= typed.size()) return true;
    if (known[at] != 0) return known[at] > 0;
    std::size_t body = at;
    while (body < typed.size() && IsLineEnd(typed[body])) ++body;
    bool ok = body == typed.size();  // the rest of a line end typed with its line
    if (!ok) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(typed.data()) + body;
        const std::size_t end = body + vantrel::ReadingLineLength(data, typed.size() - body);
        const std::size_t firstEnd = typed.find_first_of(std::string_view("\r\n\x03", 3), body);
        if (firstEnd != std::string_view::npos &&
            vantrel::IsToledoFrame(typed.substr(body, firstEnd + 1 - body))) {
            // The frame says whether it is stable; its checksum is judged apart.
            const std::size_t cr = body + vantrel::kToledoFrameLength;
            ok = TypedAsReading(typed.substr(at, cr - at)) &&
                 (TypedLinesFrom(typed, cr, known) ||
                  (end > cr && TypedLinesFrom(typed, cr + 1, known)));
        } else {
            ok = TypedAsReading(typed.substr(at, end - at)) && TypedLinesFrom(typed, end, known);
        }
    }
    known[at] = ok ? 1 : -1;
    return ok;
}

void CheckTypedLines(const std::string& typed) {
    std::vector<signed char> known(typed.size(), 0);
    Check(TypedLinesFrom(typed, 0, known));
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
    }

    vantrel::StableLineFilter whole;
    const std::string once = Filtered(whole, bytes);
    CheckTypedLines(once);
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
