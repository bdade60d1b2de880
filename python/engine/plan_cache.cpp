// SPDX-License-Identifier: MIT
#include "plan_cache.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <utility>

namespace fftdemo_python {

// Multiplies only the first `rank` dims, so {8, 16, 1} with rank 2 gives 128.
std::size_t PlanShape::points() const {
    std::size_t points = 1;
    for (std::size_t a = 0; a < rank; ++a) points *= dims[a];
    return points;
}

namespace {

using Kept = std::pair<PlanShape, std::shared_ptr<const fftdemo::plan>>;

// Guards `kept`: hold it for every read too, since a hit reorders the list.
std::mutex kept_mutex;
std::list<Kept> kept;  // the most recently used first

std::shared_ptr<const fftdemo::plan> make(const PlanShape& shape) {
    fftdemo::plan plan = shape.real ? fftdemo::plan::real_grid(shape.dims.data(), shape.rank)
                                    : fftdemo::plan::complex_grid(shape.dims.data(), shape.rank);
    return std::make_shared<const fftdemo::plan>(std::move(plan));
}

}  // namespace

std::shared_ptr<const fftdemo::plan> plan_for(const PlanShape& shape) {
    {
        const std::lock_guard<std::mutex> lock(kept_mutex);
        const auto found = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.first == shape; });
        if (found != kept.end()) {
            // Moves the node to the front without copying it, and `found` stays valid for the line
            // below.
            kept.splice(kept.begin(), kept, found);
            return found->second;
        }
    }
    // Made outside the lock: a large plan takes a while, and other calls
    // need not wait for it.
    std::shared_ptr<const fftdemo::plan> plan = make(shape);
    // A plan over the whole allowance could never stay in the list and would push out all the
    // others, so the caller alone holds it.
    if (shape.points() > POINTS_KEPT) return plan;

    const std::lock_guard<std::mutex> lock(kept_mutex);
    // The lock was let go while the plan was made, so the list is searched again; without this a
    // shape could be kept twice.
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.first == shape; });
    if (found != kept.end()) return found->second;  // another call made it meanwhile
    kept.emplace_front(shape, plan);
    // The total is counted afresh from a short list. The new plan is at the front and fits by
    // itself, so the loop stops before it reaches that one: a plan of exactly POINTS_KEPT points
    // evicts all the others.
    std::size_t points = 0;
    for (const Kept& k : kept) points += k.first.points();
    while (kept.size() > PLANS_KEPT || points > POINTS_KEPT) {
        points -= kept.back().first.points();
        kept.pop_back();
    }
    return plan;
}

}  // namespace fftdemo_python
