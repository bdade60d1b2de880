// SPDX-License-Identifier: MIT
// The C interface: complex, real and grid plans of every size to 2^30, with
// the kernels and polar form of the 16-bit interface.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "fftdemo.h"
#include "fftdemo_delegate.h"
#include "transform/execute.h"
#include "transform/fft.h"
#include "transform/kinds/create.h"
#include "transform/kind.h"
#include "transform/plan.h"
#include "transform/registry.h"

// The interfaces' complex values are the engine's in memory.
template <class C, class R>
constexpr bool SAME_LAYOUT = std::is_standard_layout_v<C> && sizeof(C) == sizeof(ComplexOf<R>) &&
                             alignof(C) == alignof(ComplexOf<R>) && offsetof(C, re) == offsetof(ComplexOf<R>, re) &&
                             offsetof(C, im) == offsetof(ComplexOf<R>, im);
static_assert(SAME_LAYOUT<fftdemo_complex, double> && SAME_LAYOUT<fftdemo_complex_f32, float>);
static_assert(FFTDEMO_FORWARD == FFT_FORWARD && FFTDEMO_INVERSE == FFT_INVERSE);

namespace {

// Whether `size` is a size of the plans: any from 1 to 2^30.
bool is_plan_size(std::size_t size) { return size != 0 && size <= transform_plan::MAX_SIZE; }

using transform_plan::Plan;

// The interface's values as the engine's, of either precision.
Complex* as_complex(fftdemo_complex* data) { return reinterpret_cast<Complex*>(data); }
const Complex* as_complex(const fftdemo_complex* data) { return reinterpret_cast<const Complex*>(data); }
ComplexOf<float>* as_complex(fftdemo_complex_f32* data) { return reinterpret_cast<ComplexOf<float>*>(data); }
const ComplexOf<float>* as_complex(const fftdemo_complex_f32* data) {
    return reinterpret_cast<const ComplexOf<float>*>(data);
}

// A plan of precision R, or null for a null plan or one of the other.
template <class R>
const Plan<R>* plan_of(const fftdemo_plan* plan) {
    return plan != nullptr && plan->precision == transform_plan::PRECISION<R> ? static_cast<const Plan<R>*>(plan)
                                                                             : nullptr;
}

// The bytes of a batch, from data to the last array's end: (count - 1) *
// distance + size values of `value_bytes` each; 0 where they are more than
// PTRDIFF_MAX (the largest object) or run past the end of the address
// space, so that not every byte can be addressed. count is at least 1 and
// distance at least size.
std::size_t batch_bytes(const void* data, std::size_t count, std::size_t distance, std::size_t size,
                        std::size_t value_bytes) {
    const std::size_t most_values = static_cast<std::size_t>(PTRDIFF_MAX) / value_bytes;
    if (count - 1 > (most_values - size) / distance) return 0;
    const std::size_t bytes = ((count - 1) * distance + size) * value_bytes;
    return reinterpret_cast<std::uintptr_t>(data) <= UINTPTR_MAX - (bytes - 1) ? bytes : 0;
}

template <class R>
bool addressable(const ComplexOf<R>* data, std::size_t count, std::size_t distance, std::size_t size) {
    return batch_bytes(data, count, distance, size, sizeof(ComplexOf<R>)) != 0;
}

// Whether a real batch's two sides are sound: neither null, distances at
// least their sizes, every byte addressable, and either no byte of the one
// among the other's, so that the input is never written, or in place: both
// at one address and (where there are several arrays) as many bytes apart,
// each array of the complex side holding the real one.
bool real_sides_sound(const void* in, std::size_t in_distance, std::size_t in_size, std::size_t in_value,
                      const void* out, std::size_t out_distance, std::size_t out_size, std::size_t out_value,
                      std::size_t count) {
    if (in == nullptr || out == nullptr || in_distance < in_size || out_distance < out_size) return false;
    const std::size_t in_bytes = batch_bytes(in, count, in_distance, in_size, in_value);
    const std::size_t out_bytes = batch_bytes(out, count, out_distance, out_size, out_value);
    if (in_bytes == 0 || out_bytes == 0) return false;
    const auto in_at = reinterpret_cast<std::uintptr_t>(in);
    const auto out_at = reinterpret_cast<std::uintptr_t>(out);
    if (in_at == out_at) return count == 1 || in_distance * in_value == out_distance * out_value;
    // The last byte of each, which batch_bytes has found addressable.
    return in_at + (in_bytes - 1) < out_at || out_at + (out_bytes - 1) < in_at;
}

// A plan of `size` points made by `make` with the chosen kernel, and the
// status of the attempt; *plan is null on every failure.
template <class R>
int create_plan(fftdemo_plan** plan, std::size_t size, Plan<R>* (*make)(const transform_kernels::Kernel&, std::size_t)) {
    if (plan == nullptr) return FFTDEMO_ERROR_ARGUMENT;
    *plan = nullptr;
    if (!is_plan_size(size)) return FFTDEMO_ERROR_SIZE;
    *plan = make(transform_kernels::chosen_kernel(), size);
    return *plan == nullptr ? FFTDEMO_ERROR_MEMORY : FFTDEMO_OK;
}

// A plan of `rank` dims: a 1-D one for rank 1, a grid's for 2 and 3.
template <class R>
int create_nd(fftdemo_plan** plan, std::size_t rank, const std::size_t* dims, bool real) {
    if (plan == nullptr) return FFTDEMO_ERROR_ARGUMENT;
    *plan = nullptr;
    if (dims == nullptr || rank < 1 || rank > 3) return FFTDEMO_ERROR_ARGUMENT;
    std::size_t size = 1;
    for (std::size_t a = 0; a < rank; ++a) {
        // The total, checked dim by dim, so that it cannot overflow.
        if (!is_plan_size(dims[a]) || dims[a] > transform_plan::MAX_SIZE / size) return FFTDEMO_ERROR_SIZE;
        size *= dims[a];
    }
    if (rank == 1) return create_plan<R>(plan, dims[0], real ? transform_plan::create_real<R> : transform_plan::create<R>);
    *plan = transform_plan::create_grid<R>(transform_kernels::chosen_kernel(), static_cast<unsigned>(rank), dims, real);
    return *plan == nullptr ? FFTDEMO_ERROR_MEMORY : FFTDEMO_OK;
}

// The status of an entry's call: false where its memory could not be had.
int status_of(bool done) { return done ? FFTDEMO_OK : FFTDEMO_ERROR_MEMORY; }

#define FFTDEMO_STRING(x) #x
#define FFTDEMO_VERSION_STRING(major, minor, patch) \
    FFTDEMO_STRING(major) "." FFTDEMO_STRING(minor) "." FFTDEMO_STRING(patch)

// The calls of each precision, on the engine's values; a plan of the other
// precision is of the wrong kind. A delegated plan's entry gets the status
// of the checks, whatever it is (fftdemo_delegate.h).
// Whether a complex call has data and a direction.
bool data_and_direction(const void* data, int direction) {
    return data != nullptr && (direction == FFTDEMO_FORWARD || direction == FFTDEMO_INVERSE);
}

template <class R>
int transform_checks(const Plan<R>& plan, const ComplexOf<R>* data, std::size_t count, std::size_t distance,
                     int direction) {
    if (!data_and_direction(data, direction)) return FFTDEMO_ERROR_ARGUMENT;
    if (count == 0) return FFTDEMO_OK;
    if (distance < plan.size || !addressable<R>(data, count, distance, plan.size)) return FFTDEMO_ERROR_ARGUMENT;
    return FFTDEMO_OK;
}

template <class R>
int transform_many(const fftdemo_plan* handle, ComplexOf<R>* data, std::size_t count, std::size_t distance,
                   int direction, unsigned threads) {
    const Plan<R>* plan = plan_of<R>(handle);
    if (plan == nullptr) return FFTDEMO_ERROR_ARGUMENT;
    const int status = transform_checks(*plan, data, count, distance, direction);
    if constexpr (std::is_same_v<R, double>) {
        if (plan->delegate != nullptr) {
            const auto entry = plan->delegate->transform;
            return entry == nullptr ? FFTDEMO_ERROR_ARGUMENT
                                    : entry(plan->state, status, reinterpret_cast<fftdemo_complex*>(data), count,
                                            distance, direction, threads);
        }
    }
    if (plan->kind->transform == nullptr || status != FFTDEMO_OK) return FFTDEMO_ERROR_ARGUMENT;
    if (count == 0) return FFTDEMO_OK;
    return status_of(plan->kind->transform(*plan, data, count, distance, direction, threads));
}

// The columns of N rows of `count` values, with a complex 1-D plan: one
// whose kind transforms one array in given room.
template <class R>
int transform_columns(const fftdemo_plan* handle, ComplexOf<R>* data, std::size_t count, int direction,
                      unsigned threads) {
    const Plan<R>* plan = plan_of<R>(handle);
    if (plan == nullptr || plan->kind->transform_in == nullptr || !data_and_direction(data, direction)) {
        return FFTDEMO_ERROR_ARGUMENT;
    }
    if (count == 0) return FFTDEMO_OK;
    // N rows of `count` values, `count` apart.
    if (!addressable<R>(data, plan->size, count, count)) return FFTDEMO_ERROR_ARGUMENT;
    return status_of(transform_execute::run_columns(*plan, data, count, direction, threads));
}

// Whether a real batch's sides pass the checks: none to check for no array.
int real_checks(const void* in, std::size_t in_distance, std::size_t in_size, std::size_t in_value, const void* out,
                std::size_t out_distance, std::size_t out_size, std::size_t out_value, std::size_t count) {
    if (count == 0) return in == nullptr || out == nullptr ? FFTDEMO_ERROR_ARGUMENT : FFTDEMO_OK;
    return real_sides_sound(in, in_distance, in_size, in_value, out, out_distance, out_size, out_value, count)
               ? FFTDEMO_OK
               : FFTDEMO_ERROR_ARGUMENT;
}

template <class R>
int real_forward_many(const fftdemo_plan* handle, const R* in, std::size_t in_distance, ComplexOf<R>* out,
                      std::size_t out_distance, std::size_t count, unsigned threads) {
    const Plan<R>* plan = plan_of<R>(handle);
    if (plan == nullptr || plan->kind->complex_size == nullptr) return FFTDEMO_ERROR_ARGUMENT;
    const int status = real_checks(in, in_distance, plan->size, sizeof(R), out, out_distance,
                                   plan->kind->complex_size(*plan), sizeof(ComplexOf<R>), count);
    if constexpr (std::is_same_v<R, double>) {
        if (plan->delegate != nullptr) {
            const auto entry = plan->delegate->real_forward;
            return entry == nullptr ? FFTDEMO_ERROR_ARGUMENT
                                    : entry(plan->state, status, in, in_distance,
                                            reinterpret_cast<fftdemo_complex*>(out), out_distance, count, threads);
        }
    }
    if (plan->kind->real_forward == nullptr || status != FFTDEMO_OK) return FFTDEMO_ERROR_ARGUMENT;
    if (count == 0) return FFTDEMO_OK;
    return status_of(plan->kind->real_forward(*plan, in, in_distance, out, out_distance, count, threads));
}

template <class R>
int real_inverse_many(const fftdemo_plan* handle, const ComplexOf<R>* in, std::size_t in_distance, R* out,
                      std::size_t out_distance, std::size_t count, unsigned threads) {
    const Plan<R>* plan = plan_of<R>(handle);
    if (plan == nullptr || plan->kind->complex_size == nullptr) return FFTDEMO_ERROR_ARGUMENT;
    const int status = real_checks(in, in_distance, plan->kind->complex_size(*plan), sizeof(ComplexOf<R>), out,
                                   out_distance, plan->size, sizeof(R), count);
    if constexpr (std::is_same_v<R, double>) {
        if (plan->delegate != nullptr) {
            const auto entry = plan->delegate->real_inverse;
            return entry == nullptr ? FFTDEMO_ERROR_ARGUMENT
                                    : entry(plan->state, status, reinterpret_cast<const fftdemo_complex*>(in),
                                            in_distance, out, out_distance, count, threads);
        }
    }
    if (plan->kind->real_inverse == nullptr || status != FFTDEMO_OK) return FFTDEMO_ERROR_ARGUMENT;
    if (count == 0) return FFTDEMO_OK;
    return status_of(plan->kind->real_inverse(*plan, in, in_distance, out, out_distance, count, threads));
}

// One array of a real plan: its sides are the plan's sizes.
template <class R>
int real_forward(const fftdemo_plan* handle, const R* in, ComplexOf<R>* out) {
    const Plan<R>* plan = plan_of<R>(handle);
    if (plan == nullptr || plan->kind->complex_size == nullptr) return FFTDEMO_ERROR_ARGUMENT;
    return real_forward_many(handle, in, plan->size, out, plan->kind->complex_size(*plan), 1, 1);
}

template <class R>
int real_inverse(const fftdemo_plan* handle, const ComplexOf<R>* in, R* out) {
    const Plan<R>* plan = plan_of<R>(handle);
    if (plan == nullptr || plan->kind->complex_size == nullptr) return FFTDEMO_ERROR_ARGUMENT;
    return real_inverse_many(handle, in, plan->kind->complex_size(*plan), out, plan->size, 1, 1);
}

}  // namespace

