// SPDX-License-Identifier: MIT
// The reordering of the portable kernel: listed exchanges for small sizes,
// tiles through a buffer on the stack above.
#include "transform/kernels/reorder.h"

#include <cstddef>
#include <cstdint>

#include "transform/bits.h"

namespace {

using transform_bits::reverse_bits;

// Up to 2^8 points: the exchanges of each size, listed once at compile time.
constexpr unsigned LISTED_BITS = 8;

struct Exchanges {
    std::uint8_t pairs[120][2];  // 2^8 points have 120 exchanges, the most
    unsigned count;
};

constexpr Exchanges exchanges_for(unsigned bits) {
    Exchanges list{};
    for (unsigned k = 0; k < (1u << bits); ++k) {
        const unsigned r = reverse_bits(k, bits);
        if (r > k) {
            list.pairs[list.count][0] = static_cast<std::uint8_t>(k);
            list.pairs[list.count][1] = static_cast<std::uint8_t>(r);
            ++list.count;
        }
    }
    return list;
}

constexpr Exchanges EXCHANGES[LISTED_BITS + 1] = {
    exchanges_for(0), exchanges_for(1), exchanges_for(2), exchanges_for(3), exchanges_for(4),
    exchanges_for(5), exchanges_for(6), exchanges_for(7), exchanges_for(8),
};

template <class V>
void swap(V& a, V& b) {
    const V temporary = a;
    a = b;
    b = temporary;
}

template <class R>
void reorder_listed(ComplexOf<R>* data, unsigned bits) {
    const Exchanges& list = EXCHANGES[bits];
    for (unsigned i = 0; i < list.count; ++i) swap(data[list.pairs[i][0]], data[list.pairs[i][1]]);
}

// Above 2^8 points, in tiles that stay in the cache. An index splits into
// its top TILE_BITS bits h, its middle bits m and its bottom TILE_BITS bits l;
// reversing it reverses each part and exchanges h and l. So the 8 x 8 values
// with middle m, rows h and columns l, go to the tile with middle m reversed,
// transposed, each row and column reversed: a tile and its partner exchange
// their values through a buffer of one tile.
template <class R>
void reorder_tiled(ComplexOf<R>* data, unsigned bits, std::size_t part, std::size_t parts) {
    constexpr unsigned TILE_BITS = 3;
    constexpr unsigned SIDE = 1u << TILE_BITS;
    constexpr auto REVERSED = transform_bits::reversals<TILE_BITS>();
    const unsigned middle_bits = bits - 2 * TILE_BITS;
    const std::size_t row = std::size_t{1} << (bits - TILE_BITS);

    ComplexOf<R> buffer[SIDE * SIDE];
    transform_bits::for_each_reversed_pair(middle_bits, part, parts, [&](std::size_t m, std::size_t m_reversed) {
        ComplexOf<R>* tile = data + (m << TILE_BITS);
        ComplexOf<R>* partner = data + (m_reversed << TILE_BITS);
        for (unsigned h = 0; h < SIDE; ++h) {
            for (unsigned l = 0; l < SIDE; ++l) buffer[REVERSED.of[l] * SIDE + REVERSED.of[h]] = tile[h * row + l];
        }
        if (partner != tile) {
            for (unsigned h = 0; h < SIDE; ++h) {
                for (unsigned l = 0; l < SIDE; ++l) tile[h * row + l] = partner[REVERSED.of[l] * row + REVERSED.of[h]];
            }
        }
        for (unsigned h = 0; h < SIDE; ++h) {
            for (unsigned l = 0; l < SIDE; ++l) partner[h * row + l] = buffer[h * SIDE + l];
        }
    });
}

}  // namespace

template <class R>
void transform_kernels::reorder(ComplexOf<R>* data, unsigned log2_size, std::size_t part, std::size_t parts) {
    if (log2_size > LISTED_BITS) {
        reorder_tiled<R>(data, log2_size, part, parts);
    } else if (part == 0) {
        reorder_listed<R>(data, log2_size);
    }
}

template void transform_kernels::reorder<double>(ComplexOf<double>*, unsigned, std::size_t, std::size_t);
template void transform_kernels::reorder<float>(ComplexOf<float>*, unsigned, std::size_t, std::size_t);
