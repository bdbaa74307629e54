// The rest of a line the scale was printing as the port opened, read for the watcher alone.
#pragma once

#include "KeystrokeOwner.h"
#include "output/LineAssembler.h"

namespace vantrel {

// The rest is never typed as a reading, yet the first answer after the opening may be one, and
// it names the scale's family at once: the watcher is told of it when it reads as a reading.
void TellEndedRest(const KeystrokeOwner& owner, LineAssembler& lines);

}  // namespace vantrel
