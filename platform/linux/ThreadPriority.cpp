// Reader threads run a little ahead of the desktop (needs CAP_SYS_NICE; silently kept otherwise).
#include <sys/resource.h>
#include <unistd.h>

#include "serial/SerialDevice.h"

namespace vantrel {

void RaiseCurrentThreadPriority() {
    // A per-thread nice value: Linux applies PRIO_PROCESS with a thread id to that thread.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -10);
}

}  // namespace vantrel
