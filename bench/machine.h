// SPDX-License-Identifier: MIT
// What the benchmarks say of the machine they ran on: the processor, and its
// core clock measured with a chain of dependent additions.
#pragma once

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

// "model name, family F model M, AVX yes, AVX2 no", from /proc/cpuinfo.
inline std::string processor_description() {
    std::ifstream info("/proc/cpuinfo");
    std::string line, name = "unknown processor", family = "?", model = "?";
    std::set<std::string> flags;
    auto value = [](const std::string& l) {
        const auto colon = l.find(':');
        const auto start = colon == std::string::npos ? std::string::npos : l.find_first_not_of(' ', colon + 1);
        return start == std::string::npos ? std::string() : l.substr(start);
    };
    // The first processor's lines, up to the blank line that ends them.
    while (std::getline(info, line) && line.find_first_not_of(" \t") != std::string::npos) {
        if (line.rfind("model name", 0) == 0) {
            name = value(line);
        } else if (line.rfind("cpu family", 0) == 0) {
            family = value(line);
        } else if (line.rfind("model\t", 0) == 0) {
            model = value(line);
        } else if (line.rfind("flags", 0) == 0) {
            std::istringstream words(value(line));
            for (std::string flag; words >> flag;) flags.insert(flag);
        }
    }
    auto has = [&](const char* flag) { return flags.count(flag) != 0 ? "yes" : "no"; };
    return name + ", family " + family + " model " + model + ", AVX " + has("avx") + ", AVX2 " +
           has("avx2");
}

// The core clock in GHz: a chain of dependent additions runs one a cycle;
// the fastest of several rounds. 0 where it is not measured.
inline double core_clock_ghz() {
#if defined(__x86_64__)
    constexpr long ADDS_PER_ROUND = 20'000'000;
    double best = 0;
    for (int round = 0; round < 8; ++round) {
        unsigned long x = 0;
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < ADDS_PER_ROUND / 1000; ++i) {
            __asm__ volatile(".rept 1000\n\tadd $1, %0\n\t.endr" : "+r"(x));
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::max(best, ADDS_PER_ROUND / elapsed.count() / 1e9);
    }
    return best;
#else
    return 0;
#endif
}
