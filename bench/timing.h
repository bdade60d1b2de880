// SPDX-License-Identifier: MIT
// What the benchmarks of whole transforms share: the clock, the median of a
// run's figures, a check that data stay finite and normal, and one timed
// call after its input is restored, untimed.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Whether every value is zero or normal: neither infinite, NaN nor subnormal.
inline bool finite_and_normal(const double* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (values[i] != 0 && !std::isnormal(values[i])) return false;
    }
    return true;
}

// A run's ratios: their median, their least and their greatest.
struct Spread {
    double median, least, greatest;
};

inline Spread spread_of(std::vector<double> ratios) {
    std::sort(ratios.begin(), ratios.end());
    return {ratios[ratios.size() / 2], ratios.front(), ratios.back()};
}

// "median (least-greatest)", for the tables.
inline std::string shown(const Spread& s) {
    char text[48];
    std::snprintf(text, sizeof text, "%5.2f (%4.2f-%4.2f)", s.median, s.least, s.greatest);
    return text;
}

// `count` doubles from -1 to 1, the same for the same seed.
inline std::vector<double> random_doubles(std::size_t count, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> values(count);
    for (double& x : values) x = value(random);
    return values;
}

// One timed call after `input` is copied back to `data`, untimed.
template <class Call>
double timed(double* data, const std::vector<double>& input, Call call) {
    std::memcpy(data, input.data(), input.size() * sizeof(double));
    const auto start = Clock::now();
    call();
    return seconds_since(start);
}
