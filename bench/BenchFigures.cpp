// Nearest-rank quantiles (with 50 samples the 90th percentile is the 45th smallest) and the
// count option.
#include "BenchFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantrel::bench {

double Quantile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * samples.size()));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

int CountOption(int argc, char** argv, const char* name, int fallback) {
    int value = argc == 1 ? fallback : 0;
    if (argc == 3 && std::strcmp(argv[1], name) == 0) value = std::atoi(argv[2]);
    if (value < 1) std::fprintf(stderr, "usage: %s [%s N]\n", argv[0], name);
    return std::max(value, 0);
}

}  // namespace vantrel::bench
