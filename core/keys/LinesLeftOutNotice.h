// Tells the user once that "stable readings only" leaves out the lines it cannot judge.
#pragma once

#include <string>

#include "output/ReadingOutput.h"

namespace vantrel {

// Once in the way's life, whichever way of typing left the line out.
class LinesLeftOutNotice {
  public:
    // `line`, the first line left out, as received; nothing when it is empty or there is no
    // platform to show the notice.
    void Tell(const ReadingOutput* output, const std::string& line);

  private:
    bool told_ = false;
};

}  // namespace vantrel
