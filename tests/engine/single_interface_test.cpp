// SPDX-License-Identifier: MIT
// The C interface of single precision: its calls give the oracles' bits,
// and every bad argument, a plan of the other precision among them, is
// refused with the data untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fftdemo.h"
#include "grid_oracle.h"
#include "length_oracle.h"
#include "real_oracle.h"
#include "same_bits.h"
#include "test_inputs.h"

namespace {

using Single = ComplexOf<float>;

// Lets Owned free its plan through the C interface when it leaves scope, so a failed ASSERT, which
// returns early, leaks nothing. unique_ptr skips the deleter for a null pointer.
struct Destroy {
    void operator()(fftdemo_plan* plan) const { fftdemo_plan_destroy(plan); }
};
using Owned = std::unique_ptr<fftdemo_plan, Destroy>;

// Takes the creator as a function pointer, so the single and the double creators, complex or real,
// all fit. A failed create is only an EXPECT: the test goes on with whatever the creator left in
// plan, which starts out null.
Owned made(int (*create)(fftdemo_plan**, std::size_t), std::size_t size) {
    fftdemo_plan* plan = nullptr;
    EXPECT_EQ(create(&plan, size), FFTDEMO_OK) << size;
    return Owned(plan);
}

// The grid counterpart of made: the rank goes in as dims.size() and the extents as a bare pointer,
// which has to stay valid only for the call's duration as far as this helper's caller is
// concerned.
Owned made_nd(int (*create)(fftdemo_plan**, std::size_t, const std::size_t*), const Dims& dims) {
    fftdemo_plan* plan = nullptr;
    EXPECT_EQ(create(&plan, dims.size(), dims.data()), FFTDEMO_OK);
    return Owned(plan);
}

// Reinterprets without copying, so the C calls write straight into the vector. This needs both
// structs to have the same layout; the pointer goes stale if the vector reallocates.
fftdemo_complex_f32* as_c(Single* values) { return reinterpret_cast<fftdemo_complex_f32*>(values); }

// Draws doubles and rounds each part to float here, once, so the oracle and the plan start from
// identical float values.
std::vector<Single> floats_of(std::size_t n, unsigned seed) {
    const std::vector<Complex> values = make_input(Input::Random, n, seed);
    std::vector<Single> data(n);
    for (std::size_t k = 0; k < n; ++k) data[k] = {static_cast<float>(values[k].re), static_cast<float>(values[k].im)};
    return data;
}

std::vector<float> reals_of_floats(std::size_t n, unsigned seed) {
    const std::vector<double> x = reals_of(Input::Random, n, seed);
    return std::vector<float>(x.begin(), x.end());
}

TEST(SingleInterface, EveryCallGivesTheOraclesBits) {
    // Mixes the trivial length 1, powers of two, the composites 100 and 4097 = 17 * 241, and the
    // primes 3 and 1009.
    for (std::size_t n : {1, 2, 8, 1024, 3, 100, 1009, 4097}) {
        const std::string what = "N " + std::to_string(n);
        const Owned plan = made(fftdemo_plan_create_f32, n), real = made(fftdemo_plan_create_real_f32, n);
        EXPECT_EQ(fftdemo_plan_size(plan.get()), n);
        EXPECT_EQ(fftdemo_plan_size(real.get()), n);
        // Two arrays of n values back to back, the layout of a batch of 2 at distance n. For n = 3
        // the arrays are values 0 to 2 and 3 to 5.
        const std::vector<Single> x = floats_of(2 * n, static_cast<unsigned>(n));
        for (int direction : {FFTDEMO_FORWARD, FFTDEMO_INVERSE}) {
            // The copy of x only gives expected its size: both halves are overwritten below with
            // the oracle's transforms of first and second, which are made in place.
            std::vector<Single> expected = x, first(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n));
            std::vector<Single> second(x.begin() + static_cast<std::ptrdiff_t>(n), x.end());
            length_oracle::transform_any(first, direction);
            length_oracle::transform_any(second, direction);
            std::copy(first.begin(), first.end(), expected.begin());
            std::copy(second.begin(), second.end(), expected.begin() + static_cast<std::ptrdiff_t>(n));
            std::vector<Single> data = x;
            // The plan covers n points though data holds 2n, so only the first n values are
            // compared afterwards.
            ASSERT_EQ(fftdemo_transform_f32(plan.get(), as_c(data.data()), direction), FFTDEMO_OK);
            expect_same_bits(std::vector<Single>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n)), first,
                             "one, " + what);
            // The transform above worked in place, so the input has to be restored before the
            // batch call.
            data = x;
            ASSERT_EQ(fftdemo_transform_many_f32(plan.get(), as_c(data.data()), 2, n, direction, 2), FFTDEMO_OK);
            expect_same_bits(data, expected, "a batch, " + what);
        }
        const std::vector<float> reals = reals_of_floats(n, static_cast<unsigned>(n + 3));
        const std::vector<Single> spectrum = oracle_forward(reals);
        // A real transform of n values has n / 2 + 1 bins with integer division: 5 for n = 8, 2
        // for n = 3, 1 for n = 1.
        std::vector<Single> out(n / 2 + 1);
        ASSERT_EQ(fftdemo_real_forward_f32(real.get(), reals.data(), as_c(out.data())), FFTDEMO_OK);
        expect_same_bits(out, spectrum, "real, " + what);
        std::vector<float> back(n);
        ASSERT_EQ(fftdemo_real_inverse_f32(real.get(), as_c(out.data()), back.data()), FFTDEMO_OK);
        // The inverse is held against the oracle's inverse of the same spectrum, not against
        // reals, so the rounding of a round trip does not matter to the comparison.
        const std::vector<float> expected_back = oracle_inverse(spectrum, n);
        for (std::size_t k = 0; k < n; ++k) ASSERT_TRUE(same_bits(back[k], expected_back[k])) << what << ", " << k;
        // The batch form with a single array: each pointer is followed by its own distance, n
        // reals on one side and n / 2 + 1 bins on the other, and then the count, 1.
        ASSERT_EQ(fftdemo_real_forward_many_f32(real.get(), reals.data(), n, as_c(out.data()), n / 2 + 1, 1, 3),
                  FFTDEMO_OK);
        expect_same_bits(out, spectrum, "real batch, " + what);
        ASSERT_EQ(fftdemo_real_inverse_many_f32(real.get(), as_c(out.data()), n / 2 + 1, back.data(), n, 1, 3),
                  FFTDEMO_OK);
        for (std::size_t k = 0; k < n; ++k) ASSERT_TRUE(same_bits(back[k], expected_back[k])) << what << ", " << k;
    }
}

