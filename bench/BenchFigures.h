// Figures the benchmarks print: order statistics of a set of samples.
#pragma once

#include <vector>

namespace vantrel::bench {

// The p-quantile (0..1) of the samples, nearest rank; 0 for none.
double Quantile(std::vector<double> samples, double p);

}  // namespace vantrel::bench
