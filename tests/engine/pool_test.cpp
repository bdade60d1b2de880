// SPDX-License-Identifier: MIT
// The pool of threads: it starts nothing for one thread, sleeps when idle,
// serves several callers at once with each one's own bits, and lets a
// program end while its threads wait.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "same_bits.h"
#include "c_plan.h"
#include "fftdemo.h"
#include "process.h"
#include "transform/thread_pool.h"

namespace {

#ifndef _WIN32
double process_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}
#endif

TEST(Pool, EveryTaskRunsOnceOnAnyNumberOfThreads) {
    for (unsigned threads : {1u, 2u, 5u, 300u}) {
        for (std::size_t count : {0u, 1u, 2u, 17u, 1000u}) {
            std::vector<std::atomic<unsigned>> runs(count);
            transform_threads::for_each_task(threads, count, [&](std::size_t i) { runs[i].fetch_add(1); });
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(runs[i].load(), 1u) << "task " << i << " of " << count << ", threads " << threads;
            }
        }
    }
    EXPECT_LE(transform_threads::pool_threads(), transform_threads::MAX_THREADS - 1);
}

#ifndef _WIN32
TEST(Pool, IdleThreadsUseNoProcessorTime) {
    const std::size_t n = std::size_t{1} << 18;
    const Plan plan = make_plan(n);
    std::vector<Complex> data = make_input(Input::Random, 8 * n, 1);
    ASSERT_EQ(fftdemo_transform_many(plan.get(), as_c(data.data()), 8, n, FFTDEMO_FORWARD, 8), FFTDEMO_OK);
    ASSERT_GE(transform_threads::pool_threads(), 1u);

    const double before = process_cpu_seconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double idle = process_cpu_seconds() - before;
    // Threads that spun or polled would spend the half second, times each.
    EXPECT_LT(idle, 0.01) << "the idle pool of " << transform_threads::pool_threads() << " threads used " << idle
                          << " s of processor time in 0.5 s";
}
#endif

#ifndef _WIN32
// fork() copies the calling thread alone, so a child of a parent whose pool
// has threads has none of them: it must transform on threads of its own,
// with the parent's bits, and end without waiting for the parent's.
TEST(Fork, AChildTransformsOnThreadsOfItsOwnAndEnds) {
    if (std::getenv("FFTDEMO_UNDER_QEMU") != nullptr) {
        GTEST_SKIP() << "qemu-user 7.2 fails an assertion of its own when a forked child of a threaded process "
                        "starts a thread";
    }
    const std::size_t n = std::size_t{1} << 12;
    const Plan plan = make_plan(n);
    const std::vector<Complex> input = make_input(Input::Random, 8 * n, 3);
    std::vector<Complex> parent = input;
    ASSERT_EQ(fftdemo_transform_many(plan.get(), as_c(parent.data()), 8, n, FFTDEMO_FORWARD, 4), FFTDEMO_OK);
    ASSERT_GE(transform_threads::pool_threads(), 1u);
    // The pool's threads done starting: a thread that is still starting may
    // hold a lock of AddressSanitizer's allocator, which is not fork-safe
    // as glibc's malloc is, and the child would inherit it locked (1 run in
    // about 50 hung so).
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::vector<Complex> data = input;
        const bool same = fftdemo_transform_many(plan.get(), as_c(data.data()), 8, n, FFTDEMO_FORWARD, 4) ==
                              FFTDEMO_OK &&
                          std::memcmp(static_cast<const void*>(data.data()), parent.data(),
                                      data.size() * sizeof(Complex)) == 0;
        std::mutex mutex;
        std::set<std::thread::id> threads;
        transform_threads::for_each_task(4, 400, [&](std::size_t) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            const std::lock_guard<std::mutex> lock(mutex);
            threads.insert(std::this_thread::get_id());
        });
        std::exit(!same ? 1 : threads.size() < 2 ? 2 : 0);  // at exit the child's pool ends, and joins its threads
    }
    int status = 0;
    for (int tries = 0; tries < 3000 && waitpid(child, &status, WNOHANG) == 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the child did not end within 30 s";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: other bits than the parent's; 2: every task on one thread";
}
#endif

TEST(Pool, CallersOnSeveralThreadsAtOnceEachGetTheirOwnBits) {
    const std::size_t n = std::size_t{1} << 16;
    const Plan plan = make_plan(n);
    constexpr unsigned CALLERS = 6;
    std::vector<std::vector<Complex>> inputs, expected;
    for (unsigned c = 0; c < CALLERS; ++c) {
        inputs.push_back(make_input(Input::Random, 3 * n, 100 + c));
        expected.push_back(inputs.back());
        for (unsigned k = 0; k < 3; ++k) {
            ASSERT_EQ(fftdemo_transform(plan.get(), as_c(expected.back().data() + k * n), FFTDEMO_FORWARD), FFTDEMO_OK);
        }
    }
    std::vector<std::vector<Complex>> results(CALLERS);
    std::vector<int> statuses(CALLERS, FFTDEMO_OK);
    std::vector<std::thread> callers;
    for (unsigned c = 0; c < CALLERS; ++c) {
        callers.emplace_back([&, c] {
            for (unsigned round = 0; round < 20 && statuses[c] == FFTDEMO_OK; ++round) {
                results[c] = inputs[c];
                // Batches shared out, and single transforms shared, in turns.
                const std::size_t count = round % 2 == 0 ? 3 : 1;
                for (std::size_t k = 0; k < 3; k += count) {
                    statuses[c] = fftdemo_transform_many(plan.get(), as_c(results[c].data() + k * n), count, n,
                                                         FFTDEMO_FORWARD, 2 + c % 3);
                }
            }
        });
    }
    for (std::thread& caller : callers) caller.join();
    for (unsigned c = 0; c < CALLERS; ++c) {
        EXPECT_EQ(statuses[c], FFTDEMO_OK);
        expect_same_bits(results[c], expected[c], "caller " + std::to_string(c));
    }
}

#ifdef POOL_AT_EXIT_PATH
// The program transforms on eight threads and returns from main while the
// pool waits for work: it must end, with status 0.
TEST(Pool, AProgramEndsWithThePoolAlive) {
    EXPECT_EQ(exit_status_of(POOL_AT_EXIT_PATH), 0);
}

// fftdemo_transform starts no thread at any size, nor a batch asked to run
// on one thread; in a fresh process, whose pool has none yet.
TEST(Pool, OneThreadStartsNoThread) {
    EXPECT_EQ(exit_status_of(std::string(POOL_AT_EXIT_PATH) + " --one-thread"), 0);
}

// A threaded transform from an atexit handler that runs after the pool has
// ended: the caller's thread runs it, with the same bits.
TEST(Pool, ACallAfterThePoolHasEndedRunsOnTheCallersThread) {
    EXPECT_EQ(exit_status_of(std::string(POOL_AT_EXIT_PATH) + " --after-exit"), 0);
}
#endif

}  // namespace
