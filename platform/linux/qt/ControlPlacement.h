// Where each control of a window lies and how much room its text needs, written to the UI dump.
#pragma once

#include <QString>

class QTextStream;
class QWidget;

namespace vantrel {

// One "<key>Control=" line per visible control of `window`:
//   kind|name|group|x,y,width,height|needed width,needed height
// with the place in the window's own coordinates, the name its object name or else its text,
// the group the title of the group box holding it, and the needed size the one below which its
// text is cut. Then "<key>Area=" (the window's inside), "<key>Frame=" and "<key>Screen=" (the
// screen's available area), all as x,y,width,height.
void DumpControlPlacement(QTextStream& out, const QWidget& window, const QString& key);

}  // namespace vantrel
