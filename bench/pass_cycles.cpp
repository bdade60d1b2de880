// SPDX-License-Identifier: MIT
// Cycles per butterfly of each pass of the AVX kernel, for the sizes given
// on the command line (log2 sizes; 10 and 15 by default).
//
// It walks the kernel's own pass plan with the kernel's own pass bodies and
// last pass, compiled with the kernel's options. A pass is timed by
// difference: the whole transform with one pass of the plan run twice on
// every block, against the transform with every pass run once, each the
// fastest of many batches. The difference is that pass's cost in the cache
// state of a real transform; per butterfly it is that cost over N/2 times the
// stages the pass runs. The data are restored before every batch, so that
// they stay finite.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "machine.h"
#include "transform/kernels/avx_lanes.h"
#include "transform/kernels/last_pass.h"
#include "transform/kernels/pass_bodies.h"
#include "transform/kernels/passes.h"
#include "transform/kernels/size_rule.h"
#include "transform/registry.h"
#include "transform/twiddle_table.h"

namespace {

using Clock = std::chrono::steady_clock;

// The sizes that the AVX kernel runs in passes.
constexpr unsigned MIN_LOG2 = STRAIGHT_LINE_MAX_LOG2<AvxLanes> + 1;
constexpr unsigned MAX_LOG2 = transform_kernels::LOG2_SIZES - 1;

// A kind of pass: one entry of the plan, run on every block of its level, or
// (null) the last pass.
struct PassKind {
    const Pass* pass;
    bool split;
};

std::vector<PassKind> kinds_of(const PassPlan& plan) {
    std::vector<PassKind> kinds;
    for (unsigned i = 0; i < plan.split_count; ++i) kinds.push_back({&plan.splits[i], true});
    for (unsigned i = 0; i < plan.leaf_count; ++i) kinds.push_back({&plan.leaf[i], false});
    kinds.push_back({nullptr, false});
    return kinds;
}

std::string describe(const PassKind& kind, const PassPlan& plan) {
    if (kind.pass == nullptr) return "the last two stages and the reordering";
    const Pass& pass = *kind.pass;
    std::string text = std::to_string(pass.stages) + (pass.stages == 1 ? " stage" : " stages") +
                       " on groups of " + std::to_string(1u << pass.group_log2);
    if (pass.body == PassBody::NarrowRadix4Pairs) text += ", two at a time";
    if (!kind.split) text += ", in leaves of " + std::to_string(1u << plan.leaf_log2);
    if (pass.first) text += ", the first pass";
    return text;
}

// One transform as the kernel runs it, with the pass `twice`, if any, run
// twice wherever it runs.
void transform_repeating(Complex* data, const PassPlan& plan, const PassBodies<AvxLanes>& bodies,
                         const LastPass<AvxLanes>& last, const PassKind* twice) {
    walk_plan(plan, [&](const Pass& pass, unsigned block_log2, std::size_t block) {
        bodies.run(pass, data, block_log2, block);
        if (twice != nullptr && twice->pass == &pass) bodies.run(pass, data, block_log2, block);
    });
    last.run(data, plan.log2_size);
    if (twice != nullptr && twice->pass == nullptr) last.run(data, plan.log2_size);
}

// Seconds of one transform for each variant: with no pass repeated, then
// with each kind in turn run twice. The variants take turns, batch by batch,
// each from the restored input, so that a slow spell of the machine falls on
// all of them; each figure is the fastest of its batches.
std::vector<double> seconds_per_transform(Complex* data, const std::vector<Complex>& input,
                                          const PassPlan& plan, const Complex* twiddles,
                                          const std::vector<PassKind>& kinds) {
    const auto factor = AvxLanes::factor(1.0);
    const PassBodies<AvxLanes> bodies(twiddles, factor);
    const LastPass<AvxLanes> last(twiddles, factor);
    constexpr int BATCH = 8;
    // Fewer rounds for the sizes whose transforms take longer.
    const int rounds = std::max(5, 400 >> std::max(0, static_cast<int>(plan.log2_size) - 12));
    std::vector<double> best(kinds.size() + 1, 1e30);
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t v = 0; v < best.size(); ++v) {
            const PassKind* twice = v == 0 ? nullptr : &kinds[v - 1];
            std::memcpy(data, input.data(), input.size() * sizeof(Complex));
            const auto start = Clock::now();
            for (int call = 0; call < BATCH; ++call) {
                transform_repeating(data, plan, bodies, last, twice);
                __asm__ volatile("" ::: "memory");
            }
            const std::chrono::duration<double> elapsed = Clock::now() - start;
            best[v] = std::min(best[v], elapsed.count() / BATCH);
        }
    }
    return best;
}

