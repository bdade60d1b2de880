// SPDX-License-Identifier: MIT
// One stage of the mixed-radix transform, on any lanes: the loop that
// defines its bits (docs/design.md), with `stride` sub-transforms side by
// side in the lanes. Each butterfly is written once here, on the lanes'
// arithmetic, for every kernel; a stride that does not fill a kernel's lanes
// runs on its narrower ones, and one that fills none on one value at a time,
// with the same operations, in the engine's own code (kinds/mixed_radix.cpp),
// which no instruction set with fused operations builds.
//
// With m = length / radix, for j below m and q below stride:
//   a[r] = from[q + stride * (j + r * m)]                for r below radix
//   b    = the butterfly of a
//   to[q + stride * (radix * j)]     = b[0]
//   to[q + stride * (radix * j + t)] = b[t] * w(j t / length)   for t from 1
// where w(f) multiplies by the cosine and minus the sine of f of a turn, the
// sine times the direction. The last stage (m = 1) writes where it reads,
// and may run in place.
// This header is included by each kernel's own source file only.
#pragma once

#include <cstddef>

#include "transform/factors.h"
#include "transform/ground.h"
#include "transform/kernels/lanes.h"
#include "transform/plan.h"

namespace {

// The roots of an odd radix P, c_k and s_k of k/P of a turn, in every lane,
// broadcast once a stage; none for 2 and 4.
template <Lanes L, unsigned P>
struct Roots {
    typename L::Factor cos[P], sin[P];
    explicit Roots(const ValueOf<L>* roots) {
        if constexpr (P % 2 == 1) {
            for (unsigned k = 0; k < P; ++k) {
                cos[k] = L::factor(roots[k].re);
                sin[k] = L::factor(roots[k].im);
            }
        }
    }
};

// The butterflies, with f the direction in every lane.
// Radix 2: a0 + a1, a0 - a1.
template <Lanes L>
[[gnu::always_inline]] inline void radix_2(const typename L::Vec (&a)[2], typename L::Vec (&b)[2]) {
    b[0] = L::add(a[0], a[1]);
    b[1] = L::subtract(a[0], a[1]);
}

// Radix 4: with u0 = a0 + a2, u1 = a0 - a2, u2 = a1 + a3 and u3 = (a1 - a3)
// turned by -i f: u0 + u2, u1 + u3, u0 - u2, u1 - u3.
template <Lanes L>
[[gnu::always_inline]] inline void radix_4(const typename L::Vec (&a)[4], typename L::Vec (&b)[4],
                                           const typename L::Factor& f) {
    const typename L::Vec u0 = L::add(a[0], a[2]), u1 = L::subtract(a[0], a[2]);
    const typename L::Vec u2 = L::add(a[1], a[3]), u3 = L::turn(L::subtract(a[1], a[3]), f);
    b[0] = L::add(u0, u2);
    b[1] = L::add(u1, u3);
    b[2] = L::subtract(u0, u2);
    b[3] = L::subtract(u1, u3);
}

// An odd radix P = 2H + 1, with the roots (c_k, s_k) of k/P of a turn: for k
// from 1 to H, the sums p_k = a_k + a_(P-k) and differences d_k = a_k -
// a_(P-k); b0 = a0 + p_1 + ... + p_H; and for t from 1 to H, with e = k t
// mod P,
//   A_t = a0 + c_e p_1 + ... (k = 1 to H, left to right)
//   B_t = s_e d_1 + ...      (the same)
//   b_t = A_t + B_t turned by -i f, b_(P-t) = A_t - B_t turned.
template <Lanes L, unsigned P>
[[gnu::always_inline]] inline void odd_radix(const typename L::Vec (&a)[P], typename L::Vec (&b)[P],
                                             const Roots<L, P>& roots, const typename L::Factor& f) {
    static_assert(P % 2 == 1 && P >= 3);
    constexpr unsigned H = (P - 1) / 2;
    typename L::Vec sums[H + 1], differences[H + 1];
    for (unsigned k = 1; k <= H; ++k) {
        sums[k] = L::add(a[k], a[P - k]);
        differences[k] = L::subtract(a[k], a[P - k]);
    }
    b[0] = a[0];
    for (unsigned k = 1; k <= H; ++k) b[0] = L::add(b[0], sums[k]);
    for (unsigned t = 1; t <= H; ++t) {
        typename L::Vec real_part = a[0];
        typename L::Vec imaginary_part = L::times(differences[1], roots.sin[t % P]);
        real_part = L::add(real_part, L::times(sums[1], roots.cos[t % P]));
        for (unsigned k = 2; k <= H; ++k) {
            real_part = L::add(real_part, L::times(sums[k], roots.cos[k * t % P]));
            imaginary_part = L::add(imaginary_part, L::times(differences[k], roots.sin[k * t % P]));
        }
        const typename L::Vec turned = L::turn(imaginary_part, f);
        b[t] = L::add(real_part, turned);
        b[P - t] = L::subtract(real_part, turned);
    }
}

// The butterfly of radix P. From 11 up, its code is one function that
// every stage of the radix calls, which the compiler builds once rather than
// into each stage: those butterflies spill their values anyway, and built
// into every stage they took most of a kernel's compile time.
constexpr unsigned OWN_FUNCTION_MIN_RADIX = 11;

template <Lanes L, unsigned P>
[[gnu::noinline]] void odd_radix_call(const typename L::Vec (&a)[P], typename L::Vec (&b)[P], const Roots<L, P>& roots,
                                      const typename L::Factor& f) {
    odd_radix<L, P>(a, b, roots, f);
}

template <Lanes L, unsigned P>
[[gnu::always_inline]] inline void butterfly(const typename L::Vec (&a)[P], typename L::Vec (&b)[P],
                                             const Roots<L, P>& roots, const typename L::Factor& f) {
    if constexpr (P == 2) {
        radix_2<L>(a, b);
    } else if constexpr (P == 4) {
        radix_4<L>(a, b, f);
    } else if constexpr (P >= OWN_FUNCTION_MIN_RADIX) {
        odd_radix_call<L, P>(a, b, roots, f);
    } else {
        odd_radix<L, P>(a, b, roots, f);
    }
}

// The stage on lanes L, whose width divides the stride: the lanes hold
// neighbouring q. It reads the lanes' own layout where IN_OWN says so, and
// otherwise the caller's, and writes the lanes' own where OUT_OWN does: two
// stages of the same lanes one after the other pass their values so, with
// no shuffle. (The stride makes every block of WIDTH values start at a
// multiple of WIDTH, in both stages.)
template <Lanes L, unsigned P, bool IN_OWN = false, bool OUT_OWN = false>
void stage_on(const transform_plan::FactorStage<RealOf<L>>& stage, const ValueOf<L>* from, ValueOf<L>* to, RealOf<L> sine_factor) {
    const typename L::Factor f = L::factor(sine_factor);
    const std::size_t stride = stage.stride, m = stage.length / P;
    const Roots<L, P> roots(stage.roots);
    for (std::size_t j = 0; j < m; ++j) {
        typename L::Twiddle w[P];
        for (unsigned t = 1; t < P; ++t) w[t] = L::twiddle(stage.twiddles[(t - 1) * m + j], f);
        for (std::size_t q = 0; q < stride; q += L::WIDTH) {
            typename L::Vec a[P], b[P];
            for (unsigned r = 0; r < P; ++r) {
                const ValueOf<L>* at = from + q + stride * (j + r * m);
                a[r] = IN_OWN ? L::load(at) : L::load_first(at);
            }
            butterfly<L, P>(a, b, roots, f);
            for (unsigned t = 0; t < P; ++t) {
                ValueOf<L>* at = to + q + stride * (P * j + t);
                const typename L::Vec out = t == 0 ? b[0] : L::multiply(b[t], w[t]);
                if constexpr (OUT_OWN) {
                    L::store(at, out);
                } else {
                    L::store_last(at, out);
                }
            }
        }
    }
}

// The first stage (stride 1) on lanes L, for the j from `begin` below `end`,
// WIDTH apart: the lanes hold neighbouring j, each with twiddles of its own,
// and the outputs of WIDTH neighbouring j, radix of them each, are put in
// their places through a tile. It never runs in place.
template <Lanes L, unsigned P>
void first_stage_part(const transform_plan::FactorStage<RealOf<L>>& stage, const ValueOf<L>* from, ValueOf<L>* to, RealOf<L> sine_factor,
                      std::size_t begin, std::size_t end) {
    const typename L::Factor f = L::factor(sine_factor);
    const std::size_t m = stage.length / P;
    const Roots<L, P> roots(stage.roots);
    for (std::size_t j = begin; j < end; j += L::WIDTH) {
        typename L::Twiddle w[P];
        for (unsigned t = 1; t < P; ++t) w[t] = L::twiddles(stage.twiddles + (t - 1) * m + j, f);
        typename L::Vec a[P], b[P];
        for (unsigned r = 0; r < P; ++r) a[r] = L::load_first(from + j + r * m);
        butterfly<L, P>(a, b, roots, f);
        ValueOf<L> tile[P][L::WIDTH];
        L::store_last(tile[0], b[0]);
        for (unsigned t = 1; t < P; ++t) L::store_last(tile[t], L::multiply(b[t], w[t]));
        for (unsigned l = 0; l < L::WIDTH; ++l) {
            for (unsigned t = 0; t < P; ++t) to[P * (j + l) + t] = tile[t][l];
        }
    }
}

// The first stage on lanes L, whose width m is at least (stage_lanes): the
// j that do not fill them, in one more run of the lanes that ends at the
// last j and so runs some j twice, writing the same values where they were
// (a first stage never runs in place).
template <Lanes L, unsigned P>
void first_stage_on(const transform_plan::FactorStage<RealOf<L>>& stage, const ValueOf<L>* from, ValueOf<L>* to, RealOf<L> sine_factor) {
    const std::size_t m = stage.length / P, filled = m - m % L::WIDTH;
    first_stage_part<L, P>(stage, from, to, sine_factor, 0, filled);
    if (filled != m) first_stage_part<L, P>(stage, from, to, sine_factor, m - L::WIDTH, m);
}

// Two stages in one pass, on lanes L whose width divides the stride: for
// each j' of the second stage (m' of them) and each q, the first stage's
// butterflies of j = j' + r' m' (r' below P2) give its P1 outputs t, and the
// second stage's butterfly of q + stride t and j' takes output t of each:
// the same operations on the same values as the two stages one after the
// other, with the values between them in the registers.
template <Lanes L, unsigned P1, unsigned P2, bool IN_OWN = false, bool OUT_OWN = false>
void pair_on(const transform_plan::FactorStage<RealOf<L>>& stage, const ValueOf<L>* from, ValueOf<L>* to, RealOf<L> sine_factor) {
    const transform_plan::FactorStage<RealOf<L>>& second = (&stage)[1];
    const typename L::Factor f = L::factor(sine_factor);
    const std::size_t stride = stage.stride, m = stage.length / P1, m2 = second.length / P2;
    const Roots<L, P1> roots(stage.roots);
    const Roots<L, P2> roots2(second.roots);
    for (std::size_t j2 = 0; j2 < m2; ++j2) {
        typename L::Twiddle w2[P2];
        for (unsigned t = 1; t < P2; ++t) w2[t] = L::twiddle(second.twiddles[(t - 1) * m2 + j2], f);
        for (std::size_t q = 0; q < stride; q += L::WIDTH) {
            typename L::Vec between[P1][P2];
            for (unsigned r2 = 0; r2 < P2; ++r2) {
                const std::size_t j = j2 + r2 * m2;
                typename L::Vec a[P1], b[P1];
                for (unsigned r = 0; r < P1; ++r) {
                    const ValueOf<L>* at = from + q + stride * (j + r * m);
                    a[r] = IN_OWN ? L::load(at) : L::load_first(at);
                }
                butterfly<L, P1>(a, b, roots, f);
                between[0][r2] = b[0];
                for (unsigned t = 1; t < P1; ++t) {
                    between[t][r2] = L::multiply(b[t], L::twiddle(stage.twiddles[(t - 1) * m + j], f));
                }
            }
            for (unsigned t = 0; t < P1; ++t) {
                typename L::Vec c[P2];
                butterfly<L, P2>(between[t], c, roots2, f);
                for (unsigned t2 = 0; t2 < P2; ++t2) {
                    ValueOf<L>* at = to + q + stride * (t + P1 * (P2 * j2 + t2));
                    const typename L::Vec out = t2 == 0 ? c[0] : L::multiply(c[t2], w2[t2]);
                    if constexpr (OUT_OWN) {
                        L::store(at, out);
                    } else {
                        L::store_last(at, out);
                    }
                }
            }
        }
    }
}

// The two stages of a first pass (stride 1) on lanes L, for the j' from
// `begin` below `end`, WIDTH apart: the lanes hold neighbouring j', and the
// P1 P2 outputs of each, side by side in memory, go through a tile.
template <Lanes L, unsigned P1, unsigned P2>
void first_pair_part(const transform_plan::FactorStage<RealOf<L>>& stage, const ValueOf<L>* from, ValueOf<L>* to, RealOf<L> sine_factor,
                     std::size_t begin, std::size_t end) {
    const transform_plan::FactorStage<RealOf<L>>& second = (&stage)[1];
    const typename L::Factor f = L::factor(sine_factor);
    const std::size_t m = stage.length / P1, m2 = second.length / P2;
    const Roots<L, P1> roots(stage.roots);
    const Roots<L, P2> roots2(second.roots);
    for (std::size_t j2 = begin; j2 < end; j2 += L::WIDTH) {
        typename L::Vec between[P1][P2];
        for (unsigned r2 = 0; r2 < P2; ++r2) {
            const std::size_t j = j2 + r2 * m2;
            typename L::Vec a[P1], b[P1];
            for (unsigned r = 0; r < P1; ++r) a[r] = L::load_first(from + j + r * m);
            butterfly<L, P1>(a, b, roots, f);
            between[0][r2] = b[0];
            for (unsigned t = 1; t < P1; ++t) {
                between[t][r2] = L::multiply(b[t], L::twiddles(stage.twiddles + (t - 1) * m + j, f));
            }
        }
        ValueOf<L> tile[P1 * P2][L::WIDTH];
        for (unsigned t = 0; t < P1; ++t) {
            typename L::Vec c[P2];
            butterfly<L, P2>(between[t], c, roots2, f);
            L::store_last(tile[t], c[0]);
            for (unsigned t2 = 1; t2 < P2; ++t2) {
                L::store_last(tile[t + P1 * t2], L::multiply(c[t2], L::twiddles(second.twiddles + (t2 - 1) * m2 + j2, f)));
            }
        }
        for (unsigned l = 0; l < L::WIDTH; ++l) {
            for (unsigned k = 0; k < P1 * P2; ++k) to[P1 * P2 * (j2 + l) + k] = tile[k][l];
        }
    }
}

// The same for two stages.
template <Lanes L, unsigned P1, unsigned P2>
void first_pair_on(const transform_plan::FactorStage<RealOf<L>>& stage, const ValueOf<L>* from, ValueOf<L>* to, RealOf<L> sine_factor) {
    const std::size_t m2 = (&stage)[1].length / P2, filled = m2 - m2 % L::WIDTH;
    first_pair_part<L, P1, P2>(stage, from, to, sine_factor, 0, filled);
    if (filled != m2) first_pair_part<L, P1, P2>(stage, from, to, sine_factor, m2 - L::WIDTH, m2);
}

// The code of radix P, or of P and P2 joined, on lanes L, of its lanes'
// kind and layouts.
template <Lanes L, unsigned P, unsigned P2 = 0>
transform_plan::StageCode<RealOf<L>> stage_of(transform_plan::StageLanes lanes, unsigned layout) {
    using transform_plan::StageLanes;
    if constexpr (P2 == 0) {
        if (lanes == StageLanes::WideAlongJ || lanes == StageLanes::NarrowAlongJ) return first_stage_on<L, P>;
        switch (layout) {
            case transform_plan::OWN_IN: return stage_on<L, P, true, false>;
            case transform_plan::OWN_OUT: return stage_on<L, P, false, true>;
            case transform_plan::OWN_IN | transform_plan::OWN_OUT: return stage_on<L, P, true, true>;
            default: return stage_on<L, P>;
        }
    } else {
        if (lanes == StageLanes::WideAlongJ || lanes == StageLanes::NarrowAlongJ) return first_pair_on<L, P, P2>;
        switch (layout) {
            case transform_plan::OWN_IN: return pair_on<L, P, P2, true, false>;
            case transform_plan::OWN_OUT: return pair_on<L, P, P2, false, true>;
            case transform_plan::OWN_IN | transform_plan::OWN_OUT: return pair_on<L, P, P2, true, true>;
            default: return pair_on<L, P, P2>;
        }
    }
}

// The radix after P: none, or one that joins it (factors.h's joins), where
// the kernel has all the forms of its passes; otherwise one stage a pass,
// in the caller's layout, whatever the layout asked for (so that every
// stage of the plan meets the caller's layout).
template <Lanes L, unsigned P, bool ALL>
transform_plan::StageCode<RealOf<L>> joined_of(unsigned next, transform_plan::StageLanes lanes, unsigned layout) {
    if constexpr (!ALL) {
        // And only the radices below OWN_FUNCTION_MIN_RADIX: the others run
        // one value at a time in the engine's own code.
        if constexpr (P < OWN_FUNCTION_MIN_RADIX) {
            return next == 0 ? stage_of<L, P>(lanes, transform_plan::CALLERS_LAYOUT) : nullptr;
        } else {
            return nullptr;
        }
    }
    switch (next) {
        case 0: return stage_of<L, P>(lanes, layout);
        case 2: if constexpr (transform_factors::joins(P, 2)) return stage_of<L, P, 2>(lanes, layout); break;
        case 3: if constexpr (transform_factors::joins(P, 3)) return stage_of<L, P, 3>(lanes, layout); break;
        case 4: if constexpr (transform_factors::joins(P, 4)) return stage_of<L, P, 4>(lanes, layout); break;
        case 5: if constexpr (transform_factors::joins(P, 5)) return stage_of<L, P, 5>(lanes, layout); break;
        default: break;
    }
    return nullptr;
}

template <Lanes L, bool ALL = true>
transform_plan::StageCode<RealOf<L>> stage_of(unsigned radix, unsigned next, transform_plan::StageLanes lanes, unsigned layout) {
    switch (radix) {
        case 2: return joined_of<L, 2, ALL>(next, lanes, layout);
        case 3: return joined_of<L, 3, ALL>(next, lanes, layout);
        case 4: return joined_of<L, 4, ALL>(next, lanes, layout);
        case 5: return joined_of<L, 5, ALL>(next, lanes, layout);
        case 7: return joined_of<L, 7, ALL>(next, lanes, layout);
        case 11: return joined_of<L, 11, ALL>(next, lanes, layout);
        case 13: return joined_of<L, 13, ALL>(next, lanes, layout);
        case 17: return joined_of<L, 17, ALL>(next, lanes, layout);
        case 19: return joined_of<L, 19, ALL>(next, lanes, layout);
        case 23: return joined_of<L, 23, ALL>(next, lanes, layout);
        case 29: return joined_of<L, 29, ALL>(next, lanes, layout);
        case 31: return joined_of<L, 31, ALL>(next, lanes, layout);
        default: return nullptr;
    }
}

// The lanes that run a stage: the widest of L, Narrow and Narrowest whose
// width divides the stride, or, for a first stage that does not run in place
// (m above 0), the widest of L and Narrow that m fills, along j; none where
// none is wider than one value and fits. (Narrowest, where it is Narrow, is
// none of its own.)
template <Lanes L, Lanes Narrow, Lanes Narrowest = Narrow>
transform_plan::StageLanes stage_lanes(std::size_t stride, std::size_t m) {
    using transform_plan::StageLanes;
    if (L::WIDTH > 1 && stride % L::WIDTH == 0) return StageLanes::Wide;
    if (Narrow::WIDTH > 1 && stride % Narrow::WIDTH == 0) return StageLanes::Narrow;
    if (Narrowest::WIDTH > 1 && Narrowest::WIDTH < Narrow::WIDTH && stride % Narrowest::WIDTH == 0) {
        return StageLanes::Narrowest;
    }
    if (stride == 1 && L::WIDTH > 1 && m >= 4 * L::WIDTH) return StageLanes::WideAlongJ;
    if (stride == 1 && Narrow::WIDTH > 1 && m >= Narrow::WIDTH) return StageLanes::NarrowAlongJ;
    return StageLanes::None;
}

// The code of those lanes for the radix, with the layouts of `layout`;
// null for None.
template <Lanes L, Lanes Narrow, bool ALL = true, Lanes Narrowest = Narrow>
transform_plan::StageCode<RealOf<L>> stage_code(unsigned radix, unsigned next, transform_plan::StageLanes lanes, unsigned layout) {
    using transform_plan::StageLanes;
    if (lanes == StageLanes::Wide || lanes == StageLanes::WideAlongJ) return stage_of<L, ALL>(radix, next, lanes, layout);
    if (lanes == StageLanes::Narrow || lanes == StageLanes::NarrowAlongJ) {
        return stage_of<Narrow, ALL>(radix, next, lanes, layout);
    }
    if constexpr (Narrowest::WIDTH < Narrow::WIDTH) {
        if (lanes == StageLanes::Narrowest) return stage_of<Narrowest, ALL>(radix, next, lanes, layout);
    }
    return nullptr;
}

}  // namespace
