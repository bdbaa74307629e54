// What the benchmarks share: their one optional count argument and the order statistics they
// print.
#pragma once

#include <vector>

namespace vantrel::bench {

// The p-quantile (0..1) of the samples, nearest rank; 0 for none.
double Quantile(std::vector<double> samples, double p);

// The value of the only option `name` ("--lines N"), `fallback` without arguments; 0 for any
// other command line, and the usage on stderr.
int CountOption(int argc, char** argv, const char* name, int fallback);

}  // namespace vantrel::bench
