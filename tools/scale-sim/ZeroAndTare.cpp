// ZeroAndTare: a zero point and a tare, as a scale's indicator keeps them.
#include "ZeroAndTare.h"

namespace vantrel::scalesim {

void ZeroAndTare::Apply(Command command, double load) {
    if (command == Command::Zero) {
        zero_ = load;
        tare_ = 0;
    } else if (command == Command::Tare) {
        tare_ = load - zero_;
    }
}

Reading ZeroAndTare::Shown(const Reading& load) const {
    Reading shown = load;
    shown.weight = load.weight - zero_ - tare_;
    shown.tare = tare_;
    shown.net = tare_ != 0;
    return shown;
}

}  // namespace vantrel::scalesim
