// SPDX-License-Identifier: MIT
// The C++ interface, fftdemo.hpp: the C interface's bits through spans and
// std::complex, plans that free themselves once, and an exception with the
// status for every failure, the buffers untouched.
#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cpp17_use.h"
#include "fftdemo.hpp"

namespace {

using Values = std::vector<std::complex<double>>;

// The generator is seeded on each call, so the same n and seed give the same values and a failure
// can be repeated. The braces fix the order of the two draws: real part first, then imaginary.
Values random_values(std::size_t n, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    Values values(n);
    for (auto& v : values) v = {value(random), value(random)};
    return values;
}

// Each real comes from a generator of its own, seeded with seed + k, so sequences with
// neighbouring seeds overlap: seed 8 gives the values of seed 7 moved by one place.
std::vector<double> random_reals(std::size_t n, unsigned seed) {
    std::vector<double> reals(n);
    for (std::size_t k = 0; k < n; ++k) reals[k] = random_values(1, seed + static_cast<unsigned>(k))[0].real();
    return reals;
}

// Compares bits, not numbers: 0.0 and -0.0 count as different, and NaNs of equal bits as the same.
// The sizes are compared first, so memcmp never reads past the shorter vector.
template <class T>
bool same_bytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// std::complex<double> is laid out as two doubles, real part first, which is what this cast rests
// on. The pointer refers to the vector's own memory and lasts only until that is reallocated.
fftdemo_complex* as_c(Values& values) { return reinterpret_cast<fftdemo_complex*>(values.data()); }

// The C interface's plan, for the expected bits.
struct CPlan {
    // A failed ASSERT returns from the test at once, and the destructor then still releases the
    // handle. Keep these as locals and do not copy them: two copies would destroy one handle
    // twice.
    fftdemo_plan* handle = nullptr;
    ~CPlan() { fftdemo_plan_destroy(handle); }
};

// An exception of another type is not caught here and reaches googletest, which fails the test.
// ADD_FAILURE is reached only when the call returns normally.
template <class F>
void expect_error(int status, F call) {
    try {
        call();
        ADD_FAILURE() << "no fftdemo::error thrown";
    } catch (const fftdemo::error& e) {
        EXPECT_EQ(e.status(), status) << e.what();
        EXPECT_NE(std::string(e.what()), "");
    }
}

TEST(CppInterface, ComplexTransformsHaveTheBitsOfTheCInterface) {
    // Powers of two, and lengths of the mixed-radix, Rader and chirp loops.
    for (std::size_t n : {1u, 2u, 64u, 4096u, 1000u, 1009u, 10007u}) {
        const auto plan = fftdemo::plan::complex(n);
        EXPECT_EQ(plan.size(), n);
        CPlan c;
        ASSERT_EQ(fftdemo_plan_create(&c.handle, n), FFTDEMO_OK);
        for (auto d : {fftdemo::direction::forward, fftdemo::direction::inverse}) {
            // Three arrays n + 2 apart end at 2(n + 2) + n = 3n + 4 values, so one value is left
            // over: for n = 64, 196 of 197. The gaps and that last value are compared too, so a
            // write outside the arrays shows.
            const Values input = random_values(3 * n + 5, static_cast<unsigned>(n));
            Values one = input, expected = input;
            plan.transform(std::span(one).first(n), d);
            ASSERT_EQ(fftdemo_transform(c.handle, as_c(expected), static_cast<int>(d)), FFTDEMO_OK);
            EXPECT_TRUE(same_bytes(one, expected)) << "one array of " << n;

            // Three arrays n + 2 apart, on three threads, each with its bits alone.
            Values many = input;
            plan.transform_many(many, 3, n + 2, d, 3);
            // The single transform above overwrote the first n values in place, so the expected
            // batch starts again from the input.
            expected = input;
            for (std::size_t k = 0; k < 3; ++k) {
                // The arrays start at 0, n + 2 and 2n + 4, the places transform_many gives them.
                ASSERT_EQ(fftdemo_transform(c.handle, as_c(expected) + k * (n + 2), static_cast<int>(d)), FFTDEMO_OK);
            }
            EXPECT_TRUE(same_bytes(many, expected)) << "a batch of " << n;
        }
    }
}

TEST(CppInterface, RealAndGridTransformsHaveTheBitsOfTheCInterface) {
    // A power of two, an even length and an odd one of the other loops.
    for (std::size_t n : {256u, 1000u, 1001u}) {
        const auto plan = fftdemo::plan::real(n);
        // The division drops the remainder, so 1000 and 1001 reals both have 501 bins.
        EXPECT_EQ(plan.complex_size(), n / 2 + 1);
        CPlan c;
        ASSERT_EQ(fftdemo_plan_create_real(&c.handle, n), FFTDEMO_OK);
        const std::vector<double> reals = random_reals(n, 7);
        Values spectrum(n / 2 + 1), expected(n / 2 + 1);
        plan.real_forward(reals, spectrum);
        ASSERT_EQ(fftdemo_real_forward(c.handle, reals.data(), as_c(expected)), FFTDEMO_OK);
        EXPECT_TRUE(same_bytes(spectrum, expected));
        std::vector<double> back(n), expected_back(n);
        // The spectrum is compared again after the in-place transform below, so that check also
        // relies on the inverse leaving its input as it was.
        plan.real_inverse(spectrum, back);
        ASSERT_EQ(fftdemo_real_inverse(c.handle, as_c(expected), expected_back.data()), FFTDEMO_OK);
        EXPECT_TRUE(same_bytes(back, expected_back));

        // In place, the reals in the spectrum's memory, as FFTW pads them.
        Values in_place(n / 2 + 1);
        // The n / 2 + 1 bins have room for all the reals: 1002 doubles for n = 1000 and for n =
        // 1001. The reals lie packed at the front.
        std::memcpy(static_cast<void*>(in_place.data()), reals.data(), n * sizeof(double));
        const auto* as_reals = reinterpret_cast<const double*>(in_place.data());
        plan.real_forward(as_reals, n, in_place.data(), in_place.size());
        EXPECT_TRUE(same_bytes(in_place, spectrum)) << n;
    }

    // The last axis is the one halved: 16 reals become 16 / 2 + 1 = 9 bins, so 128 reals give 8 *
    // 9 = 72 complex values.
    const std::size_t dims[] = {8, 16};
    const auto grid = fftdemo::plan::real_grid(dims, 2);
    const auto complex_grid = fftdemo::plan::complex_grid({8, 16});
    EXPECT_EQ(grid.size(), 128u);
    EXPECT_EQ(grid.complex_size(), 8u * 9u);
    CPlan c_grid, c_complex_grid;
    ASSERT_EQ(fftdemo_plan_create_nd_real(&c_grid.handle, 2, dims), FFTDEMO_OK);
    ASSERT_EQ(fftdemo_plan_create_nd(&c_complex_grid.handle, 2, dims), FFTDEMO_OK);
    const std::vector<double> image = random_reals(2 * 128, 9);
    Values image_spectrum(2 * 72), expected_image(2 * 72);
    // Two images lie 128 reals apart and their spectra 72 values apart, with no gap. The last
    // argument is 2 here and 1 in the C call, and the bits must agree all the same.
    grid.real_forward_many(image, 128, image_spectrum, 72, 2, 2);
    ASSERT_EQ(fftdemo_real_forward_many(c_grid.handle, image.data(), 128, as_c(expected_image), 72, 2, 1), FFTDEMO_OK);
    EXPECT_TRUE(same_bytes(image_spectrum, expected_image));

    Values values = random_values(128, 3), expected_values = values;
    complex_grid.transform(values, fftdemo::direction::inverse);
    ASSERT_EQ(fftdemo_transform(c_complex_grid.handle, as_c(expected_values), FFTDEMO_INVERSE), FFTDEMO_OK);
    EXPECT_TRUE(same_bytes(values, expected_values));
}

// Single precision: std::complex<float> and float spans, the bits of the
// C interface's _f32 calls; a plan of one precision to the other's calls is
// refused.
TEST(CppInterface, SinglePlansHaveTheBitsOfTheCInterface) {
    using Floats = std::vector<std::complex<float>>;
    for (std::size_t n : {64u, 1000u, 1009u}) {
        const Values wide = random_values(2 * n, static_cast<unsigned>(n));
        Floats input(2 * n);
        for (std::size_t k = 0; k < input.size(); ++k) {
            // The casts are needed: braces do not allow a double to narrow to float implicitly.
            input[k] = {static_cast<float>(wide[k].real()), static_cast<float>(wide[k].imag())};
        }
        const auto plan = fftdemo::plan_f32::complex(n);
        CPlan c;
        ASSERT_EQ(fftdemo_plan_create_f32(&c.handle, n), FFTDEMO_OK);
        Floats many = input, expected = input;
        // The two arrays lie n apart, back to back, so unlike the double-precision batch this one
        // has no gaps.
        plan.transform_many(many, 2, n, fftdemo::direction::forward, 2);
        for (std::size_t k = 0; k < 2; ++k) {
            ASSERT_EQ(fftdemo_transform_f32(c.handle, reinterpret_cast<fftdemo_complex_f32*>(expected.data() + k * n),
                                            FFTDEMO_FORWARD),
                      FFTDEMO_OK);
        }
        EXPECT_TRUE(same_bytes(many, expected)) << n;

        const auto real = fftdemo::plan_f32::real(n);
        EXPECT_EQ(real.complex_size(), n / 2 + 1);
        CPlan c_real;
        ASSERT_EQ(fftdemo_plan_create_real_f32(&c_real.handle, n), FFTDEMO_OK);
        std::vector<float> reals(n);
        for (std::size_t k = 0; k < n; ++k) reals[k] = input[k].real();
        Floats spectrum(n / 2 + 1), expected_spectrum(n / 2 + 1);
        real.real_forward(reals, spectrum);
        ASSERT_EQ(fftdemo_real_forward_f32(c_real.handle, reals.data(),
                                           reinterpret_cast<fftdemo_complex_f32*>(expected_spectrum.data())),
                  FFTDEMO_OK);
        EXPECT_TRUE(same_bytes(spectrum, expected_spectrum)) << n;
        std::vector<float> back(n), expected_back(n);
        real.real_inverse(spectrum, back);
        ASSERT_EQ(fftdemo_real_inverse_f32(c_real.handle,
                                           reinterpret_cast<const fftdemo_complex_f32*>(expected_spectrum.data()),
                                           expected_back.data()),
                  FFTDEMO_OK);
        EXPECT_TRUE(same_bytes(back, expected_back)) << n;
    }
    const auto grid = fftdemo::plan_f32::real_grid({8, 6});
    // The last axis of 6 gives 6 / 2 + 1 = 4 bins, hence 32 values for the 48 reals.
    EXPECT_EQ(grid.complex_size(), 8u * 4u);
    std::vector<float> image(48, 0.5f);
    Floats image_spectrum(32);
    grid.real_forward(image, image_spectrum);
    // The first bin is the sum of the input, 48 * 0.5 = 24, with no imaginary part.
    EXPECT_EQ(image_spectrum[0], std::complex<float>(24.0f, 0.0f));
    // The handle of the other precision is the C interface's to refuse.
    const auto wide_plan = fftdemo::plan::complex(8);
    Floats eight(8);
    // The buffer holds the full 8 values, so the plan's precision is the only thing to refuse. The
    // C call reports this by its status and does not throw.
    EXPECT_EQ(fftdemo_transform_f32(wide_plan.get(), reinterpret_cast<fftdemo_complex_f32*>(eight.data()), 1),
              FFTDEMO_ERROR_ARGUMENT);
    expect_error(FFTDEMO_ERROR_ARGUMENT, [&] { fftdemo::plan_f32::complex(8).transform(eight.data(), 7, fftdemo::direction::forward); });
    expect_error(FFTDEMO_ERROR_SIZE, [] { fftdemo::plan_f32::real(0); });
}

TEST(CppInterface, FailuresThrowTheStatusAndTouchNothing) {
    expect_error(FFTDEMO_ERROR_SIZE, [] { fftdemo::plan::complex(0); });
    expect_error(FFTDEMO_ERROR_SIZE, [] { fftdemo::plan::real(0); });
    // One more than 2^30. The shift is done in std::size_t, not int.
    expect_error(FFTDEMO_ERROR_SIZE, [] { fftdemo::plan::real((std::size_t{1} << 30) + 1); });
    expect_error(FFTDEMO_ERROR_SIZE, [] { fftdemo::plan::complex_grid({8, 0}); });
    // Every extent here is valid. It is the number of axes, four, that is refused, so the status
    // is the argument one and not the size one.
    expect_error(FFTDEMO_ERROR_ARGUMENT, [] { fftdemo::plan::real_grid({2, 2, 2, 2}); });
    try {
        fftdemo::plan::real(0);
        ADD_FAILURE() << "no fftdemo::error thrown";
    } catch (const fftdemo::error& e) {
        EXPECT_STREQ(e.what(), fftdemo_status_text(FFTDEMO_ERROR_SIZE));
    }

    const auto plan = fftdemo::plan::complex(8);
    const auto real = fftdemo::plan::real(8);
    const Values input = random_values(16, 5);
    Values data = input;
    // Too short a buffer, for one array and for a batch; a real call on a
    // complex plan; an overlap.
    expect_error(FFTDEMO_ERROR_ARGUMENT, [&] { plan.transform(std::span(data).first(7), fftdemo::direction::forward); });
    // Two arrays of 8 values, 9 apart, need 9 + 8 = 17 values, and data has 16.
    expect_error(FFTDEMO_ERROR_ARGUMENT, [&] { plan.transform_many(data, 2, 9, fftdemo::direction::forward); });
    // Here 4 + 8 = 12 values would fit in the 16, but a distance of 4 makes the arrays of 8
    // overlap.
    expect_error(FFTDEMO_ERROR_ARGUMENT, [&] { plan.transform_many(data, 2, 4, fftdemo::direction::forward); });
    std::vector<double> reals(8);
    // Both buffers are long enough, so only the kind of plan is wrong.
    expect_error(FFTDEMO_ERROR_ARGUMENT, [&] { plan.real_forward(reals, data); });
    expect_error(FFTDEMO_ERROR_ARGUMENT, [&] { real.real_forward(std::span(reals).first(7), data); });
    // A real plan of 8 writes 8 / 2 + 1 = 5 bins, one more than this span holds.
    expect_error(FFTDEMO_ERROR_ARGUMENT, [&] { real.real_forward(reals, std::span(data).first(4)); });
    // The 5 bins are enough for the input; the output of 4 reals is what falls short of 8.
    expect_error(FFTDEMO_ERROR_ARGUMENT, [&] { real.real_inverse(std::span(data).first(5), std::span(reals).first(4)); });
    expect_error(FFTDEMO_ERROR_ARGUMENT, [&] { real.transform(data, fftdemo::direction::forward); });
    // The input starts one double into the output: it covers doubles 1 to 8, and the 5 bins cover
    // 0 to 9. This partial overlap is refused, while input and output at the same address are
    // accepted, as the in-place transform above shows.
    const auto* overlapping = reinterpret_cast<const double*>(data.data()) + 1;
    expect_error(FFTDEMO_ERROR_ARGUMENT, [&] { real.real_forward(overlapping, 8, data.data(), data.size()); });
    EXPECT_TRUE(same_bytes(data, input));
}

// A too short buffer's message says what the call needed, in plain words:
// it once said "for 1 arrays of 8 values, 8 apart".
TEST(CppInterface, ATooShortBufferSaysWhatTheCallNeeded) {
    const auto plan = fftdemo::plan::complex(8);
    Values data = random_values(16, 6);
    // The declared return type matters: it copies the text into a string before the exception,
    // which owns it, is gone. With no exception the result is empty and fails the comparison with
    // the expected message.
    const auto message = [&](auto call) -> std::string {
        try {
            call();
        } catch (const fftdemo::error& e) {
            return e.what();
        }
        return "";
    };
    // A single array is named in the singular and without a distance.
    EXPECT_EQ(message([&] { plan.transform(std::span(data).first(7), fftdemo::direction::forward); }),
              "fftdemo: the complex buffer of 7 values is too short for 1 array of 8 values");
    EXPECT_EQ(message([&] { plan.transform_many(data, 2, 9, fftdemo::direction::forward); }),
              "fftdemo: the complex buffer of 16 values is too short for 2 arrays of 8 values, 9 apart");
}

TEST(CppInterface, APlanMovesAndFreesItselfOnce) {
    auto first = fftdemo::plan::complex(16);
    const fftdemo_plan* handle = first.get();
    fftdemo::plan second = std::move(first);
    EXPECT_EQ(second.get(), handle);
    // The moved-from plan stays usable as an object: its size is 0, a transform throws the
    // argument error, and it can be assigned to again, as the end of this test does.
    EXPECT_EQ(first.size(), 0u);  // NOLINT(bugprone-use-after-move): what a moved-from plan is
    Values data = random_values(16, 1);
    expect_error(FFTDEMO_ERROR_ARGUMENT, [&] { first.transform(data, fftdemo::direction::forward); });

    // Assigning over a plan releases the one it held (the sanitizers' leak
    // check would see it kept); assigning a plan to itself keeps it.
    second = fftdemo::plan::complex(32);
    EXPECT_EQ(second.size(), 32u);
    // The self-move goes through a reference because compilers may warn about one written
    // directly.
    fftdemo::plan& same = second;
    second = std::move(same);
    EXPECT_EQ(second.size(), 32u);
    first = std::move(second);
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(second.get(), nullptr);
}

TEST(CppInterface, ThePointerFormOfCpp17GivesTheSameBits) {
    std::vector<double> reals = random_reals(64, 11);
    Values through_17(33);
    ASSERT_TRUE(cpp17_real_forward(reals.data(), reals.size(), through_17.data(), through_17.size()));
    Values through_20(33);
    // The temporary plan lives until the end of this statement, so it outlasts the transform and
    // is then released.
    fftdemo::plan::real(64).real_forward(reals, through_20);
    EXPECT_TRUE(same_bytes(through_17, through_20));
    EXPECT_FALSE(cpp17_real_forward(reals.data(), 63, through_17.data(), through_17.size()));
}

}  // namespace
