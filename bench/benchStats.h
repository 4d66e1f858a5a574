#pragma once
// The statistics every benchmark reports beside google-benchmark's own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// Min and max beside the mean and median of repeated runs (--benchmark_repetitions).
inline void spread(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min", [](const std::vector<double>& v) {
         return *std::min_element(v.begin(), v.end());
     })->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    });
}
