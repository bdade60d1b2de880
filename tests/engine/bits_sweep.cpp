// SPDX-License-Identifier: MIT
// The engine's bits, as one line a case, for comparing two platforms: the
// complex transform forward and inverse at every size from 2^0 to 2^LARGEST,
// on 1 and 4 threads, alone and in a batch of three, and the real transform
// forward and inverse, on random values and on special ones (signed zeros,
// subnormals, infinities), complex and real grids of 2 and 3 axes, and the
// complex transform of every length from 3 to 300 and of a table of larger
// ones of each kind (mixed radix, Rader's, the chirp); and the same of
// single precision, lines that start "single". Each line ends in a 64-bit
// FNV-1a digest of the result's bytes, little-endian, every NaN counted as
// one NaN (its sign and payload are the processor's). Two platforms keep the promise where their
// outputs are the same text: .ci/emulated-check compares two platforms, and
// .ci/build-flags-check two builds, on every kernel (FFTDEMO_KERNEL; --kernels
// lists this build's).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "fftdemo.h"

namespace {

// The digest of doubles, or of floats, each of its bytes in turn from the
// lowest, every NaN as the quiet NaN of its width.
template <class R>
std::uint64_t digest(const R* values, std::size_t count) {
    using Bits = std::conditional_t<sizeof(R) == sizeof(std::uint64_t), std::uint64_t, std::uint32_t>;
    const Bits quiet_nan = sizeof(R) == sizeof(std::uint64_t) ? Bits(0x7ff8000000000000u) : Bits(0x7fc00000u);
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::size_t k = 0; k < count; ++k) {
        Bits bits = quiet_nan;
        if (!std::isnan(values[k])) std::memcpy(&bits, &values[k], sizeof bits);
        for (unsigned b = 0; b < sizeof bits; ++b) {
            hash ^= (bits >> (8 * b)) & 0xffu;
            hash *= 0x100000001b3u;
        }
    }
    return hash;
}

// Random values from -1 to 1, or the special ones in turn.
std::vector<double> input(std::size_t count, bool special, unsigned seed) {
    std::vector<double> values(count);
    std::mt19937_64 random(seed);
    const double specials[] = {0.0, -0.0, 4.9e-324, -2.2e-310, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), 1.0, -3.5};
    for (std::size_t k = 0; k < count; ++k) {
        // Uniform from the raw bits, the same on every platform.
        values[k] = special ? specials[random() % 8] : static_cast<double>(random() >> 11) * 0x1p-52 - 1.0;
    }
    return values;
}

// A real plan's forward and inverse of `count` arrays of `points` reals and
// `bins` complex values, on `threads`, and the line of their digests after
// `what`.
void print_real(fftdemo_plan* real, const std::string& what, std::size_t points, std::size_t bins, bool special,
                unsigned seed, std::size_t count, unsigned threads) {
    const std::vector<double> x = input(points * count, special, seed);
    std::vector<double> spectrum(2 * bins * count), back(points * count);
    fftdemo_real_forward_many(real, x.data(), points, reinterpret_cast<fftdemo_complex*>(spectrum.data()), bins, count,
                              threads);
    fftdemo_real_inverse_many(real, reinterpret_cast<const fftdemo_complex*>(spectrum.data()), bins, back.data(), points,
                              count, threads);
    std::printf("%s threads %u count %zu %016llx %016llx\n", what.c_str(), threads, count,
                static_cast<unsigned long long>(digest(spectrum.data(), spectrum.size())),
                static_cast<unsigned long long>(digest(back.data(), back.size())));
}

// A grid's points, the values of its real plan's complex side, and its
// name, "8x64".
struct Shape {
    std::size_t points = 1, bins = 0;
    std::string name;
};

Shape shape_of(const std::vector<std::size_t>& dims) {
    Shape shape;
    for (std::size_t dim : dims) {
        shape.points *= dim;
        if (!shape.name.empty()) shape.name += 'x';
        shape.name += std::to_string(dim);
    }
    shape.bins = shape.points / dims.back() * (dims.back() / 2 + 1);
    return shape;
}

