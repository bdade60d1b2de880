// SPDX-License-Identifier: MIT
// The C interface: plans of any power of two to 2^30, the same plans, kernels
// and polar form as the 16-bit interface's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "fftdemo.h"
#include "transform/fft.h"
#include "transform/execute.h"
#include "transform/plan.h"
#include "transform/registry.h"

// The two interfaces' complex values are one type in memory.
static_assert(std::is_standard_layout_v<fftdemo_complex> && std::is_standard_layout_v<Complex>);
static_assert(sizeof(fftdemo_complex) == sizeof(Complex) && alignof(fftdemo_complex) == alignof(Complex));
static_assert(offsetof(fftdemo_complex, re) == offsetof(Complex, re) &&
              offsetof(fftdemo_complex, im) == offsetof(Complex, im));
static_assert(FFTDEMO_FORWARD == FFT_FORWARD && FFTDEMO_INVERSE == FFT_INVERSE);

namespace {

// log2 of `size` where it is a power of two from 1 to 2^30; otherwise -1.
int log2_of_size(std::size_t size) {
    if (size == 0 || (size & (size - 1)) != 0) return -1;
    int log2_size = 0;
    while ((std::size_t{1} << log2_size) != size) ++log2_size;
    return log2_size <= static_cast<int>(transform_plan::MAX_LOG2_SIZE) ? log2_size : -1;
}

Complex* as_complex(fftdemo_complex* data) { return reinterpret_cast<Complex*>(data); }

// Whether every byte of a batch can be addressed: from data to the last
// array's end, (count - 1) * distance + N values, is at most PTRDIFF_MAX
// bytes (the largest object) and does not run past the end of the address
// space. count is at least 1 and distance at least N.
bool addressable(const fftdemo_complex* data, std::size_t count, std::size_t distance, std::size_t size) {
    constexpr std::size_t MOST_VALUES = static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(fftdemo_complex);
    if (count - 1 > (MOST_VALUES - size) / distance) return false;
    const std::size_t bytes = ((count - 1) * distance + size) * sizeof(fftdemo_complex);
    return reinterpret_cast<std::uintptr_t>(data) <= UINTPTR_MAX - (bytes - 1);
}

#define FFTDEMO_STRING(x) #x
#define FFTDEMO_VERSION_STRING(major, minor, patch) \
    FFTDEMO_STRING(major) "." FFTDEMO_STRING(minor) "." FFTDEMO_STRING(patch)

}  // namespace

int fftdemo_plan_create(fftdemo_plan** plan, std::size_t size) {
    if (plan == nullptr) return FFTDEMO_ERROR_ARGUMENT;
    *plan = nullptr;
    const int log2_size = log2_of_size(size);
    if (log2_size < 0) return FFTDEMO_ERROR_SIZE;
    *plan = transform_plan::create(transform_kernels::chosen_kernel(), static_cast<unsigned>(log2_size));
    return *plan == nullptr ? FFTDEMO_ERROR_MEMORY : FFTDEMO_OK;
}

void fftdemo_plan_destroy(fftdemo_plan* plan) {
    if (plan != nullptr) std::free(plan->memory);
}

std::size_t fftdemo_plan_size(const fftdemo_plan* plan) { return plan == nullptr ? 0 : plan->size; }

int fftdemo_transform_many(const fftdemo_plan* plan, fftdemo_complex* data, std::size_t count,
                           std::size_t distance, int direction, unsigned threads) {
    if (plan == nullptr || data == nullptr || (direction != FFTDEMO_FORWARD && direction != FFTDEMO_INVERSE)) {
        return FFTDEMO_ERROR_ARGUMENT;
    }
    if (count == 0) return FFTDEMO_OK;
    if (distance < plan->size || !addressable(data, count, distance, plan->size)) return FFTDEMO_ERROR_ARGUMENT;
    transform_execute::run_many(*plan, as_complex(data), count, distance, direction, threads);
    return FFTDEMO_OK;
}

int fftdemo_transform(const fftdemo_plan* plan, fftdemo_complex* data, int direction) {
    return fftdemo_transform_many(plan, data, 1, fftdemo_plan_size(plan), direction, 1);
}

void fftdemo_to_polar(fftdemo_complex* data, std::size_t count) {
    Complex* values = as_complex(data);
    for (std::size_t i = 0; i < count; ++i) to_polar(&values[i]);
}

const char* fftdemo_status_text(int status) {
    switch (status) {
        case FFTDEMO_OK:
            return "success";
        case FFTDEMO_ERROR_SIZE:
            return "the size is not a power of two from 1 to 2^30";
        case FFTDEMO_ERROR_MEMORY:
            return "the plan's memory could not be allocated";
        case FFTDEMO_ERROR_ARGUMENT:
            return "a null plan or data, a direction other than 1 or -1, or a batch whose distance is below the size or whose bytes cannot all be addressed";
        default:
            return "not a status of fftdemo";
    }
}

const char* fftdemo_version(void) {
    return FFTDEMO_VERSION_STRING(FFTDEMO_VERSION_MAJOR, FFTDEMO_VERSION_MINOR, FFTDEMO_VERSION_PATCH);
}

const char* fftdemo_kernel(void) { return transform_kernels::chosen_kernel().name; }

const char* fftdemo_kernels(void) { return transform_kernels::runnable_kernel_names(); }
