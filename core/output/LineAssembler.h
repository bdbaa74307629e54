// Cuts received chunks into whole printed lines, holding a line's start until its end comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class LineAssembler {
  public:
    // Longer than any printout's line: a start this long without an end is handed on as a line.
    static constexpr std::size_t kLongestLine = 256;

    // The lines `chunk` completes, each with its line end; valid until the next call.
    const std::vector<std::string>& Take(const std::uint8_t* chunk, std::size_t count);
    // The same without the lines: only where a line stands is followed, without allocating.
    void Follow(const std::uint8_t* chunk, std::size_t count);
    bool holding() const { return !held_.empty(); }
    // The start of a line not yet ended; the assembler starts afresh.
    std::string TakeHeld();
    // Starts afresh at a line start.
    void Reset();
    // Starts afresh in the middle of a line, whose rest (up to its line end) is no line.
    void StartInLine();
    // The rest of a line whose start was not seen is being left out.
    bool skipping() const { return skipping_; }
    // True, with `rest` the rest left out, when the rest ended in the last chunk: no line to
    // type, yet a sign of which scale sends (the family tracker reads it). Once.
    bool TakeEndedRest(std::string& rest);
    // Starts afresh with `start`, the start of a line without its end.
    void StartWith(std::string_view start);
    // Goes on where `other`, fed the same bytes up to now, stands: a line it had begun is a rest
    // here, for its start went elsewhere. `other` starts afresh.
    void TakeOver(LineAssembler& other);

  private:
    void Scan(const std::uint8_t* chunk, std::size_t count);
    void EndLine();
    std::size_t TakeLineEndRest(const std::uint8_t* chunk, std::size_t count);
    std::size_t SkipRest(const std::uint8_t* bytes, std::size_t count);

    std::vector<std::string> lines_;
    bool keepLines_ = true;  // Take, not Follow
    std::string held_;
    bool skipping_ = false;
    std::size_t skipped_ = 0;  // of the rest so far
    std::string rest_;         // the rest so far, up to kLongestLine
    bool restEnded_ = false;
    std::uint8_t restLast_ = 0;    // its last byte
    bool restMayBeFrame_ = false;  // its CR may be followed by a checksum
    // The last chunk ended a line with its CR: the LF of a CR LF may open the next one, a
    // Toledo frame, held, waits for its checksum, or a rest left out may go on with either.
    enum class AfterCr { No, Lf, Checksum, Rest };
    AfterCr afterCr_ = AfterCr::No;
};

}  // namespace vantrel
