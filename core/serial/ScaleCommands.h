// The bytes that make a scale of a family zero, tare or print, where the family has them.
#pragma once

#include <string>

#include "readings/ScaleReading.h"

namespace vantrel {

enum class ScaleCommand { Zero, Tare, Print };

// MT-SICS has two forms of zero and tare: Z and T wait until the balance is stable and may time
// out on a moving load; ZI and TI act at once. A user pressing a button expects the scale to act
// when pressed, so the immediate forms are sent. Print asks for the reading now, like the
// program's own requests (A&D Q, MT-SICS SI, Ohaus IP); Toledo and the 8217 POS protocol take
// single letters.
class ScaleCommands {
  public:
    explicit ScaleCommands(ReadingFamily family) : family_(family) {}

    // The bytes with the family's line ends; empty when the family has no such command.
    std::string Bytes(ScaleCommand command) const;
    bool Has(ScaleCommand command) const { return !Bytes(command).empty(); }

  private:
    ReadingFamily family_;
};

}  // namespace vantrel
