// SPDX-License-Identifier: MIT
// The complex transform of a size whose prime factors are all radices of
// transform_factors: Stockham's self-sorting mixed-radix transform, one
// stage a factor in the order of factors.h, between the data and a room of
// N values, in the kernel's lanes (kernels/factor_stage.h). The inverse runs
// the same stages with the direction -1, then divides each value by N.
#include <cstdlib>
#include <cstring>
#include <new>

#include "transform/cosine_sine.h"
#include "transform/kinds/create.h"
#include "transform/factors.h"
#include "transform/kernels/factor_stage.h"
#include "transform/kernels/kernel.h"
#include "transform/kernels/scalar_lanes.h"
#include "transform/kinds/division.h"
#include "transform/kind.h"
#include "transform/kinds/rooms.h"
#include "transform/sharing.h"

namespace transform_kinds {

namespace {

using transform_plan::LINE;
using transform_plan::to_line;

// One array: the passes (a stage each, or two joined) from the data to the
// room and back, so that the last lands in the data; where their number is
// odd, the last, which writes where it reads, runs in place there.
template <class R>
void transform_in(const Plan<R>& plan, ComplexOf<R>* data, int direction, ComplexOf<R>* room) {
    const auto sine_factor = static_cast<R>(direction);
    unsigned passes = 0;
    for (unsigned s = 0; s < plan.stage_count; s += plan.stages[s].joined) ++passes;
    const ComplexOf<R>* from = data;
    ComplexOf<R>* to = room;
    unsigned s = 0;
    for (unsigned pass = 0; pass + 1 < passes || (pass < passes && passes % 2 == 0); ++pass) {
        plan.stages[s].code(plan.stages[s], from, to, sine_factor);
        s += plan.stages[s].joined;
        from = to;
        to = to == room ? data : room;
    }
    if (passes % 2 == 1) plan.stages[s].code(plan.stages[s], data, data, sine_factor);
    if (direction == FFT_INVERSE) divide_by_size(plan, data);
}

template <class R>
std::size_t size_of(const Plan<R>& plan) { return plan.size; }

template <class R>
constexpr Kind<R> MIXED_RADIX = {.transform = transform_in_rooms<R>,
                                 .complex_size = size_of<R>,
                                 .room_size = size_of<R>,
                                 .transform_in = transform_in<R>};

}  // namespace

template <class R>
Plan<R>* create_mixed_radix(const transform_kernels::Kernel& kernel, std::size_t size) {
    const transform_factors::Factors factors = transform_factors::factors_of(size);
    if (factors.count == 0) return nullptr;
    // The plan, its stages, the roots of each stage's radix, and the
    // twiddles.
    std::size_t root_count = 0;
    for (unsigned s = 0; s < factors.count; ++s) root_count += factors.of[s];
    const std::size_t stages_at = to_line(sizeof(Plan<R>));
    using FactorStage = transform_plan::FactorStage<R>;
    const transform_kernels::Routines<R>& code = kernel.routines<R>();
    const std::size_t roots_at = stages_at + to_line(factors.count * sizeof(FactorStage));
    const std::size_t twiddles_at = roots_at + root_count * sizeof(ComplexOf<R>);
    // (radix - 1) m twiddles a stage, length - length / radix: N - 1 in all.
    const std::size_t bytes = twiddles_at + (size - 1) * sizeof(ComplexOf<R>);
    void* const memory = std::malloc(bytes);
    if (memory == nullptr) return nullptr;
    auto* const at = static_cast<unsigned char*>(memory);
    auto* const plan = new (memory) Plan<R>{};
    plan->precision = transform_plan::PRECISION<R>;
    auto* const stages = reinterpret_cast<FactorStage*>(at + stages_at);
    auto* roots = reinterpret_cast<ComplexOf<R>*>(at + roots_at);
    auto* twiddles = reinterpret_cast<ComplexOf<R>*>(at + twiddles_at);
    plan->size = size;
    plan->kind = &MIXED_RADIX<R>;
    plan->kernel = &kernel;
    plan->memory = memory;
    plan->stage_count = factors.count;
    plan->stages = stages;
    // The passes: two stages joined where their radices join, from the
    // first on; the lanes of each pass, at its first stage, and where two
    // passes along q of the same lanes meet, the lanes' own layout between
    // them.
    unsigned joined[transform_factors::MOST_FACTORS] = {};
    transform_plan::StageLanes lanes[transform_factors::MOST_FACTORS] = {};
    std::size_t length = size, stride = 1;
    for (unsigned s = 0; s < factors.count;) {
        const bool joins = code.joins_stages && s + 1 < factors.count &&
                           transform_factors::joins(factors.of[s], factors.of[s + 1]);
        joined[s] = joins ? 2 : 1;
        std::size_t m = length / factors.of[s];
        if (joined[s] == 2) m /= factors.of[s + 1];
        lanes[s] = code.stage_lanes(stride, m == 1 ? 0 : m);
        for (unsigned k = s; k < s + joined[s]; ++k) {
            length /= factors.of[k];
            stride *= factors.of[k];
        }
        s += joined[s];
    }
    const auto along_q = [&](unsigned s) {
        return lanes[s] == transform_plan::StageLanes::Wide || lanes[s] == transform_plan::StageLanes::Narrow ||
               lanes[s] == transform_plan::StageLanes::Narrowest;
    };
    length = size;
    stride = 1;
    unsigned previous = transform_factors::MOST_FACTORS;
    for (unsigned s = 0; s < factors.count; ++s) {
        const unsigned radix = factors.of[s];
        const std::size_t m = length / radix;
        for (unsigned k = 0; k < radix; ++k) roots[k] = transform_trig::turn_cosine_sine<R>(k, radix);
        for (std::size_t j = 0; j < m; ++j) {
            for (unsigned t = 1; t < radix; ++t) {
                twiddles[(t - 1) * m + j] = transform_trig::turn_cosine_sine<R>(j * t, length);
            }
        }
        transform_plan::StageCode<R> stage_code = nullptr;
        if (joined[s] != 0) {
            // The first stage of a pass: its code, for its radix and the
            // next one joined.
            const unsigned next_pass = s + joined[s];
            const unsigned next = joined[s] == 2 ? factors.of[s + 1] : 0;
            unsigned layout = transform_plan::CALLERS_LAYOUT;
            if (previous < s && along_q(s) && lanes[previous] == lanes[s]) layout |= transform_plan::OWN_IN;
            if (next_pass < factors.count && along_q(s) && lanes[next_pass] == lanes[s]) layout |= transform_plan::OWN_OUT;
            stage_code = code.stage_for(radix, next, lanes[s], layout);
            if (stage_code == nullptr) {
                stage_code = stage_of<ScalarLanes<R>>(radix, next, transform_plan::StageLanes::Wide, transform_plan::CALLERS_LAYOUT);
            }
            previous = s;
        }
        new (&stages[s]) FactorStage{radix, joined[s], length, stride, twiddles, roots, stage_code};
        roots += radix;
        twiddles += (radix - 1) * m;
        length = m;
        stride *= radix;
    }
    return plan;
}

template Plan<double>* create_mixed_radix<double>(const transform_kernels::Kernel&, std::size_t);
template Plan<float>* create_mixed_radix<float>(const transform_kernels::Kernel&, std::size_t);

}  // namespace transform_kinds
