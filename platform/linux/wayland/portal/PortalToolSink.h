// The portal route for a command-line tool, which has no Qt application of its own.
#pragma once

#include "KeySinkChoice.h"

namespace vantrel {

// Makes the Qt core application the D-Bus waits need, if none exists, and starts a portal
// session without a restore token. Raises std::runtime_error when the desktop refuses.
ChosenKeySink StartPortalToolSink();

}  // namespace vantrel