// The grids, complex and real, forward and back, on 1 and 4 threads, alone
// and in a batch of two: shapes with short and long axes, and an axis of 1.
int grids() {
    const std::vector<std::vector<std::size_t>> shapes = {{2, 2},    {1, 16},    {8, 64},  {256, 128}, {2, 4, 8},
                                                          {16, 1, 32}, {32, 32, 32}, {3, 5}, {12, 10}, {6, 101},
                                                          {45, 9},   {7, 11, 13}};
    for (const std::vector<std::size_t>& dims : shapes) {
        const Shape shape = shape_of(dims);
        const std::size_t points = shape.points, bins = shape.bins;
        const std::string& name = shape.name;
        fftdemo_plan *complex = nullptr, *real = nullptr;
        if (fftdemo_plan_create_nd(&complex, dims.size(), dims.data()) != FFTDEMO_OK ||
            fftdemo_plan_create_nd_real(&real, dims.size(), dims.data()) != FFTDEMO_OK) {
            std::fprintf(stderr, "bits_sweep: no plan of the grid %s\n", name.c_str());
            return 1;
        }
        for (unsigned threads : {1u, 4u}) {
            for (std::size_t count : {std::size_t{1}, std::size_t{2}}) {
                for (int direction : {FFTDEMO_FORWARD, FFTDEMO_INVERSE}) {
                    std::vector<double> data = input(2 * points * count, false, static_cast<unsigned>(points));
                    fftdemo_transform_many(complex, reinterpret_cast<fftdemo_complex*>(data.data()), count, points,
                                           direction, threads);
                    std::printf("complex grid %s %s threads %u count %zu %016llx\n", name.c_str(),
                                direction == FFTDEMO_FORWARD ? "forward" : "inverse", threads, count,
                                static_cast<unsigned long long>(digest(data.data(), data.size())));
                }
                print_real(real, "real grid " + name, points, bins, false, static_cast<unsigned>(points) + 1, count,
                           threads);
            }
        }
        fftdemo_plan_destroy(complex);
        fftdemo_plan_destroy(real);
    }
    return 0;
}

// Single precision, up to `most` points: the powers of two, lengths of every
// kind and grids, complex forward and inverse and real, on random values
// (as floats) and special ones (float subnormals among them), on 1 and 4
// threads, alone and in a batch of three.
int singles(std::size_t most) {
    std::vector<std::vector<std::size_t>> shapes;
    for (std::size_t n = 1; n <= most; n *= 2) shapes.push_back({n});
    for (std::size_t n : {3, 5, 12, 17, 60, 97, 100, 360, 1000, 1009, 1920, 10007, 44100, 65537}) {
        if (n <= most) shapes.push_back({n});
    }
    for (const std::vector<std::size_t>& dims : {std::vector<std::size_t>{8, 64}, {45, 9}, {7, 11, 13}}) shapes.push_back(dims);
    const float specials[] = {0.0f, -0.0f, 1.4e-45f, -2.2e-40f, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 1.0f, -3.5f};
    for (const std::vector<std::size_t>& dims : shapes) {
        const Shape shape = shape_of(dims);
        const std::size_t points = shape.points, bins = shape.bins;
        const std::string& name = shape.name;
        fftdemo_plan *complex = nullptr, *real = nullptr;
        if (fftdemo_plan_create_nd_f32(&complex, dims.size(), dims.data()) != FFTDEMO_OK ||
            fftdemo_plan_create_nd_real_f32(&real, dims.size(), dims.data()) != FFTDEMO_OK) {
            std::fprintf(stderr, "bits_sweep: no single plan of %s\n", name.c_str());
            return 1;
        }
        for (bool special : {false, true}) {
            for (unsigned threads : {1u, 4u}) {
                for (std::size_t count : {std::size_t{1}, std::size_t{3}}) {
                    const std::vector<double> wide = input(2 * points * count, false, static_cast<unsigned>(points));
                    std::vector<float> values(wide.size());
                    std::mt19937_64 random(points);
                    for (std::size_t k = 0; k < values.size(); ++k) {
                        values[k] = special ? specials[random() % 8] : static_cast<float>(wide[k]);
                    }
                    const char* kind = special ? "special" : "random";
                    for (int direction : {FFTDEMO_FORWARD, FFTDEMO_INVERSE}) {
                        std::vector<float> data = values;
                        fftdemo_transform_many_f32(complex, reinterpret_cast<fftdemo_complex_f32*>(data.data()), count,
                                                   points, direction, threads);
                        std::printf("single complex %s %s %s threads %u count %zu %016llx\n", name.c_str(), kind,
                                    direction == FFTDEMO_FORWARD ? "forward" : "inverse", threads, count,
                                    static_cast<unsigned long long>(digest(data.data(), data.size())));
                    }
                    std::vector<float> spectrum(2 * bins * count), back(points * count);
                    fftdemo_real_forward_many_f32(real, values.data(), points,
                                                  reinterpret_cast<fftdemo_complex_f32*>(spectrum.data()), bins, count,
                                                  threads);
                    fftdemo_real_inverse_many_f32(real, reinterpret_cast<const fftdemo_complex_f32*>(spectrum.data()),
                                                  bins, back.data(), points, count, threads);
                    std::printf("single real %s %s threads %u count %zu %016llx %016llx\n", name.c_str(), kind, threads,
                                count, static_cast<unsigned long long>(digest(spectrum.data(), spectrum.size())),
                                static_cast<unsigned long long>(digest(back.data(), back.size())));
                }
            }
        }
        fftdemo_plan_destroy(complex);
        fftdemo_plan_destroy(real);
    }
    return 0;
}

}  // namespace

