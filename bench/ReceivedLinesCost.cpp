// Prints what the ring of received lines costs the reading path per line, and what reading a
// line with and without an own format in use costs: figures, no pass or fail.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "readings/OwnFormat.h"
#include "readings/OwnFormatInUse.h"
#include "readings/RecentLines.h"
#include "readings/ScaleReading.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns the mean wall-clock time of one call in nanoseconds, the loop itself included. The count
// is the divisor, so it must be above zero.
template <typename Work>
double NanosecondsEach(int count, Work work) {
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) work(i);
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / count;
}

}  // namespace

int main() {
    using namespace vantrel;
    constexpr int kLines = 1000000;
    const std::string line = "W: 0012.50 kg ST\r\n";
    RecentLines ring;
    const double feed = NanosecondsEach(kLines, [&](int) {
        ring.Feed(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
    });
    std::printf("ring: %.0f ns a line of %zu bytes fed\n", feed, line.size());
    // Adding up the results over the three parsing passes and printing the sum keeps the compiler
    // from dropping the calls. Each pass makes 100000 calls, so a first pass that reads nothing
    // and two that read every line end at 200000.
    std::size_t read = 0;
    // This pass has to come before UseOwnFormat: ParseScaleReading takes no format argument, so
    // the calls after the installation run with the own format in use.
    const double without =
        NanosecondsEach(kLines / 10, [&](int) { read += ParseScaleReading(line).has_value(); });
    OwnFormatError error;
    UseOwnFormat(std::make_shared<const OwnFormat>(
        *OwnFormat::Parse("W:{value} {unit} {status:ST=stable,MO=moving,OV=overload}", error)));
    const double with =
        NanosecondsEach(kLines / 10, [&](int) { read += ParseScaleReading(line).has_value(); });
    const std::string known = "ST,+00123.45  g\r\n";
    const double knownWith =
        NanosecondsEach(kLines / 10, [&](int) { read += ParseScaleReading(known).has_value(); });
    std::printf(
        "read: %.0f ns a line no reader knows, %.0f ns read by the own format, "
        "%.0f ns an A&D line with the own format in use (%zu read)\n",
        without, with, knownWith, read);
    return 0;
}
