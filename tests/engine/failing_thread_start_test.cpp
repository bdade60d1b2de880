// SPDX-License-Identifier: MIT
// A pool whose threads cannot be started: pthread_create fails in this test
// program, after the number of starts it is allowed, so std::thread throws.
// Every call must still transform everything, with the bits of one thread.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <vector>

#include "same_bits.h"
#include "fftdemo.h"
#include "transform/thread_pool.h"

namespace {

std::atomic<int> starts_allowed{0};

}  // namespace

// Found before the C library's, by libstdc++'s std::thread too.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
    if (starts_allowed.fetch_sub(1) <= 0) return EAGAIN;
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    return real(thread, attributes, start, argument);
}

namespace {

fftdemo_complex* as_c(Complex* data) { return reinterpret_cast<fftdemo_complex*>(data); }

void expect_every_transform_done(unsigned threads) {
    const std::size_t n = std::size_t{1} << 16;
    fftdemo_plan* plan = nullptr;
    ASSERT_EQ(fftdemo_plan_create(&plan, n), FFTDEMO_OK);
    const std::vector<Complex> input = make_input(Input::Random, 6 * n, threads);
    std::vector<Complex> expected = input;
    for (std::size_t k = 0; k < 6; ++k) fftdemo_transform(plan, as_c(expected.data() + k * n), FFTDEMO_FORWARD);
    for (std::size_t count : {1u, 6u}) {
        std::vector<Complex> data = input;
        for (std::size_t k = 0; k < 6; k += count) {
            ASSERT_EQ(fftdemo_transform_many(plan, as_c(data.data() + k * n), count, n, FFTDEMO_FORWARD, threads),
                      FFTDEMO_OK);
        }
        expect_same_bits(data, expected, "count " + std::to_string(count) + ", threads " + std::to_string(threads));
    }
    fftdemo_plan_destroy(plan);
}

// Run in this order: first no thread starts, then two of the many asked for.
TEST(FailingThreadStart, NoThreadStartsAndTheCallerDoesItAll) {
    starts_allowed = 0;
    expect_every_transform_done(8);
    EXPECT_EQ(transform_threads::pool_threads(), 0u);
}

TEST(FailingThreadStart, SomeThreadsStartAndShareTheWork) {
    starts_allowed = 2;
    expect_every_transform_done(8);
    EXPECT_EQ(transform_threads::pool_threads(), 2u);
    // A later call tries again, and may get more.
    starts_allowed = 100;
    expect_every_transform_done(5);
    EXPECT_EQ(transform_threads::pool_threads(), 4u);
}

}  // namespace
