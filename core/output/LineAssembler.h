// Cuts received chunks into whole printed lines, holding a line's start until its end comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vantrel {

class LineAssembler {
  public:
    // Longer than any printout's line: a start this long without an end is handed on as a line.
    static constexpr std::size_t kLongestLine = 256;

    // The lines `chunk` completes, each with its line end; valid until the next call.
    const std::vector<std::string>& Take(const std::uint8_t* chunk, std::size_t count);
    bool holding() const { return !held_.empty(); }
    // The start of a line not yet ended; the assembler starts afresh.
    std::string TakeHeld();
    void Reset();

  private:
    std::size_t TakeLineEndRest(std::uint8_t first);

    std::vector<std::string> lines_;
    std::string held_;
    // The last chunk ended a line with its CR: the LF of a CR LF may open the next one, or a
    // Toledo frame, held, waits for its checksum.
    enum class AfterCr { No, Lf, Checksum };
    AfterCr afterCr_ = AfterCr::No;
};

}  // namespace vantrel
