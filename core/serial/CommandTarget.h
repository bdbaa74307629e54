// Where commands to the scale go: the open connection, whatever kind it is.
#pragma once

#include <string>

namespace vantrel {

class CommandTarget {
  public:
    virtual ~CommandTarget() = default;
    // Queues `bytes` to go out once, at once, without blocking the caller; a write that fails
    // is reported the way the connection reports its other failures. False while closed.
    virtual bool SendCommand(std::string bytes) = 0;
};

}  // namespace vantrel
