// The user's own format that every reading of a line tries first: one for the whole program.
#pragma once

#include <memory>

#include "OwnFormat.h"

namespace vantrel {

// The settings put it in place; nullptr takes it away. Lines read after the call use it.
void UseOwnFormat(std::shared_ptr<const OwnFormat> format);
// The format in place, nullptr when the user has none.
std::shared_ptr<const OwnFormat> OwnFormatInUse();

}  // namespace vantrel
