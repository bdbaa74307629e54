// Nearest-rank quantiles: with 50 samples the 90th percentile is the 45th smallest.
#include "BenchFigures.h"

#include <algorithm>
#include <cmath>

namespace vantrel::bench {

double Quantile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * samples.size()));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

}  // namespace vantrel::bench
