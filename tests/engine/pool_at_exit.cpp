// SPDX-License-Identifier: MIT
// Transforms on eight threads, checks the bits against one thread, and
// returns from main with the pool's threads waiting for work. Its status is 0
// when the bits were the same and the program ended cleanly.
//
// With --one-thread it checks instead that fftdemo_transform, and a batch
// on one thread, start no thread of the pool (status 6 where they do).
//
// With --after-exit it also transforms on eight threads from an atexit
// handler that runs after the pool has ended, which must run on the
// caller's thread with the same bits; the handler ends the process with
// status 5 where they differ.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fftdemo.h"
#include "transform/thread_pool.h"

namespace {

constexpr std::size_t N = std::size_t{1} << 17;

// 0 where four transforms on eight threads give the bits of each alone.
int check_threads() {
    fftdemo_plan* plan = nullptr;
    if (fftdemo_plan_create(&plan, N) != FFTDEMO_OK) return 2;
    std::vector<fftdemo_complex> many(4 * N), alone;
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = {static_cast<double>(i % 7), static_cast<double>(i % 5)};
    alone = many;
    if (fftdemo_transform_many(plan, many.data(), 4, N, FFTDEMO_FORWARD, 8) != FFTDEMO_OK) return 3;
    for (std::size_t k = 0; k < 4; ++k) fftdemo_transform(plan, alone.data() + k * N, FFTDEMO_FORWARD);
    const bool same = std::memcmp(many.data(), alone.data(), many.size() * sizeof many[0]) == 0;
    fftdemo_plan_destroy(plan);
    return same ? 0 : 4;
}

void after_the_pool() {
    if (check_threads() != 0) std::_Exit(5);
}

}  // namespace

// 0 where transforms of one call each, and batches on one thread, start no
// thread of the pool, at every size that a shared transform would have.
int check_one_thread() {
    for (unsigned log2_size : {17u, 18u, 20u}) {
        const std::size_t n = std::size_t{1} << log2_size;
        fftdemo_plan* plan = nullptr;
        if (fftdemo_plan_create(&plan, n) != FFTDEMO_OK) return 2;
        std::vector<fftdemo_complex> data(2 * n, fftdemo_complex{1.0, 0.5});
        fftdemo_transform(plan, data.data(), FFTDEMO_FORWARD);
        fftdemo_transform_many(plan, data.data(), 2, n, FFTDEMO_INVERSE, 1);
        fftdemo_plan_destroy(plan);
    }
    return transform_threads::pool_threads() == 0 ? 0 : 6;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--one-thread") == 0) return check_one_thread();
    // Registered before the pool exists, so that it runs after the pool's end.
    if (argc > 1 && std::strcmp(argv[1], "--after-exit") == 0) std::atexit(after_the_pool);
    return check_threads();
}
