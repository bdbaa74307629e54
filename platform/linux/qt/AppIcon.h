// The program's icon, drawn by the program itself: a scale pan over a key cap.
#pragma once

#include <QIcon>

namespace vantrel {

QIcon AppIcon();

}  // namespace vantrel
