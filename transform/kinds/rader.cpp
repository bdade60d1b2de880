// SPDX-License-Identifier: MIT
// The complex transform of a prime p above the largest radix, or of 17,
// where p - 1 is a size of the power-of-two or mixed-radix loops: Rader's, a cyclic
// convolution of length L = p - 1 through the engine's own transforms of
// that length. With g the smallest primitive root of p and w_j the cosine
// and sine of (g^-j mod p)/p of a turn, z * w = z times (w.re - i w.im), as
// the lanes multiply:
//   a_q = x_(g^q mod p)                       for q below L
//   A   = the forward transform of a (L points)
//   C_q = A_q B_q                              (the plain product)
//   c   = the inverse transform of C (L points, with its own division)
//   X_0 = x_0 + A_0,  X_(g^-m mod p) = x_0 + c_m   for m below L
// where B is the forward transform of b, b_j = (w_j.re, -w_j.im), made with
// the plan. The inverse is the conjugate of the forward transform of the
// conjugate, each part of each value then divided by p.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "transform/cosine_sine.h"
#include "transform/kinds/create.h"
#include "transform/factors.h"
#include "transform/kinds/division.h"
#include "transform/kind.h"
#include "transform/kinds/rooms.h"
#include "transform/sharing.h"

namespace transform_kinds {

namespace {

using transform_plan::Plan;
using transform_plan::to_line;

template <class V>
V product(const V& a, const V& b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
template <class V>
V conjugate(const V& z) { return {z.re, -z.im}; }
template <class V>
V sum(const V& a, const V& b) { return {a.re + b.re, a.im + b.im}; }

// One array through the room of L values, and after them the room of the
// transforms of L points.
template <class R>
void transform_in(const Plan<R>& plan, ComplexOf<R>* data, int direction, ComplexOf<R>* room) {
    const Plan<R>& convolution = *plan.padded;
    const std::size_t length = convolution.size;
    ComplexOf<R>* const inner = room + length;
    const bool inverse = direction == FFT_INVERSE;
    const auto* gathered = static_cast<const std::uint32_t*>(plan.extra);
    const std::uint32_t* scattered = gathered + length;
    for (std::size_t q = 0; q < length; ++q) room[q] = inverse ? conjugate(data[gathered[q]]) : data[gathered[q]];
    convolution.kind->transform_in(convolution, room, FFT_FORWARD, inner);
    const ComplexOf<R> first = inverse ? conjugate(data[0]) : data[0];
    const ComplexOf<R> total = sum(first, room[0]);
    for (std::size_t q = 0; q < length; ++q) room[q] = product(room[q], plan.spectrum[q]);
    convolution.kind->transform_in(convolution, room, FFT_INVERSE, inner);
    data[0] = inverse ? conjugate(total) : total;
    for (std::size_t m = 0; m < length; ++m) {
        const ComplexOf<R> x = sum(first, room[m]);
        data[scattered[m]] = inverse ? conjugate(x) : x;
    }
    if (inverse) divide_by_size(plan, data);
}

template <class R>
std::size_t size_of(const Plan<R>& plan) { return plan.size; }

template <class R>
std::size_t room_size(const Plan<R>& plan) {
    return plan.padded->size + plan.padded->kind->room_size(*plan.padded);
}

std::uint64_t power(std::uint64_t base, std::uint64_t exponent, std::uint64_t modulus) {
    std::uint64_t result = 1;
    base %= modulus;
    for (; exponent != 0; exponent >>= 1) {
        if (exponent & 1) result = result * base % modulus;
        base = base * base % modulus;
    }
    return result;
}

// The smallest primitive root of the prime p: the g whose powers g^(L/f)
// are not 1 for any prime factor f of L = p - 1.
std::uint64_t primitive_root(std::uint64_t p) {
    std::uint64_t factors[32];
    unsigned count = 0;
    std::uint64_t left = p - 1;
    for (std::uint64_t f = 2; f * f <= left; ++f) {
        if (left % f != 0) continue;
        factors[count++] = f;
        while (left % f == 0) left /= f;
    }
    if (left > 1) factors[count++] = left;
    for (std::uint64_t g = 2;; ++g) {
        bool primitive = true;
        for (unsigned i = 0; i < count && primitive; ++i) primitive = power(g, (p - 1) / factors[i], p) != 1;
        if (primitive) return g;
    }
}

template <class R>
constexpr Kind<R> RADER = {.transform = transform_in_rooms<R>,
                           .complex_size = size_of<R>,
                           .room_size = room_size<R>,
                           .transform_in = transform_in<R>};

}  // namespace

bool takes_rader(std::size_t size) {
    // The primes to 31 are radices, whose butterflies are faster, but for
    // 17, whose 16 is a power of two (docs/design.md's tuning table).
    if (size < 17 || (size != 17 && size <= transform_factors::LARGEST_RADIX)) return false;
    for (std::size_t f = 2; f * f <= size; ++f) {
        if (size % f == 0) return false;
    }
    return transform_plan::is_fast_size(size - 1);
}

template <class R>
Plan<R>* create_rader(const transform_kernels::Kernel& kernel, std::size_t size) {
    const std::size_t length = size - 1;
    Plan<R>* const convolution = transform_plan::create<R>(kernel, length);
    if (convolution == nullptr) return nullptr;
    // The plan, the spectrum, and the indices in and out.
    const std::size_t spectrum_at = to_line(sizeof(Plan<R>));
    const std::size_t indices_at = spectrum_at + to_line(length * sizeof(ComplexOf<R>));
    void* const memory = std::malloc(indices_at + 2 * length * sizeof(std::uint32_t));
    if (memory == nullptr) {
        transform_plan::destroy(convolution);
        return nullptr;
    }
    auto* const at = static_cast<unsigned char*>(memory);
    auto* const plan = new (memory) Plan<R>{};
    plan->precision = transform_plan::PRECISION<R>;
    auto* const spectrum = reinterpret_cast<ComplexOf<R>*>(at + spectrum_at);
    auto* const gathered = reinterpret_cast<std::uint32_t*>(at + indices_at);
    std::uint32_t* const scattered = gathered + length;
    plan->size = size;
    plan->kind = &RADER<R>;
    plan->kernel = &kernel;
    plan->memory = memory;
    plan->padded = convolution;
    const std::uint64_t g = primitive_root(size), g_inverse = power(g, size - 2, size);
    std::uint64_t up = 1, down = 1;
    for (std::size_t q = 0; q < length; ++q) {
        gathered[q] = static_cast<std::uint32_t>(up);
        scattered[q] = static_cast<std::uint32_t>(down);
        spectrum[q] = conjugate(transform_trig::turn_cosine_sine<R>(down, size));
        up = up * g % size;
        down = down * g_inverse % size;
    }
    // A convolution of a mixed-radix length runs through its room, and a
    // failure to have it leaves no plan.
    if (!convolution->kind->transform(*convolution, spectrum, 1, length, FFT_FORWARD, 1)) {
        transform_plan::destroy(plan);
        return nullptr;
    }
    plan->spectrum = spectrum;
    plan->extra = gathered;
    return plan;
}

template Plan<double>* create_rader<double>(const transform_kernels::Kernel&, std::size_t);
template Plan<float>* create_rader<float>(const transform_kernels::Kernel&, std::size_t);

}  // namespace transform_kinds
