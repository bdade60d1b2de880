// SPDX-License-Identifier: MIT
// A loop the compiler unrolls, each index a compile-time constant.
// This header is included by each kernel's own source file only.
#pragma once

#include <type_traits>
#include <utility>

namespace {

// f(0), f(1), ... f(COUNT - 1), each index a compile-time constant.
template <unsigned COUNT, class F>
[[gnu::always_inline]] inline void unrolled(F&& f) {
    [&]<unsigned... I>(std::integer_sequence<unsigned, I...>) {
        (f(std::integral_constant<unsigned, I>{}), ...);
    }(std::make_integer_sequence<unsigned, COUNT>{});
}

}  // namespace
