// SPDX-License-Identifier: MIT
// Transforms on eight threads, checks the bits against one thread, and
// returns from main with the pool's threads waiting for work. Its status is 0
// when the bits were the same and the program ended cleanly.
#include <cstring>
#include <vector>

#include "fftdemo.h"

int main() {
    const std::size_t n = std::size_t{1} << 17;
    fftdemo_plan* plan = nullptr;
    if (fftdemo_plan_create(&plan, n) != FFTDEMO_OK) return 2;
    std::vector<fftdemo_complex> many(4 * n), alone;
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = {static_cast<double>(i % 7), static_cast<double>(i % 5)};
    alone = many;
    if (fftdemo_transform_many(plan, many.data(), 4, n, FFTDEMO_FORWARD, 8) != FFTDEMO_OK) return 3;
    for (std::size_t k = 0; k < 4; ++k) fftdemo_transform(plan, alone.data() + k * n, FFTDEMO_FORWARD);
    if (std::memcmp(many.data(), alone.data(), many.size() * sizeof many[0]) != 0) return 4;
    fftdemo_plan_destroy(plan);
    return 0;
}
