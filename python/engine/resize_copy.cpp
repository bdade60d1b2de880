// SPDX-License-Identifier: MIT
#include "resize_copy.h"

#include <algorithm>
#include <cstring>

namespace fftdemo_python {

namespace {

// `count` elements of SIZE bytes, `from_stride` and `to_stride` apart: a
// move of a register each, where SIZE is known.
template <std::size_t SIZE>
void strided(const char* from, std::ptrdiff_t from_stride, char* to, std::ptrdiff_t to_stride, std::ptrdiff_t count) {
    // The signed index and strides let an axis run backwards, and memcpy puts no demand on the
    // alignment of either side.
    for (std::ptrdiff_t i = 0; i < count; ++i) std::memcpy(to + i * to_stride, from + i * from_stride, SIZE);
}

void strided(const char* from, std::ptrdiff_t from_stride, char* to, std::ptrdiff_t to_stride, std::ptrdiff_t count,
             std::size_t element) {
    // The sizes the transforms pass: 4 for float, 8 for double or complex<float>, 16 for
    // complex<double>.
    switch (element) {
        case 4: return strided<4>(from, from_stride, to, to_stride, count);
        case 8: return strided<8>(from, from_stride, to, to_stride, count);
        case 16: return strided<16>(from, from_stride, to, to_stride, count);
        default:
            for (std::ptrdiff_t i = 0; i < count; ++i) std::memcpy(to + i * to_stride, from + i * from_stride, element);
    }
}

struct Copy {
    // References, so a Copy must not outlive the arrays it was made from; resize_copy uses it
    // within one expression.
    const Strided& from;
    const Strided& to;
    std::size_t element;
    std::size_t last;  // the innermost axis

    // Clears everything of `to` from `axis` inwards, for indices that `from` does not have.
    void zero(char* to_data, std::size_t axis) const {
        const std::ptrdiff_t length = to.shape[axis], stride = to.strides[axis];
        if (axis == last) {
            if (stride == static_cast<std::ptrdiff_t>(element)) {
                std::memset(to_data, 0, static_cast<std::size_t>(length) * element);
            } else {
                // One element at a time, so that the bytes between elements keep what they hold.
                for (std::ptrdiff_t i = 0; i < length; ++i) std::memset(to_data + i * stride, 0, element);
            }
            return;
        }
        for (std::ptrdiff_t i = 0; i < length; ++i) zero(to_data + i * stride, axis + 1);
    }

    void copy(const char* from_data, char* to_data, std::size_t axis) const {
        // Going from 5 to 8 elements, 5 are copied and 3 cleared; from 8 to 5, the first 5 are
        // copied and the rest never read.
        const std::ptrdiff_t common = std::min(from.shape[axis], to.shape[axis]);
        const std::ptrdiff_t from_stride = from.strides[axis], to_stride = to.strides[axis];
        if (axis == last) {
            const auto size = static_cast<std::ptrdiff_t>(element);
            if (from_stride == size && to_stride == size) {
                std::memcpy(to_data, from_data, static_cast<std::size_t>(common) * element);
            } else {
                strided(from_data, from_stride, to_data, to_stride, common, element);
            }
            for (std::ptrdiff_t i = common; i < to.shape[axis]; ++i) std::memset(to_data + i * to_stride, 0, element);
            return;
        }
        // The outer axes recurse, each index moving both pointers by its own stride. From (2, 3)
        // to (4, 2), rows 0 and 1 copy two elements each, and rows 2 and 3 are cleared without
        // reading `from`.
        for (std::ptrdiff_t i = 0; i < common; ++i) copy(from_data + i * from_stride, to_data + i * to_stride, axis + 1);
        for (std::ptrdiff_t i = common; i < to.shape[axis]; ++i) zero(to_data + i * to_stride, axis + 1);
    }
};

}  // namespace

void resize_copy(const Strided& from, const Strided& to, std::size_t element) {
    // An array of no axes still has one element, and `last` below would wrap around for it.
    if (to.shape.empty()) {
        std::memcpy(to.data, from.data, element);
        return;
    }
    // With an empty axis in `to` there is nothing to write. An empty axis in `from` needs no such
    // test: `common` is 0 there, and `to` is cleared.
    for (std::ptrdiff_t length : to.shape) {
        if (length == 0) return;
    }
    Copy{from, to, element, to.shape.size() - 1}.copy(from.data, to.data, 0);
}

}  // namespace fftdemo_python
