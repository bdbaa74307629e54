// How a reading's value is written for the target: which decimal mark, and nothing else added.
#pragma once

#include <cstdint>
#include <string>

#include "readings/ScaleReading.h"

namespace vantrel {

// Values of the profile's DecimalMark, as stored.
enum class DecimalMarkChoice : std::int32_t { Desktop = 0, Point = 1, Comma = 2 };

class NumberForm {
  public:
    // `decimalMark` is UTF-8: the desktop's may be a character of its own ("٫").
    explicit NumberForm(std::string decimalMark = ".") : decimalMark_(std::move(decimalMark)) {}

    // The mark of `choice`; `desktopMark` is what the desktop's number format uses, and when it
    // says nothing usable the point stands in.
    static NumberForm Of(DecimalMarkChoice choice, const std::string& desktopMark);

    // "-0.042", "12,30", "1200": no '+', no leading zeros or blanks, the scale's decimals kept.
    std::string Format(const ScaleReading& reading) const;
    // ';' where the decimal mark is a comma, so a number never splits a CSV field; ',' otherwise.
    char ListSeparator() const { return decimalMark_ == "," ? ';' : ','; }
    const std::string& decimalMark() const { return decimalMark_; }

  private:
    std::string decimalMark_;
};

}  // namespace vantrel
