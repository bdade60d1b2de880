// SPDX-License-Identifier: MIT
// A transform needs no more than a few KiB of its caller's stack: every kind,
// on every kernel, run on a thread whose whole stack is 32 KiB, gives the
// bits that it gives on the main thread. (A grid's strip buffer of 64 KiB on
// the stack, and the last pass's tiles of 32 KiB, crashed such a thread.)
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "c_plan.h"
#include "kernel_plans.h"
#include "same_bits.h"
#include "test_inputs.h"
#include "transform/execute.h"

namespace {

constexpr std::size_t SMALL_STACK = 32 * 1024;

// Runs `work` on a thread of its own with a stack of `bytes`.
void on_a_small_stack(std::size_t bytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    const long least = sysconf(_SC_THREAD_STACK_MIN);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::max(bytes, static_cast<std::size_t>(least))), 0);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// What the calls below give: the values of every transform one after another.
std::vector<Complex> transforms(unsigned threads) {
    std::vector<Complex> results;
    const auto keep = [&](const std::vector<Complex>& values) { results.insert(results.end(), values.begin(), values.end()); };
    // One transform of each kernel at the largest straight-line size and at
    // a size with a tiled last pass.
    for (const Kernel* kernel : runnable_kernels()) {
        for (unsigned log2_size : {7u, 18u}) {
            const KernelPlan plan = kernel_plan(*kernel, log2_size);
            if (plan == nullptr) return {};
            std::vector<Complex> data = make_input(Input::Random, std::size_t{1} << log2_size, log2_size);
            transform_execute::run(*plan, data.data(), FFT_FORWARD);
            keep(data);
        }
    }
    // Real input, and grids of both kinds, through the C interface.
    // Grids and 1-D plans of every kind: real ones of odd and even lengths
    // that are no powers of two among them.
    const std::vector<std::vector<std::size_t>> shapes = {{1u << 18}, {2, 2}, {64, 64}, {16, 32, 8}, {1001}, {3 * 3 * 3 * 3 * 3 * 3 * 3},
                                                          {2018}, {1009}, {480, 640}, {7, 11, 13}, {10, 1009}};
    for (const std::vector<std::size_t>& dims : shapes) {
        std::size_t points = 1;
        for (std::size_t dim : dims) points *= dim;
        fftdemo_plan *complex = nullptr, *real = nullptr;
        if (fftdemo_plan_create_nd(&complex, dims.size(), dims.data()) != FFTDEMO_OK ||
            fftdemo_plan_create_nd_real(&real, dims.size(), dims.data()) != FFTDEMO_OK) {
            return {};
        }
        std::vector<Complex> data = make_input(Input::Random, points, static_cast<unsigned>(points));
        fftdemo_transform_many(complex, as_c(data.data()), 1, points, FFTDEMO_INVERSE, threads);
        keep(data);
        const std::size_t bins = points / dims.back() * (dims.back() / 2 + 1);
        std::vector<Complex> spectrum(bins);
        std::vector<double> reals(points);
        for (std::size_t k = 0; k < points; ++k) reals[k] = data[k].re;
        fftdemo_real_forward_many(real, reals.data(), points, as_c(spectrum.data()), bins, 1, threads);
        keep(spectrum);
        fftdemo_real_inverse_many(real, as_c(spectrum.data()), bins, reals.data(), points, 1, threads);
        for (double value : reals) results.push_back({value, 0.0});
        fftdemo_plan_destroy(complex);
        fftdemo_plan_destroy(real);
    }
    return results;
}

TEST(Stack, EveryKindRunsOnAThreadWithA32KiBStack) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__OPTIMIZE__)
    GTEST_SKIP() << "the frames of an unoptimised or sanitized build are larger than the engine's";
#endif
    for (unsigned threads : {1u, 4u}) {
        const std::vector<Complex> expected = transforms(threads);
        ASSERT_FALSE(expected.empty());
        std::vector<Complex> actual;
        on_a_small_stack(SMALL_STACK, [&] { actual = transforms(threads); });
        expect_same_bits(actual, expected, "threads " + std::to_string(threads));
    }
}

}  // namespace