TEST(SingleInterface, GridsGiveTheOraclesBits) {
    // One, two and three dimensions, of 64, 96 and 105 points. The calls below are the same ones
    // that serve 1-D plans; the shape comes from the plan alone.
    for (const Dims& dims : {Dims{64}, Dims{8, 12}, Dims{3, 5, 7}}) {
        const std::size_t points = product(dims);
        const Owned grid = made_nd(fftdemo_plan_create_nd_f32, dims), real = made_nd(fftdemo_plan_create_nd_real_f32, dims);
        std::vector<Single> data = floats_of(points, 9);
        // Must be computed before the call below, which overwrites data with its result.
        const std::vector<Single> expected = oracle_grid(data, dims, FFT_FORWARD);
        ASSERT_EQ(fftdemo_transform_f32(grid.get(), as_c(data.data()), FFTDEMO_FORWARD), FFTDEMO_OK);
        expect_same_bits(data, expected, "complex grid");
        const std::vector<float> reals = reals_of_floats(points, 10);
        std::vector<Single> spectra(product(complex_dims(dims)));
        ASSERT_EQ(fftdemo_real_forward_f32(real.get(), reals.data(), as_c(spectra.data())), FFTDEMO_OK);
        // A grid of one dimension is checked against the plain 1-D real oracle, the others against
        // the grid oracle.
        const std::vector<Single> expected_spectra =
            dims.size() == 1 ? oracle_forward(reals) : oracle_real_grid_forward(reals, dims);
        expect_same_bits(spectra, expected_spectra, "real grid");
    }
}

