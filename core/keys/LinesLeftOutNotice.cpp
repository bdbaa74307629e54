// The notice names the line with its control bytes spelled out.
#include "LinesLeftOutNotice.h"

#include "output/LogRow.h"
#include "output/ReadingPlatform.h"

namespace vantrel {

void LinesLeftOutNotice::Tell(const ReadingOutput* output, const std::string& line) {
    if (line.empty() || told_ || output == nullptr || output->platform == nullptr) return;
    told_ = true;
    output->platform->PostNotice(output->linesLeftOutText + "\n" + EscapedRawLine(line));
}

}  // namespace vantrel
