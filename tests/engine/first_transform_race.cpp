// SPDX-License-Identifier: MIT
// A process whose first transform is raced to by many threads at once: they
// wait at a barrier for each other, then all transform at the same moment,
// so that every one of them may meet the registry before the kernel is
// chosen. Exits 0 when every thread got the bits of the plain transcription
// and the processor was asked once; otherwise says what went wrong on
// standard error and exits 1. The race test runs it in many fresh processes,
// since a process chooses its kernel only once.
#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "same_bits.h"
#include "bit_oracle.h"
#include "transform/fft.h"
#include "transform/registry.h"

int main() {
    constexpr unsigned THREADS = 16;
    constexpr std::uint16_t SIZE = 256;
    FftPlan plan{};
    if (fft_init_plan(&plan, SIZE, 8) == nullptr) {
        std::fputs("first_transform_race: no plan\n", stderr);
        return 1;
    }
    const std::vector<Complex> input = make_input(Input::Random, SIZE, 1);
    std::vector<Complex> expected = input;
    reference_fft(plan, expected.data(), FFT_FORWARD);

    std::vector<std::vector<Complex>> data(THREADS, input);
    std::barrier start(THREADS);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            fft_with_plan(&plan, data[t].data(), FFT_FORWARD);
        });
    }
    for (std::thread& thread : threads) thread.join();

    int status = 0;
    for (unsigned t = 0; t < THREADS; ++t) {
        for (std::size_t i = 0; i < SIZE; ++i) {
            if (!same_bits(data[t][i].re, expected[i].re) || !same_bits(data[t][i].im, expected[i].im)) {
                std::fprintf(stderr, "first_transform_race: thread %u, element %zu differs\n", t, i);
                status = 1;
                break;
            }
        }
    }
    const unsigned choices = transform_kernels::kernel_choices();
    if (choices != 1) {
        std::fprintf(stderr, "first_transform_race: the kernel was chosen %u times\n", choices);
        status = 1;
    }
    std::free(plan.twiddles);
    return status;
}
