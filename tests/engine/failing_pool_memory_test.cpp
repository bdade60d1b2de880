// SPDX-License-Identifier: MIT
// A pool that cannot have its memory: operator new fails in this test
// program while `failing` is set, so that neither the pool, nor its threads,
// nor a call's place in its list can be allocated. Every call must still
// transform everything on the caller's thread, with the bits of one thread,
// and return success.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "fftdemo.h"
#include "same_bits.h"
#include "transform/thread_pool.h"

namespace {

std::atomic<bool> failing{false};

}  // namespace

void* operator new(std::size_t size) {
    if (failing.load()) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

fftdemo_complex* as_c(Complex* data) { return reinterpret_cast<fftdemo_complex*>(data); }

// Batches shared out whole and single transforms shared by their passes.
TEST(FailingPoolMemory, TheCallerDoesItAll) {
    for (unsigned log2_size : {10u, 18u}) {
        const std::size_t n = std::size_t{1} << log2_size;
        const std::size_t count = log2_size == 10 ? 300 : 1;
        fftdemo_plan* plan = nullptr;
        ASSERT_EQ(fftdemo_plan_create(&plan, n), FFTDEMO_OK);
        const std::vector<Complex> input = make_input(Input::Random, count * n, log2_size);
        std::vector<Complex> expected = input;
        for (std::size_t k = 0; k < count; ++k) fftdemo_transform(plan, as_c(expected.data() + k * n), FFTDEMO_INVERSE);
        std::vector<Complex> data = input;
        failing = true;
        const int status = fftdemo_transform_many(plan, as_c(data.data()), count, n, FFTDEMO_INVERSE, 8);
        failing = false;
        EXPECT_EQ(status, FFTDEMO_OK);
        expect_same_bits(data, expected, "N " + std::to_string(n) + ", count " + std::to_string(count));
        fftdemo_plan_destroy(plan);
    }
    EXPECT_EQ(transform_threads::pool_threads(), 0u);
}

}  // namespace
