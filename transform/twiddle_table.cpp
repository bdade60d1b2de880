// SPDX-License-Identifier: MIT
// The twiddle table: the platform's cosine and sine of each entry's angle.
#include "transform/twiddle_table.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "transform/bits.h"
#include "transform/constants.h"
#include "transform/quartet_layout.h"

namespace transform_table {

std::size_t table_bytes(unsigned log2_size) {
    const std::size_t entries = log2_size == 0 ? 1 : (std::size_t{1} << log2_size) / 2;
    const std::size_t quartets = transform_layout::quartet_count(log2_size);
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    if (entries > most / sizeof(Complex) || quartets > most / sizeof(transform_layout::QuartetTwiddles)) return 0;
    const std::size_t entry_bytes = entries * sizeof(Complex);
    const std::size_t quartet_bytes = quartets * sizeof(transform_layout::QuartetTwiddles);
    return entry_bytes > most - quartet_bytes ? 0 : entry_bytes + quartet_bytes;
}

void fill_table(Complex* block, unsigned log2_size) {
    const std::size_t entries = (std::size_t{1} << log2_size) / 2;
    const auto size = static_cast<double>(std::size_t{1} << log2_size);
    for (std::size_t g = 0; g < entries; ++g) {
        // Entry g is index 2g's reversal over all log2_size bits.
        const auto r = transform_bits::reverse_bits(static_cast<std::uint32_t>(2 * g), log2_size);
        const double theta = (static_cast<double>(r) * transform_constants::TWO_PI) / size;
        block[g].re = std::cos(theta);
        block[g].im = std::sin(theta);
    }
    transform_layout::fill_quartet_twiddles(block, log2_size);
}

}  // namespace transform_table
