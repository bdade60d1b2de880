// SPDX-License-Identifier: MIT
// Cycles per butterfly of each pass of a kernel, for the sizes given on the
// command line (log2 sizes; 10 and 15 by default), with the kernel that the
// library chooses (FFTDEMO_KERNEL names another).
//
// It runs the kernel's own work through the kernel's own entries, on a plan
// of the library's: a pass is timed by difference, the whole transform with
// that pass run twice against the transform with every pass run once, each
// the fastest of many batches. A leaf pass is run twice by a copy of the
// plan whose schedule holds it twice, so that the second run meets the cache
// state that the first left; the last pass runs once more after the
// transform; a split runs once more over every block of its level, before
// the transform. The difference per butterfly is that cost over N/2 times
// the stages the pass runs. The data are restored before every batch, so
// that they stay finite.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "machine.h"
#include "transform/kinds/create.h"
#include "transform/plan.h"
#include "transform/registry.h"
#include "transform/schedule.h"

namespace {

using Clock = std::chrono::steady_clock;
using transform_plan::Pass;
using transform_plan::PassBody;
using transform_plan::Schedule;

// The sizes that every kernel runs in passes.
constexpr unsigned MIN_LOG2 = 8;
constexpr unsigned MAX_LOG2 = std::countr_zero(transform_plan::MAX_SIZE);

// A kind of pass: split number `index`, leaf pass number `index`, or the
// last pass.
struct PassKind {
    enum { Split, Leaf, Last } where;
    unsigned index;
};

std::vector<PassKind> kinds_of(const Schedule& schedule) {
    std::vector<PassKind> kinds;
    for (unsigned i = 0; i < schedule.split_count; ++i) kinds.push_back({PassKind::Split, i});
    for (unsigned i = 0; i < schedule.leaf_count; ++i) kinds.push_back({PassKind::Leaf, i});
    kinds.push_back({PassKind::Last, 0});
    return kinds;
}

const Pass& pass_of(const PassKind& kind, const Schedule& schedule) {
    return kind.where == PassKind::Split ? schedule.splits[kind.index] : schedule.leaf[kind.index];
}

unsigned stages_of(const PassKind& kind, const Schedule& schedule) {
    return kind.where == PassKind::Last ? schedule.last_stages : pass_of(kind, schedule).stages;
}

std::string describe(const PassKind& kind, const Schedule& schedule) {
    if (kind.where == PassKind::Last) {
        return "the last " + std::to_string(schedule.last_stages) + " stages and the reordering";
    }
    const Pass& pass = pass_of(kind, schedule);
    std::string text = std::to_string(pass.stages) + (pass.stages == 1 ? " stage" : " stages") +
                       " on groups of " + std::to_string(1u << pass.group_log2);
    if (pass.body == PassBody::NarrowRadix4Pairs) text += ", two at a time";
    if (kind.where == PassKind::Leaf) text += ", in leaves of " + std::to_string(1u << schedule.leaf_log2);
    if (pass.first) text += ", the first pass";
    return text;
}

// One transform as the kernel runs it, with the pass `twice`, if any, run
// twice. `doubled` is the plan with each leaf pass doubled in turn.
void transform_repeating(Complex* data, const transform_plan::Plan<double>& plan, const std::vector<transform_plan::Plan<double>>& doubled,
                         const PassKind* twice) {
    const transform_kernels::Routines<double>& kernel = plan.routines();
    const Schedule& schedule = plan.schedule;
    if (twice != nullptr && twice->where == PassKind::Split) {
        std::size_t blocks = 1;
        for (unsigned level = 0; level < twice->index; ++level) blocks <<= schedule.splits[level].stages;
        const Pass& split = schedule.splits[twice->index];
        const std::size_t columns = std::size_t{1} << (split.group_log2 - split.stages);
        for (std::size_t block = 0; block < blocks; ++block) {
            kernel.split_columns(plan, data, twice->index, block, 0, columns, 1.0);
        }
    }
    const bool leaf = twice != nullptr && twice->where == PassKind::Leaf;
    const transform_plan::Plan<double>& run = leaf ? doubled[twice->index] : plan;
    run.transform(run, data, data, 1.0);
    if (twice != nullptr && twice->where == PassKind::Last) kernel.last_pass(plan, data, 0, 1, 1.0);
}

// Seconds of one transform for each variant: with no pass repeated, then
// with each kind in turn run twice. The variants take turns, batch by batch,
// each from the restored input, so that a slow spell of the machine falls on
// all of them; each figure is the fastest of its batches.
std::vector<double> seconds_per_transform(Complex* data, const std::vector<Complex>& input, const transform_plan::Plan<double>& plan,
                                          const std::vector<PassKind>& kinds) {
    std::vector<transform_plan::Plan<double>> doubled;
    for (unsigned i = 0; i < plan.schedule.leaf_count; ++i) {
        transform_plan::Plan<double> copy = plan;
        Schedule& schedule = copy.schedule;
        if (schedule.leaf_count < transform_plan::MAX_LEAF_PASSES) {
            std::copy_backward(schedule.leaf + i, schedule.leaf + schedule.leaf_count,
                               schedule.leaf + schedule.leaf_count + 1);
            schedule.leaf[i + 1].first = false;
            ++schedule.leaf_count;
        }
        doubled.push_back(copy);
    }
    constexpr int BATCH = 8;
    // Fewer rounds for the sizes whose transforms take longer.
    const int rounds = std::max(5, 400 >> std::max(0, static_cast<int>(plan.schedule.log2_size) - 12));
    std::vector<double> best(kinds.size() + 1, 1e30);
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t v = 0; v < best.size(); ++v) {
            const PassKind* twice = v == 0 ? nullptr : &kinds[v - 1];
            std::memcpy(data, input.data(), input.size() * sizeof(Complex));
            const auto start = Clock::now();
            for (int call = 0; call < BATCH; ++call) {
                transform_repeating(data, plan, doubled, twice);
                __asm__ volatile("" ::: "memory");
            }
            const std::chrono::duration<double> elapsed = Clock::now() - start;
            best[v] = std::min(best[v], elapsed.count() / BATCH);
        }
    }
    return best;
}

