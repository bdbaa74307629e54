// What the simulated scale shows for the load on its pan once it has been zeroed or tared.
#pragma once

#include "ScaleFormats.h"

namespace vantrel::scalesim {

class ZeroAndTare {
  public:
    // Zero takes the load now on the pan as the new zero and drops any tare; tare takes the
    // load above zero as the tare, so the net shows 0. Print changes nothing.
    void Apply(Command command, double load);
    // `load` as the scale shows it: its weight above zero less the tare, the tare beside it.
    Reading Shown(const Reading& load) const;

  private:
    double zero_ = 0;
    double tare_ = 0;
};

}  // namespace vantrel::scalesim