// Each call of either precision given a plan of the other, and every bad
// argument of the single calls, is refused and touches nothing.
TEST(SingleInterface, PlansOfTheOtherPrecisionAndBadArgumentsAreRefused) {
    const std::size_t n = 16, bins = n / 2 + 1;
    const Owned single = made(fftdemo_plan_create_f32, n), single_real = made(fftdemo_plan_create_real_f32, n);
    const Owned wide = made(fftdemo_plan_create, n), wide_real = made(fftdemo_plan_create_real, n);
    // Each buffer holds 64 elements, four times N. The constants are exact in float and double,
    // and a transform of a constant array would change it, so a call that ran by mistake would
    // leave a trace.
    std::vector<Single> values(4 * n, Single{2.5f, -2.5f});
    std::vector<float> reals(4 * n, 1.5f);
    std::vector<Complex> doubles(4 * n, Complex{2.5, -2.5});
    std::vector<double> wide_reals(4 * n, 1.5);
    // The copies have to be taken before the table below, because building the table is what makes
    // the calls.
    const auto values_before = values;
    const auto reals_before = reals;
    const auto doubles_before = doubles;
    const auto wide_reals_before = wide_reals;
    fftdemo_complex_f32* v = as_c(values.data());
    auto* d = reinterpret_cast<fftdemo_complex*>(doubles.data());
    // Every call runs while its row is initialised, in order, and the loop afterwards looks at the
    // results. With N = 16 and 9 bins, the refused distances are 15 reals and 8 bins. The batch
    // past the address space puts its second array SIZE_MAX / 4 elements of 8 bytes away, about
    // twice what size_t can count. The overlapping output starts 4 floats into the 16 of the
    // input. In place, a complex distance of 9 would need a real distance of 18, and 16 is given.
    const struct {
        const char* name;
        int status;
    } cases[] = {
        {"a single plan to the double transform", fftdemo_transform(single.get(), d, FFTDEMO_FORWARD)},
        {"a single plan to the double batch", fftdemo_transform_many(single.get(), d, 1, n, FFTDEMO_FORWARD, 1)},
        {"a single real plan to the double real forward", fftdemo_real_forward(single_real.get(), wide_reals.data(), d)},
        {"a single real plan to the double real inverse", fftdemo_real_inverse(single_real.get(), d, wide_reals.data())},
        {"a single real plan to the double real batch",
         fftdemo_real_forward_many(single_real.get(), wide_reals.data(), n, d, bins, 1, 1)},
        {"a single real plan to the double real batch back",
         fftdemo_real_inverse_many(single_real.get(), d, bins, wide_reals.data(), n, 1, 1)},
        {"a double plan to the single transform", fftdemo_transform_f32(wide.get(), v, FFTDEMO_FORWARD)},
        {"a double plan to the single batch", fftdemo_transform_many_f32(wide.get(), v, 1, n, FFTDEMO_FORWARD, 1)},
        {"a double real plan to the single real forward", fftdemo_real_forward_f32(wide_real.get(), reals.data(), v)},
        {"a double real plan to the single real inverse", fftdemo_real_inverse_f32(wide_real.get(), v, reals.data())},
        {"a double real plan to the single real batch",
         fftdemo_real_forward_many_f32(wide_real.get(), reals.data(), n, v, bins, 1, 1)},
        {"a double real plan to the single real batch back",
         fftdemo_real_inverse_many_f32(wide_real.get(), v, bins, reals.data(), n, 1, 1)},
        {"a null plan", fftdemo_transform_f32(nullptr, v, FFTDEMO_FORWARD)},
        {"null data", fftdemo_transform_f32(single.get(), nullptr, FFTDEMO_FORWARD)},
        {"direction 0", fftdemo_transform_f32(single.get(), v, 0)},
        {"direction 2", fftdemo_transform_many_f32(single.get(), v, 2, n, 2, 1)},
        {"a distance below N", fftdemo_transform_many_f32(single.get(), v, 2, n - 1, FFTDEMO_FORWARD, 1)},
        {"a batch past the address space",
         fftdemo_transform_many_f32(single.get(), v, 2, SIZE_MAX / 4, FFTDEMO_FORWARD, 1)},
        {"a real plan to the single transform", fftdemo_transform_f32(single_real.get(), v, FFTDEMO_FORWARD)},
        {"a complex plan to the single real forward", fftdemo_real_forward_f32(single.get(), reals.data(), v)},
        {"a complex plan to the single real inverse", fftdemo_real_inverse_f32(single.get(), v, reals.data())},
        {"a null real input", fftdemo_real_forward_f32(single_real.get(), nullptr, v)},
        {"a null real output", fftdemo_real_inverse_f32(single_real.get(), v, nullptr)},
        {"a real distance below N", fftdemo_real_forward_many_f32(single_real.get(), reals.data(), n - 1, v, bins, 2, 1)},
        {"a complex distance below N/2 + 1",
         fftdemo_real_inverse_many_f32(single_real.get(), v, bins - 1, reals.data(), n, 2, 1)},
        {"the real input over the output",
         fftdemo_real_forward_many_f32(single_real.get(), reals.data(), n,
                                       reinterpret_cast<fftdemo_complex_f32*>(reals.data() + 4), bins, 1, 1)},
        {"in place, the real distance not twice the complex one",
         fftdemo_real_forward_many_f32(single_real.get(), reinterpret_cast<float*>(v), n, v, bins, 2, 1)},
    };
    // The buffers are compared after the whole table has run, so these checks see the combined
    // effect of all the calls; the status belongs to the one row.
    for (const auto& c : cases) {
        EXPECT_EQ(c.status, FFTDEMO_ERROR_ARGUMENT) << c.name;
        expect_same_bits(values, values_before, c.name);
        expect_same_bits(doubles, doubles_before, c.name);
        // One index serves both vectors of reals, since each has 4 * n elements.
        for (std::size_t k = 0; k < reals.size(); ++k) {
            ASSERT_TRUE(same_bits(reals[k], reals_before[k]) && same_bits(wide_reals[k], wide_reals_before[k]))
                << c.name;
        }
    }
    // A count of zero is valid, unlike the rows above: it succeeds and leaves the data alone.
    EXPECT_EQ(fftdemo_transform_many_f32(single.get(), v, 0, n, FFTDEMO_FORWARD, 4), FFTDEMO_OK);
    expect_same_bits(values, values_before, "no arrays");
}

