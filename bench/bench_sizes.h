#pragma once

#include <benchmark/benchmark.h>

// The catalogue sizes every database benchmark runs at: a large shop and ten times that.
// The size is the benchmark's first argument (`state.range(0)`); filter with "/100000/"
// or "/1000000" to run one size.
inline void catalogueSizes(benchmark::internal::Benchmark* b) { b->Arg(100000)->Arg(1000000); }
