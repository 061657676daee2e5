#pragma once
// The figures a benchmark of interleaved rounds reports: the median of the rounds, and their spread.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

double median(std::vector<double> values);
// The counters name, name_min, name_q1, name_q3 and name_max: the median, lowest, quartiles and highest.
void reportSpread(benchmark::State& state, const std::string& name, std::vector<double> values);
