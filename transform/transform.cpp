// SPDX-License-Identifier: MIT
// The transform: the kernel's unscaled transform of the plan's size, then
// the scaling of the inverse; with a plan of the caller's or the process-wide
// one, and the fastest kernel.
#include "transform/transform.h"

#include <algorithm>
#include <cstddef>

#include "transform/fft.h"
#include "transform/registry.h"
#include "transform/thread_pool.h"

namespace {

// N is a power of two, so x * (1/N) is exact scaling, the same bits as x / N
// for every x, and faster.
void scale(Complex* data, std::size_t begin, std::size_t end, double reciprocal) {
    for (std::size_t k = begin; k < end; ++k) {
        data[k].re *= reciprocal;
        data[k].im *= reciprocal;
    }
}

double reciprocal_of_size(unsigned log2_size) { return 1.0 / static_cast<double>(std::size_t{1} << log2_size); }

using transform_kernels::PARTS_PER_THREAD;  // a batch's parts are whole transforms
// Below this much work, values times stages, a batch is not worth a second
// thread: its data sit in the caller's caches, and the other threads fetch
// them more slowly than the caller transforms them. A 1 MiB batch of 2 points
// (65536 values, one stage) took 1.22 times as long on 4 threads as on one;
// of 4 and 8 points, 0.94 to 1.08 times in two runs; of 16 points (2^18
// value-stages), 0.79 to 0.85 times.
constexpr std::size_t SHARED_MIN_WORK = std::size_t{1} << 18;

// One transform of 2^log2_size values, from PARALLEL_MIN_LOG2 up, on up to
// `threads` threads.
void transform_in_parallel(const transform_kernels::Kernel& kernel, unsigned log2_size, const Complex* table,
                           Complex* data, int direction, unsigned threads) {
    kernel.transforms->in_parallel(data, log2_size, table, static_cast<double>(direction), threads);
    if (direction != FFT_INVERSE) return;
    const std::size_t size = std::size_t{1} << log2_size;
    const std::size_t parts = PARTS_PER_THREAD * threads;
    const double reciprocal = reciprocal_of_size(log2_size);
    transform_threads::for_each_task(threads, parts, [&](std::size_t part) {
        scale(data, size / parts * part, part + 1 == parts ? size : size / parts * (part + 1), reciprocal);
    });
}

// Transforms first to first + count - 1 of a batch on the caller's thread.
void run_batch(const transform_kernels::Kernel& kernel, unsigned log2_size, const Complex* table, Complex* data,
               std::size_t count, std::size_t distance, int direction) {
    kernel.transforms->batch_of[log2_size](data, count, distance, log2_size, table, static_cast<double>(direction));
    if (direction != FFT_INVERSE) return;
    const std::size_t size = std::size_t{1} << log2_size;
    const double reciprocal = reciprocal_of_size(log2_size);
    for (std::size_t k = 0; k < count; ++k) scale(data + k * distance, 0, size, reciprocal);
}

}  // namespace

void transform_kernels::transform_with(const Kernel& kernel, unsigned log2_size, const Complex* table,
                                       Complex* data, int direction) {
    kernel.transforms->of[log2_size](data, log2_size, table, static_cast<double>(direction));
    if (direction == FFT_INVERSE) scale(data, 0, std::size_t{1} << log2_size, reciprocal_of_size(log2_size));
}

void transform_kernels::transform_many_with(const Kernel& kernel, unsigned log2_size, const Complex* table,
                                            Complex* data, std::size_t count, std::size_t distance,
                                            int direction, unsigned threads) {
    if (count == 0) return;
    if (threads == 0) threads = transform_threads::processors();
    threads = std::min(threads, transform_threads::MAX_THREADS);
    const std::size_t size = std::size_t{1} << log2_size;

    // Fewer transforms than threads, each large: the threads share each one.
    if (threads > 1 && count < threads && log2_size >= PARALLEL_MIN_LOG2) {
        for (std::size_t k = 0; k < count; ++k) {
            transform_in_parallel(kernel, log2_size, table, data + k * distance, direction, threads);
        }
        return;
    }
    // Otherwise they share the batch, whole transforms each.
    const bool worth_sharing = log2_size > 0 && count * size >= SHARED_MIN_WORK / log2_size;
    const std::size_t parts =
        threads > 1 && count > 1 && worth_sharing ? std::min(count, PARTS_PER_THREAD * threads) : 1;
    if (parts == 1) {
        // On the caller's thread alone, as fftdemo_transform runs: no task call.
        run_batch(kernel, log2_size, table, data, count, distance, direction);
        return;
    }
    transform_threads::for_each_task(threads, parts, [&](std::size_t part) {
        const std::size_t first = count / parts * part + std::min(part, count % parts);
        const std::size_t n = count / parts + (part < count % parts ? 1 : 0);
        run_batch(kernel, log2_size, table, data + first * distance, n, distance, direction);
    });
}

int transform_kernels::fft_with(const Kernel& kernel, const FftPlan& plan, Complex* data, int direction) {
    if (plan.twiddles == nullptr) return 0;
    transform_with(kernel, static_cast<unsigned>(plan.log2_size), plan.twiddles, data, direction);
    return 0;
}

int fft_with_plan(const FftPlan* plan, Complex* data, int direction) {
    if (plan == nullptr) return 0;
    return transform_kernels::fft_with(transform_kernels::fastest_kernel(), *plan, data, direction);
}

int fft(Complex* data, int direction) { return fft_with_plan(&fft_plan, data, direction); }