int fftdemo_plan_create(fftdemo_plan** plan, std::size_t size) {
    return create_plan(plan, size, transform_plan::create<double>);
}

int fftdemo_plan_create_real(fftdemo_plan** plan, std::size_t size) {
    return create_plan(plan, size, transform_plan::create_real<double>);
}

int fftdemo_plan_create_nd(fftdemo_plan** plan, std::size_t rank, const std::size_t* dims) {
    return create_nd<double>(plan, rank, dims, false);
}

int fftdemo_plan_create_nd_real(fftdemo_plan** plan, std::size_t rank, const std::size_t* dims) {
    return create_nd<double>(plan, rank, dims, true);
}

int fftdemo_plan_create_f32(fftdemo_plan** plan, std::size_t size) {
    return create_plan(plan, size, transform_plan::create<float>);
}

int fftdemo_plan_create_real_f32(fftdemo_plan** plan, std::size_t size) {
    return create_plan(plan, size, transform_plan::create_real<float>);
}

int fftdemo_plan_create_nd_f32(fftdemo_plan** plan, std::size_t rank, const std::size_t* dims) {
    return create_nd<float>(plan, rank, dims, false);
}

int fftdemo_plan_create_nd_real_f32(fftdemo_plan** plan, std::size_t rank, const std::size_t* dims) {
    return create_nd<float>(plan, rank, dims, true);
}