// The lengths that are not powers of two, up to `most` points: every one
// from 3 to 300 forward and inverse, complex and real, alone and in a batch
// of three; and a table of larger ones, on random and special values, on 1
// and 4 threads.
int lengths(std::size_t most) {
    std::vector<std::size_t> sizes;
    for (std::size_t n = 3; n <= 300; ++n) {
        if ((n & (n - 1)) != 0) sizes.push_back(n);
    }
    const std::size_t table[] = {360, 1000, 1009, 1920, 2003, 2018, 3000, 10007, 44100, 65537, 100000, 1000003};
    const std::size_t plain = sizes.size();
    sizes.insert(sizes.end(), std::begin(table), std::end(table));
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::size_t n = sizes[i];
        if (n > most) continue;
        fftdemo_plan *plan = nullptr, *real = nullptr;
        if (fftdemo_plan_create(&plan, n) != FFTDEMO_OK || fftdemo_plan_create_real(&real, n) != FFTDEMO_OK) {
            std::fprintf(stderr, "bits_sweep: no plan of %zu points\n", n);
            return 1;
        }
        const std::size_t bins = n / 2 + 1;
        for (bool special : {false, true}) {
            if (special && i < plain) continue;
            for (unsigned threads : {1u, 4u}) {
                if (threads == 4 && i < plain) continue;
                for (std::size_t count : {std::size_t{1}, std::size_t{3}}) {
                    for (int direction : {FFTDEMO_FORWARD, FFTDEMO_INVERSE}) {
                        std::vector<double> data = input(2 * n * count, special, static_cast<unsigned>(n));
                        fftdemo_transform_many(plan, reinterpret_cast<fftdemo_complex*>(data.data()), count, n,
                                               direction, threads);
                        std::printf("complex %zu %s %s threads %u count %zu %016llx\n", n, special ? "special" : "random",
                                    direction == FFTDEMO_FORWARD ? "forward" : "inverse", threads, count,
                                    static_cast<unsigned long long>(digest(data.data(), data.size())));
                    }
                    print_real(real, "real " + std::to_string(n) + (special ? " special" : " random"), n, bins, special,
                               static_cast<unsigned>(n) + 1, count, threads);
                }
            }
        }
        fftdemo_plan_destroy(plan);
        fftdemo_plan_destroy(real);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--kernels") == 0) {
        std::printf("%s\n", fftdemo_kernels());
        return 0;
    }
    if (argc != 2 || std::atoi(argv[1]) < 0 || std::atoi(argv[1]) > 24) {
        std::printf("usage: bits_sweep LARGEST   (log2 of the largest size, 0 to 24)\n"
                    "       bits_sweep --kernels (the kernels that FFTDEMO_KERNEL may name here)\n"
                    "Prints a digest of the engine's result for each case, for comparing platforms.\n");
        return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) ? 0 : 2;
    }
    const unsigned largest = static_cast<unsigned>(std::atoi(argv[1]));
    for (unsigned log2 = 0; log2 <= largest; ++log2) {
        const std::size_t n = std::size_t{1} << log2;
        fftdemo_plan *complex = nullptr, *real = nullptr;
        if (fftdemo_plan_create(&complex, n) != FFTDEMO_OK || fftdemo_plan_create_real(&real, n) != FFTDEMO_OK) {
            std::fprintf(stderr, "bits_sweep: no plan of 2^%u points\n", log2);
            return 1;
        }
        for (bool special : {false, true}) {
            if (special && log2 > 16) continue;
            const char* kind = special ? "special" : "random";
            for (unsigned threads : {1u, 4u}) {
                for (std::size_t count : {std::size_t{1}, std::size_t{3}}) {
                    for (int direction : {FFTDEMO_FORWARD, FFTDEMO_INVERSE}) {
                        std::vector<double> data = input(2 * n * count, special, log2);
                        fftdemo_transform_many(complex, reinterpret_cast<fftdemo_complex*>(data.data()), count, n,
                                               direction, threads);
                        std::printf("complex 2^%u %s %s threads %u count %zu %016llx\n", log2, kind,
                                    direction == FFTDEMO_FORWARD ? "forward" : "inverse", threads, count,
                                    static_cast<unsigned long long>(digest(data.data(), data.size())));
                    }
                    const std::size_t bins = n / 2 + 1;
                    const std::vector<double> x = input(n * count, special, log2 + 100);
                    std::vector<double> spectrum(2 * bins * count), back(n * count);
                    fftdemo_real_forward_many(real, x.data(), n, reinterpret_cast<fftdemo_complex*>(spectrum.data()),
                                              bins, count, threads);
                    fftdemo_real_inverse_many(real, reinterpret_cast<const fftdemo_complex*>(spectrum.data()), bins,
                                              back.data(), n, count, threads);
                    std::printf("real 2^%u %s threads %u count %zu %016llx %016llx\n", log2, kind, threads, count,
                                static_cast<unsigned long long>(digest(spectrum.data(), spectrum.size())),
                                static_cast<unsigned long long>(digest(back.data(), back.size())));
                }
            }
        }
        fftdemo_plan_destroy(complex);
        fftdemo_plan_destroy(real);
    }
    int status = grids();
    if (status == 0) status = lengths(std::size_t{1} << largest);
    return status != 0 ? status : singles(std::size_t{1} << largest);
}