// Whether the engine's registry finds that this processor runs its AVX kernel.
bool avx_runs_here() {
    std::size_t count = 0;
    const transform_kernels::Kernel* kernels = transform_kernels::all_kernels(&count);
    for (std::size_t i = 0; i < count; ++i) {
        if (std::string(kernels[i].name) == "avx") return kernels[i].available();
    }
    return false;
}

void profile(unsigned log2_size, double ghz) {
    const std::size_t n = std::size_t{1} << log2_size;
    std::vector<Complex> table(transform_table::table_bytes(log2_size) / sizeof(Complex));
    transform_table::fill_table(table.data(), log2_size);
    const Complex* twiddles = table.data();
    std::vector<Complex> input(n);
    std::mt19937_64 random(log2_size);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (Complex& c : input) c = {value(random), value(random)};
    // Aligned to a cache line, as an FFT library's own allocator would.
    std::unique_ptr<Complex, decltype(&std::free)> aligned(
        static_cast<Complex*>(std::aligned_alloc(64, n * sizeof(Complex))), &std::free);
    Complex* const data = aligned.get();

    const PassPlan& plan = PASS_PLANS<AvxLanes>.of[log2_size];
    const std::vector<PassKind> kinds = kinds_of(plan);
    const double butterflies = static_cast<double>(n) / 2;
    const std::vector<double> seconds = seconds_per_transform(data, input, plan, twiddles, kinds);
    const double whole = seconds[0];
    std::printf("N = %zu: %.0f ns a transform, %.2f cycles per butterfly\n", n, whole * 1e9,
                whole * ghz * 1e9 / (butterflies * log2_size));
    double parts = 0;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const unsigned stages = kinds[k].pass == nullptr ? plan.last_stages : kinds[k].pass->stages;
        const double cost = seconds[k + 1] - whole;
        parts += cost;
        std::printf("  %-58s %7.0f ns, %.2f cycles per butterfly\n", describe(kinds[k], plan).c_str(),
                    cost * 1e9, cost * ghz * 1e9 / (butterflies * stages));
    }
    // A pass run twice meets its data in the cache state that it left itself,
    // so the parts need not add up to the whole.
    std::printf("  %-58s %7.0f ns\n", "the passes, added up", parts * 1e9);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: pass_cycles [LOG2_SIZE ...]   (%u to %u, the sizes the AVX kernel runs in passes; "
                    "default 10 15)\n", MIN_LOG2, MAX_LOG2);
        return 0;
    }
    std::vector<unsigned> sizes;
    for (int i = 1; i < argc; ++i) {
        const int log2_size = std::atoi(argv[i]);
        if (log2_size < static_cast<int>(MIN_LOG2) || log2_size > static_cast<int>(MAX_LOG2)) {
            std::fprintf(stderr, "pass_cycles: %s is not a log2 size from %u to %u\n", argv[i], MIN_LOG2, MAX_LOG2);
            return 2;
        }
        sizes.push_back(static_cast<unsigned>(log2_size));
    }
    if (!avx_runs_here()) {
        std::fputs("pass_cycles: this processor has no AVX, which the kernel it times needs\n", stderr);
        return 1;
    }
    if (sizes.empty()) sizes = {10, 15};
    const double ghz = core_clock_ghz();
    std::printf("%s, core clock %.2f GHz\n", processor_description().c_str(), ghz);
    for (unsigned log2_size : sizes) profile(log2_size, ghz);
    return 0;
}
