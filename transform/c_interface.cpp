// SPDX-License-Identifier: MIT
// The C interface: plans of any power of two to 2^30, in one block of the
// heap each, and the same kernels and polar form as the C++ interface.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "fftdemo.h"
#include "transform/fft.h"
#include "transform/registry.h"
#include "transform/transform.h"
#include "transform/twiddle_table.h"

// The two interfaces' complex values are one type in memory.
static_assert(std::is_standard_layout_v<fftdemo_complex> && std::is_standard_layout_v<Complex>);
static_assert(sizeof(fftdemo_complex) == sizeof(Complex) && alignof(fftdemo_complex) == alignof(Complex));
static_assert(offsetof(fftdemo_complex, re) == offsetof(Complex, re) &&
              offsetof(fftdemo_complex, im) == offsetof(Complex, im));
static_assert(FFTDEMO_FORWARD == FFT_FORWARD && FFTDEMO_INVERSE == FFT_INVERSE);

// A plan is its header, then its table on the next cache line, in one block.
struct fftdemo_plan {
    std::size_t size;
    unsigned log2_size;
    const Complex* table;
};

namespace {

constexpr std::size_t TABLE_ALIGNMENT = 64;
constexpr std::size_t TABLE_OFFSET = (sizeof(fftdemo_plan) + TABLE_ALIGNMENT - 1) / TABLE_ALIGNMENT * TABLE_ALIGNMENT;

// log2 of `size` where it is a power of two from 1 to 2^30; otherwise -1.
int log2_of_size(std::size_t size) {
    if (size == 0 || (size & (size - 1)) != 0) return -1;
    int log2_size = 0;
    while ((std::size_t{1} << log2_size) != size) ++log2_size;
    return log2_size <= static_cast<int>(transform_table::MAX_LOG2_SIZE) ? log2_size : -1;
}

Complex* as_complex(fftdemo_complex* data) { return reinterpret_cast<Complex*>(data); }

#define FFTDEMO_STRING(x) #x
#define FFTDEMO_VERSION_STRING(major, minor, patch) \
    FFTDEMO_STRING(major) "." FFTDEMO_STRING(minor) "." FFTDEMO_STRING(patch)

}  // namespace

int fftdemo_plan_create(fftdemo_plan** plan, std::size_t size) {
    if (plan == nullptr) return FFTDEMO_ERROR_ARGUMENT;
    *plan = nullptr;
    const int log2_size = log2_of_size(size);
    if (log2_size < 0) return FFTDEMO_ERROR_SIZE;
    const auto width = static_cast<unsigned>(log2_size);

    // The block is aligned to 16 bytes; the table starts on the first cache
    // line after the header.
    const std::size_t table_bytes = transform_table::table_bytes(width);
    if (table_bytes == 0 || table_bytes > SIZE_MAX - TABLE_OFFSET - TABLE_ALIGNMENT) return FFTDEMO_ERROR_MEMORY;
    void* block = std::malloc(TABLE_OFFSET + TABLE_ALIGNMENT + table_bytes);
    if (block == nullptr) return FFTDEMO_ERROR_MEMORY;
    auto* created = static_cast<fftdemo_plan*>(block);
    const auto table_at = (reinterpret_cast<std::uintptr_t>(block) + TABLE_OFFSET + TABLE_ALIGNMENT - 1) &
                          ~std::uintptr_t{TABLE_ALIGNMENT - 1};
    auto* table = reinterpret_cast<Complex*>(table_at);
    transform_table::fill_table(table, width);
    created->size = size;
    created->log2_size = width;
    created->table = table;
    *plan = created;
    return FFTDEMO_OK;
}

void fftdemo_plan_destroy(fftdemo_plan* plan) { std::free(plan); }

std::size_t fftdemo_plan_size(const fftdemo_plan* plan) { return plan == nullptr ? 0 : plan->size; }

int fftdemo_transform_many(const fftdemo_plan* plan, fftdemo_complex* data, std::size_t count,
                           std::size_t distance, int direction, unsigned threads) {
    if (plan == nullptr || data == nullptr || (direction != FFTDEMO_FORWARD && direction != FFTDEMO_INVERSE)) {
        return FFTDEMO_ERROR_ARGUMENT;
    }
    if (count == 0) return FFTDEMO_OK;
    // The last array ends at (count - 1) * distance + N, which must fit.
    if (distance < plan->size || count - 1 > (SIZE_MAX - plan->size) / distance) return FFTDEMO_ERROR_ARGUMENT;
    transform_kernels::transform_many_with(transform_kernels::fastest_kernel(), plan->log2_size, plan->table,
                                           as_complex(data), count, distance, direction, threads);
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
            return "a null plan or data, a direction other than 1 or -1, or a batch whose distance is below the size or whose extent does not fit a size_t";
        default:
            return "not a status of fftdemo";
    }
}

const char* fftdemo_version(void) {
    return FFTDEMO_VERSION_STRING(FFTDEMO_VERSION_MAJOR, FFTDEMO_VERSION_MINOR, FFTDEMO_VERSION_PATCH);
}

const char* fftdemo_kernel(void) { return transform_kernels::fastest_kernel().name; }
