/*
 * Sorts a copy of the rounds. median averages the two middle values when the count is even.
 * reportSpread takes its quartiles by nearest rank.
 */
#include "bench/support/Spread.h"

#include <algorithm>

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

void reportSpread(benchmark::State& state, const std::string& name, std::vector<double> values)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    // Rounds a share to an index. With 5 values, 0.25 gives 0.25*4+0.5=1.5, which is index 1, and
    // 0.75 gives 3.5, which is index 3.
    auto at = [&values](double share) { return values[std::size_t(share * double(values.size() - 1) + 0.5)]; };
    state.counters[name] = median(values);
    state.counters[name + "_min"] = values.front();
    state.counters[name + "_q1"] = at(0.25);
    state.counters[name + "_q3"] = at(0.75);
    state.counters[name + "_max"] = values.back();
}