void fftdemo_plan_destroy(fftdemo_plan* plan) {
    if (plan == nullptr) return;
    if (plan->precision == Precision::Single) {
        transform_plan::destroy(static_cast<Plan<float>*>(plan));
    } else {
        transform_plan::destroy(static_cast<Plan<double>*>(plan));
    }
}

std::size_t fftdemo_plan_size(const fftdemo_plan* plan) { return plan == nullptr ? 0 : plan->size; }

int fftdemo_transform_many(const fftdemo_plan* plan, fftdemo_complex* data, std::size_t count,
                           std::size_t distance, int direction, unsigned threads) {
    return transform_many<double>(plan, as_complex(data), count, distance, direction, threads);
}

int fftdemo_transform(const fftdemo_plan* plan, fftdemo_complex* data, int direction) {
    return fftdemo_transform_many(plan, data, 1, fftdemo_plan_size(plan), direction, 1);
}

int fftdemo_transform_columns(const fftdemo_plan* plan, fftdemo_complex* data, std::size_t count, int direction,
                              unsigned threads) {
    return transform_columns<double>(plan, as_complex(data), count, direction, threads);
}

int fftdemo_transform_columns_f32(const fftdemo_plan* plan, fftdemo_complex_f32* data, std::size_t count,
                                  int direction, unsigned threads) {
    return transform_columns<float>(plan, as_complex(data), count, direction, threads);
}