// The level-2 cache of the first processor, in bytes, as the system says it
// (512 KiB where it says nothing).
std::size_t level2_bytes() {
    if (std::FILE* file = std::fopen("/sys/devices/system/cpu/cpu0/cache/index2/size", "r")) {
        unsigned kib = 0;
        const bool read = std::fscanf(file, "%uK", &kib) == 1;
        std::fclose(file);
        if (read && kib > 0) return std::size_t{kib} * 1024;
    }
    return std::size_t{512} * 1024;
}

// The passes of a transform over memory beyond a cache of `cache` bytes:
// each split whose blocks are larger than the cache, one for all the work on
// the blocks below them, each of which is read once and then stays in the
// cache, and the last pass, which moves every value across the whole array.
unsigned passes_over_memory(const Schedule& schedule, std::size_t cache) {
    auto bytes = [](unsigned log2) { return (std::size_t{1} << log2) * sizeof(Complex); };
    if (bytes(schedule.log2_size) <= cache) return 0;
    unsigned passes = 0;
    while (passes < schedule.split_count && bytes(schedule.splits[passes].group_log2) > cache) ++passes;
    return passes + 2;
}

bool profile(const transform_kernels::Kernel& kernel, unsigned log2_size, double ghz) {
    const std::size_t n = std::size_t{1} << log2_size;
    const std::unique_ptr<transform_plan::Plan<double>, void (*)(transform_plan::Plan<double>*)> plan(
        transform_plan::create<double>(kernel, n), transform_plan::destroy<double>);
    if (plan == nullptr) {
        std::fprintf(stderr, "pass_cycles: no memory for the plan of 2^%u points\n", log2_size);
        return false;
    }
    std::vector<Complex> input(n);
    std::mt19937_64 random(log2_size);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (Complex& c : input) c = {value(random), value(random)};
    // Aligned to a cache line, as an FFT library's own allocator would.
    std::unique_ptr<Complex, decltype(&std::free)> aligned(
        static_cast<Complex*>(std::aligned_alloc(64, n * sizeof(Complex))), &std::free);
    Complex* const data = aligned.get();

    const Schedule& schedule = plan->schedule;
    const std::size_t cache = level2_bytes();
    std::printf("N = %zu: %u passes over memory beyond the level-2 cache of %zu KiB\n", n,
                passes_over_memory(schedule, cache), cache / 1024);
    std::fflush(stdout);
    const std::vector<PassKind> kinds = kinds_of(schedule);
    const double butterflies = static_cast<double>(n) / 2;
    const std::vector<double> seconds = seconds_per_transform(data, input, *plan, kinds);
    const double whole = seconds[0];
    std::printf("N = %zu: %.0f ns a transform, %.2f cycles per butterfly\n", n, whole * 1e9,
                whole * ghz * 1e9 / (butterflies * log2_size));
    double parts = 0;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const double cost = seconds[k + 1] - whole;
        parts += cost;
        std::printf("  %-58s %7.0f ns, %.2f cycles per butterfly\n", describe(kinds[k], schedule).c_str(),
                    cost * 1e9, cost * ghz * 1e9 / (butterflies * stages_of(kinds[k], schedule)));
    }
    // A pass run twice meets its data in the cache state that it left itself,
    // so the parts need not add up to the whole.
    std::printf("  %-58s %7.0f ns\n", "the passes, added up", parts * 1e9);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: pass_cycles [LOG2_SIZE ...]   (%u to %u, sizes that every kernel runs in passes; "
                    "default 10 15)\nTimes the passes of the kernel that the library chooses; "
                    "FFTDEMO_KERNEL=NAME times another.\n", MIN_LOG2, MAX_LOG2);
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
    if (sizes.empty()) sizes = {10, 15};
    const transform_kernels::Kernel& kernel = transform_kernels::chosen_kernel();
    const double ghz = core_clock_ghz();
    std::printf("%s, core clock %.2f GHz, the %s kernel\n", processor_description().c_str(), ghz, kernel.name);
    for (unsigned log2_size : sizes) {
        if (!profile(kernel, log2_size, ghz)) return 1;
    }
    return 0;
}
