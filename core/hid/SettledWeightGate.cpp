// The typing rule of a continuously reporting scale.
#include "SettledWeightGate.h"

namespace vantrel {

std::string SettledWeightGate::WeightOf(const ScaleReading& reading) {
    // The unit counts too: 2.5 oz after 2.5 lb is a new weight.
    return reading.Text() + ' ' + reading.unit;
}

bool SettledWeightGate::Admit(const ScaleReading& reading) {
    if (skipNext_) {
        skipNext_ = false;
        return false;
    }
    const bool empty =
        reading.status == ReadingStatus::Underload || (reading.IsStable() && reading.Value() == 0);
    if (empty) {
        armed_ = true;
        typed_.clear();
        return false;
    }
    // Motion arms the gate but keeps typed_: 2.5 oz nudged and settling at 2.5 oz is still refused
    // below.
    if (reading.status == ReadingStatus::Moving || reading.status == ReadingStatus::Overload) {
        armed_ = true;
        return false;
    }
    if (!reading.IsStable() || !reading.HasValue() || !armed_) return false;
    // Spent even on a repeated weight: further stable reports are refused until the gate is armed
    // again.
    armed_ = false;
    const std::string weight = WeightOf(reading);
    if (weight == typed_) return false;
    typed_ = weight;
    return true;
}

}  // namespace vantrel