int fftdemo_real_forward_many(const fftdemo_plan* plan, const double* in, std::size_t in_distance,
                              fftdemo_complex* out, std::size_t out_distance, std::size_t count, unsigned threads) {
    return real_forward_many(plan, in, in_distance, as_complex(out), out_distance, count, threads);
}

int fftdemo_real_inverse_many(const fftdemo_plan* plan, const fftdemo_complex* in, std::size_t in_distance,
                              double* out, std::size_t out_distance, std::size_t count, unsigned threads) {
    return real_inverse_many(plan, as_complex(in), in_distance, out, out_distance, count, threads);
}

int fftdemo_real_forward(const fftdemo_plan* plan, const double* in, fftdemo_complex* out) {
    return real_forward(plan, in, as_complex(out));
}

int fftdemo_real_inverse(const fftdemo_plan* plan, const fftdemo_complex* in, double* out) {
    return real_inverse(plan, as_complex(in), out);
}

int fftdemo_transform_many_f32(const fftdemo_plan* plan, fftdemo_complex_f32* data, std::size_t count,
                               std::size_t distance, int direction, unsigned threads) {
    return transform_many<float>(plan, as_complex(data), count, distance, direction, threads);
}

int fftdemo_transform_f32(const fftdemo_plan* plan, fftdemo_complex_f32* data, int direction) {
    return fftdemo_transform_many_f32(plan, data, 1, fftdemo_plan_size(plan), direction, 1);
}

