// SPDX-License-Identifier: MIT
#include "plan_cache.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <utility>

namespace fftdemo_python {

// Only the first `rank` dims count here, while operator== compares all three. Callers must
// therefore fill the unused ones alike (run_grids puts 1), or equal shapes would get separate
// plans.
std::size_t PlanShape::points() const {
    std::size_t points = 1;
    for (std::size_t a = 0; a < rank; ++a) points *= dims[a];
    return points;
}

namespace {

template <class Real>
using Shared = std::shared_ptr<const fftdemo::basic_plan<Real>>;

// The plans kept of one precision, the most recently used first.
template <class Real>
struct Kept {
    std::mutex mutex;
    std::list<std::pair<PlanShape, Shared<Real>>> plans;
};

// One object for each Real, so double and float have their own list, lock and limits.
template <class Real>
Kept<Real> kept_of;

template <class Real>
Shared<Real> make(const PlanShape& shape) {
    using Plan = fftdemo::basic_plan<Real>;
    Plan plan = shape.real ? Plan::real_grid(shape.dims.data(), shape.rank)
                           : Plan::complex_grid(shape.dims.data(), shape.rank);
    return std::make_shared<const Plan>(std::move(plan));
}

}  // namespace

template <class Real>
Shared<Real> plan_for(const PlanShape& shape) {
    std::mutex& kept_mutex = kept_of<Real>.mutex;
    auto& kept = kept_of<Real>.plans;
    using Entry = std::pair<PlanShape, Shared<Real>>;
    {
        const std::lock_guard<std::mutex> lock(kept_mutex);
        const auto found = std::find_if(kept.begin(), kept.end(), [&](const Entry& k) { return k.first == shape; });
        if (found != kept.end()) {
            // Splicing relinks the entry at the front without copying it, and `found` stays valid
            // for the return.
            kept.splice(kept.begin(), kept, found);
            return found->second;
        }
    }
    // Made outside the lock: a large plan takes a while, and other calls
    // need not wait for it.
    Shared<Real> plan = make<Real>(shape);
    // Keeping such a plan would push out all the others and then itself.
    if (shape.points() > POINTS_KEPT) return plan;

    const std::lock_guard<std::mutex> lock(kept_mutex);
    // Looked up again because the lock was let go in between. The plan already kept wins and the
    // new one is dropped, so a shape is never listed twice.
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const Entry& k) { return k.first == shape; });
    if (found != kept.end()) return found->second;  // another call made it meanwhile
    kept.emplace_front(shape, plan);
    std::size_t points = 0;
    for (const Entry& k : kept) points += k.first.points();
    // The new entry at the front fits both limits alone, so the loop ends before it reaches it.
    // With 2^23 points added to two plans of 2^24, the sum passes 2^25, and dropping the last one
    // is enough.
    while (kept.size() > PLANS_KEPT || points > POINTS_KEPT) {
        points -= kept.back().first.points();
        kept.pop_back();
    }
    return plan;
}

// The template's body is in this file alone, so the precisions that other files use are
// instantiated here.
template Shared<double> plan_for<double>(const PlanShape&);
template Shared<float> plan_for<float>(const PlanShape&);

}  // namespace fftdemo_python
