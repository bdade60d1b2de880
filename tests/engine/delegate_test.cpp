// SPDX-License-Identifier: MIT
// A delegated plan: the C interface's checks, their status handed to the
// entries whether or not they failed, and the release on destroy.
#include <gtest/gtest.h>

#include <vector>

#include "fftdemo_delegate.h"

namespace {

// What the entries saw.
struct Seen {
    int calls = 0;
    // Starts at a value that none of the expected statuses has, so an entry that was never called
    // cannot pass for one that received FFTDEMO_OK.
    int status = -1;
    std::size_t count = 0;
    unsigned threads = 0;
    int released = 0;
};

// Handing back the status it was given lets the tests see that the entry's return value reaches
// the caller. The data is never touched, so null pointers are harmless here.
int transform(void* state, int status, fftdemo_complex*, size_t count, size_t, int, unsigned threads) {
    auto& seen = *static_cast<Seen*>(state);
    ++seen.calls;
    seen.status = status;
    seen.count = count;
    seen.threads = threads;
    return status;
}

int real_forward(void* state, int status, const double*, size_t, fftdemo_complex*, size_t, size_t count,
                 unsigned threads) {
    // Shares the recorder above; the distance and direction passed as 0 are not recorded.
    return transform(state, status, nullptr, count, 0, 0, threads);
}

void release(void* state) { ++static_cast<Seen*>(state)->released; }

// A complex delegate of 6 values, or a real one of 10 reals and 6 values.
fftdemo_plan* make(Seen& seen, bool real) {
    // The braces zero every member, so any entry not set below is null.
    fftdemo_delegate delegate{};
    // A size of 0 reals marks the complex kind. For 10 reals the complex side has 10 / 2 + 1 = 6
    // values.
    delegate.real_size = real ? 10 : 0;
    delegate.complex_size = 6;
    delegate.transform = real ? nullptr : transform;
    delegate.real_forward = real ? real_forward : nullptr;
    delegate.release = release;
    fftdemo_plan* plan = nullptr;
    // An ASSERT would not compile in a function that returns a value, so a failure is recorded
    // here and the null plan goes back to the caller.
    EXPECT_EQ(fftdemo_plan_create_delegate(&plan, &delegate, &seen), FFTDEMO_OK);
    return plan;
}

TEST(Delegate, EveryCallReachesTheEntryWithTheStatusOfItsChecks) {
    // The plan keeps this address as its state until it is destroyed, so the object has to outlive
    // the plan.
    Seen seen;
    fftdemo_plan* plan = make(seen, false);
    EXPECT_EQ(fftdemo_plan_size(plan), 6u);
    // Room for two transforms of 6 values set 6 apart. At a distance of 5 the second would start
    // inside the first, which is why that case is refused.
    std::vector<fftdemo_complex> data(12);
    struct Case {
        fftdemo_complex* data;
        std::size_t count, distance;
        int direction, status;
    } cases[] = {
        {data.data(), 1, 6, FFTDEMO_FORWARD, FFTDEMO_OK},
        {data.data(), 2, 6, FFTDEMO_INVERSE, FFTDEMO_OK},
        {nullptr, 1, 6, FFTDEMO_FORWARD, FFTDEMO_ERROR_ARGUMENT},
        {data.data(), 2, 5, FFTDEMO_FORWARD, FFTDEMO_ERROR_ARGUMENT},
        {data.data(), 1, 6, 2, FFTDEMO_ERROR_ARGUMENT},
        {data.data(), 0, 0, FFTDEMO_FORWARD, FFTDEMO_OK},
    };
    // The count of calls must rise by one even for refused arguments and for a count of 0: the
    // entry is told of the failure, not skipped.
    for (const Case& c : cases) {
        const int calls = seen.calls;
        EXPECT_EQ(fftdemo_transform_many(plan, c.data, c.count, c.distance, c.direction, 3), c.status);
        EXPECT_EQ(seen.calls, calls + 1);
        EXPECT_EQ(seen.status, c.status);
        EXPECT_EQ(seen.count, c.count);
        EXPECT_EQ(seen.threads, 3u);
    }
    // A single transform arrives at the same entry as a batch of one.
    EXPECT_EQ(fftdemo_transform(plan, data.data(), FFTDEMO_FORWARD), FFTDEMO_OK);
    EXPECT_EQ(seen.count, 1u);
    // The calls of entries it lacks are of the wrong kind, and never reach it.
    const int calls = seen.calls;
    std::vector<double> reals(10);
    EXPECT_EQ(fftdemo_real_forward(plan, reals.data(), data.data()), FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(fftdemo_real_inverse(plan, data.data(), reals.data()), FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(fftdemo_transform_f32(plan, nullptr, FFTDEMO_FORWARD), FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(seen.calls, calls);
    void* state = nullptr;
    // The state pointer is optional: the next call passes null for it and still gets the entries.
    ASSERT_NE(fftdemo_plan_delegate(plan, &state), nullptr);
    EXPECT_EQ(fftdemo_plan_delegate(plan, nullptr)->transform, transform);
    EXPECT_EQ(state, &seen);
    fftdemo_plan_destroy(plan);
    // Destroying the plan releases the state exactly once, and none of the calls before it did.
    EXPECT_EQ(seen.released, 1);
    // Another plan has none.
    fftdemo_plan* other = nullptr;
    ASSERT_EQ(fftdemo_plan_create(&other, 8), FFTDEMO_OK);
    EXPECT_EQ(fftdemo_plan_delegate(other, &state), nullptr);
    EXPECT_EQ(fftdemo_plan_delegate(nullptr, &state), nullptr);
    fftdemo_plan_destroy(other);
}

TEST(Delegate, ARealPlanChecksBothSidesAgainstItsSizes) {
    Seen seen;
    fftdemo_plan* plan = make(seen, true);
    // The size of a real plan is its count of reals, not of its 6 complex values.
    EXPECT_EQ(fftdemo_plan_size(plan), 10u);
    std::vector<double> reals(10);
    std::vector<fftdemo_complex> values(6);
    EXPECT_EQ(fftdemo_real_forward(plan, reals.data(), values.data()), FFTDEMO_OK);
    EXPECT_EQ(seen.status, FFTDEMO_OK);
    // Overlapping sides that are not in place.
    EXPECT_EQ(fftdemo_real_forward(plan, reinterpret_cast<double*>(values.data()) + 1, values.data()),
              FFTDEMO_ERROR_ARGUMENT);
    // The reals began one double into the complex values, so the sides shared memory without
    // sharing a start. The entry was still called and saw the refusal, which makes two calls in
    // all.
    EXPECT_EQ(seen.status, FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(seen.calls, 2);
    fftdemo_plan_destroy(plan);
    EXPECT_EQ(seen.released, 1);
}

TEST(Delegate, IsRefusedWithoutEntriesOrValues) {
    fftdemo_delegate delegate{};
    // Any non-null address will do, to show that the refusal below stores null.
    fftdemo_plan* plan = reinterpret_cast<fftdemo_plan*>(&delegate);
    EXPECT_EQ(fftdemo_plan_create_delegate(&plan, nullptr, nullptr), FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(plan, nullptr);
    // This delegate is all zeros, so it has neither sizes nor entries.
    EXPECT_EQ(fftdemo_plan_create_delegate(&plan, &delegate, nullptr), FFTDEMO_ERROR_ARGUMENT);
    EXPECT_EQ(fftdemo_plan_create_delegate(nullptr, &delegate, nullptr), FFTDEMO_ERROR_ARGUMENT);
}

}  // namespace