int fftdemo_real_forward_many_f32(const fftdemo_plan* plan, const float* in, std::size_t in_distance,
                                  fftdemo_complex_f32* out, std::size_t out_distance, std::size_t count,
                                  unsigned threads) {
    return real_forward_many(plan, in, in_distance, as_complex(out), out_distance, count, threads);
}

int fftdemo_real_inverse_many_f32(const fftdemo_plan* plan, const fftdemo_complex_f32* in, std::size_t in_distance,
                                  float* out, std::size_t out_distance, std::size_t count, unsigned threads) {
    return real_inverse_many(plan, as_complex(in), in_distance, out, out_distance, count, threads);
}

int fftdemo_real_forward_f32(const fftdemo_plan* plan, const float* in, fftdemo_complex_f32* out) {
    return real_forward(plan, in, as_complex(out));
}

int fftdemo_real_inverse_f32(const fftdemo_plan* plan, const fftdemo_complex_f32* in, float* out) {
    return real_inverse(plan, as_complex(in), out);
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
            return "the size is 0 or above 2^30";
        case FFTDEMO_ERROR_MEMORY:
            return "the plan's memory could not be allocated";
        case FFTDEMO_ERROR_ARGUMENT:
            return "a null plan or data, a plan of the other kind or precision, a direction other than 1 or -1, or a batch whose distance is below the size, whose bytes cannot all be addressed, or whose input and output overlap";
        default:
            return "not a status of fftdemo";
    }
}

const char* fftdemo_version(void) {
    return FFTDEMO_VERSION_STRING(FFTDEMO_VERSION_MAJOR, FFTDEMO_VERSION_MINOR, FFTDEMO_VERSION_PATCH);
}

const char* fftdemo_kernel(void) { return transform_kernels::chosen_kernel().name; }

const char* fftdemo_kernels(void) { return transform_kernels::runnable_kernel_names(); }
