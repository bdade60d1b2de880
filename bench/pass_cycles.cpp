// Cycles per butterfly of each pass of the AVX kernel, for the sizes given
// on the command line (log2 sizes; 10 and 15 by default).
//
// A pass is timed by difference: the whole transform with every pass of one
// kind run twice, against the transform with every pass run once, each the
// fastest of many batches. The difference is that kind's cost in the cache
// state of a real transform; per butterfly it is that cost over N/2 times the
// stages the pass runs. The data are restored before every batch, so that
// they stay finite. Built for AVX, like the kernel it times.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "machine.h"
#include "transform/avx_lanes.h"
#include "transform/stages.h"

namespace {

using Clock = std::chrono::steady_clock;

bool same_kind(const PassKind& a, const PassKind& b) {
    return a.stages == b.stages && a.group_values == b.group_values && a.first == b.first &&
           a.last == b.last;
}

// Runs every pass once, and the passes of one kind, if any, twice; lists the
// kinds it meets.
struct Repeating {
    const PassKind* twice;
    std::vector<PassKind>* seen;

    template <class Pass>
    void operator()(const PassKind& kind, Pass&& pass) const {
        pass();
        if (twice != nullptr && same_kind(kind, *twice)) pass();
        if (seen != nullptr) {
            bool known = false;
            for (const PassKind& k : *seen) known = known || same_kind(k, kind);
            if (!known) seen->push_back(kind);
        }
    }
};

std::string describe(const PassKind& kind) {
    if (kind.last) return "last two stages and the reordering";
    std::string text = std::to_string(kind.stages) + " stages on groups of " +
                       std::to_string(kind.group_values);
    if (kind.first) text += ", the first pass";
    return text;
}

// Seconds of one transform for each variant: with no pass repeated, then
// with each kind in turn run twice. The variants take turns, batch by batch,
// each from the restored input, so that a slow spell of the machine falls on
// all of them; each figure is the fastest of its batches.
std::vector<double> seconds_per_transform(Complex* data, const std::vector<Complex>& input,
                                          unsigned log2_size, const Complex* twiddles,
                                          const std::vector<PassKind>& kinds) {
    std::vector<Stages<AvxLanes, Repeating>> variants;
    variants.emplace_back(twiddles, 1.0, Repeating{nullptr, nullptr});
    for (const PassKind& kind : kinds) variants.emplace_back(twiddles, 1.0, Repeating{&kind, nullptr});
    constexpr int BATCH = 8;
    std::vector<double> best(variants.size(), 1e30);
    for (int round = 0; round < 400; ++round) {
        for (std::size_t v = 0; v < variants.size(); ++v) {
            std::memcpy(data, input.data(), input.size() * sizeof(Complex));
            const auto start = Clock::now();
            for (int call = 0; call < BATCH; ++call) {
                variants[v].run(data, log2_size);
                __asm__ volatile("" ::: "memory");
            }
            const std::chrono::duration<double> elapsed = Clock::now() - start;
            best[v] = std::min(best[v], elapsed.count() / BATCH);
        }
    }
    return best;
}

void profile(unsigned log2_size, double ghz) {
    const std::size_t n = std::size_t{1} << log2_size;
    Complex* twiddles = fft_init(static_cast<std::uint16_t>(n), static_cast<std::int16_t>(log2_size));
    std::vector<Complex> input(n);
    std::mt19937_64 random(log2_size);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (Complex& c : input) c = {value(random), value(random)};
    // Aligned to a cache line, as an FFT library's own allocator would.
    std::unique_ptr<Complex, decltype(&std::free)> aligned(
        static_cast<Complex*>(std::aligned_alloc(64, n * sizeof(Complex))), &std::free);
    Complex* const data = aligned.get();

    std::vector<PassKind> kinds;
    std::memcpy(data, input.data(), n * sizeof(Complex));
    Stages<AvxLanes, Repeating>(twiddles, 1.0, Repeating{nullptr, &kinds}).run(data, log2_size);

    const double butterflies = static_cast<double>(n) / 2;
    const std::vector<double> seconds = seconds_per_transform(data, input, log2_size, twiddles, kinds);
    const double whole = seconds[0];
    std::printf("N = %zu: %.0f ns a transform, %.2f cycles per butterfly\n", n, whole * 1e9,
                whole * ghz * 1e9 / (butterflies * log2_size));
    double parts = 0;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const PassKind& kind = kinds[k];
        const double cost = seconds[k + 1] - whole;
        parts += cost;
        std::printf("  %-44s %7.0f ns, %.2f cycles per butterfly\n", describe(kind).c_str(),
                    cost * 1e9, cost * ghz * 1e9 / (butterflies * kind.stages));
    }
    std::printf("  %-44s %7.0f ns\n", "the rest: the call, the pass loops", (whole - parts) * 1e9);
    std::free(twiddles);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::puts("usage: pass_cycles [LOG2_SIZE ...]   (6 to 15; default 10 15)");
        return 0;
    }
    std::vector<unsigned> sizes;
    for (int i = 1; i < argc; ++i) {
        const int log2_size = std::atoi(argv[i]);
        if (log2_size < 6 || log2_size > 15) {
            std::fprintf(stderr, "pass_cycles: %s is not a log2 size from 6 to 15\n", argv[i]);
            return 2;
        }
        sizes.push_back(static_cast<unsigned>(log2_size));
    }
    if (sizes.empty()) sizes = {10, 15};
    const double ghz = core_clock_ghz();
    std::printf("%s, core clock %.2f GHz\n", processor_description().c_str(), ghz);
    for (unsigned log2_size : sizes) profile(log2_size, ghz);
    return 0;
}
