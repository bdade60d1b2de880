// SPDX-License-Identifier: MIT
// The twiddle table: the correctly rounded cosine and sine of each entry's
// angle, the engine's own (cosine_sine.h), the same bits on every platform.
#include "transform/twiddle_table.h"

#include <bit>
#include <cstdint>

#include "transform/bits.h"
#include "transform/constants.h"
#include "transform/cosine_sine.h"

namespace transform_table {

template <class R>
ComplexOf<R> twiddle(std::size_t r, std::size_t size) {
    const double theta = (static_cast<double>(r) * transform_constants::TWO_PI) / static_cast<double>(size);
    return transform_trig::cosine_sine<R>(theta);
}

template <class R>
void fill_table(ComplexOf<R>* table, std::size_t size) {
    const auto log2_size = static_cast<unsigned>(std::countr_zero(size));
    const std::size_t entries = size / 2;
    for (std::size_t g = 0; g < entries; ++g) {
        // Entry g is index 2g's reversal over all log2_size bits.
        table[g] = twiddle<R>(transform_bits::reverse_bits(static_cast<std::uint32_t>(2 * g), log2_size), size);
    }
}

template ComplexOf<double> twiddle<double>(std::size_t, std::size_t);
template ComplexOf<float> twiddle<float>(std::size_t, std::size_t);
template void fill_table<double>(ComplexOf<double>*, std::size_t);
template void fill_table<float>(ComplexOf<float>*, std::size_t);

}  // namespace transform_table