TEST(SingleInterface, BadSizesAndShapesAreRefusedWithANullPlan) {
    for (auto create : {fftdemo_plan_create_f32, fftdemo_plan_create_real_f32}) {
        // Zero, one past 2^30, and the largest size_t, whose size in bytes would overflow.
        for (std::size_t size : {std::size_t{0}, (std::size_t{1} << 30) + 1, SIZE_MAX}) {
            // Starts as a non-null address that is never dereferenced, so the null check below
            // proves that the failed create stored null. It is set anew for each size because the
            // previous call cleared it.
            fftdemo_plan* plan = reinterpret_cast<fftdemo_plan*>(&plan);
            EXPECT_EQ(create(&plan, size), FFTDEMO_ERROR_SIZE) << size;
            EXPECT_EQ(plan, nullptr);
        }
        // The size is valid here, so the refusal can come only from the null place for the plan.
        EXPECT_EQ(create(nullptr, 16), FFTDEMO_ERROR_ARGUMENT);
    }
    // The first shape hides a zero between valid extents. In the second each extent is small, but
    // the product is 2^15 * 2^15 * 2 = 2^31, so the total has to be checked and not just the
    // single extents.
    const std::size_t dims[] = {4, 0, 4}, large[] = {1u << 15, 1u << 15, 2};
    for (auto create : {fftdemo_plan_create_nd_f32, fftdemo_plan_create_nd_real_f32}) {
        fftdemo_plan* plan = reinterpret_cast<fftdemo_plan*>(&plan);
        EXPECT_EQ(create(&plan, 3, dims), FFTDEMO_ERROR_SIZE);
        EXPECT_EQ(plan, nullptr);
        EXPECT_EQ(create(&plan, 3, large), FFTDEMO_ERROR_SIZE);
        // Ranks 4 and 0 are argument errors, not size errors. The array has only three entries, so
        // rank 4 must be refused before a fourth is read.
        EXPECT_EQ(create(&plan, 4, large), FFTDEMO_ERROR_ARGUMENT);
        EXPECT_EQ(create(&plan, 0, large), FFTDEMO_ERROR_ARGUMENT);
        EXPECT_EQ(create(&plan, 2, nullptr), FFTDEMO_ERROR_ARGUMENT);
        EXPECT_EQ(create(nullptr, 2, large), FFTDEMO_ERROR_ARGUMENT);
    }
}

}  // namespace
