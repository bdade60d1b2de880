// SPDX-License-Identifier: MIT
// The pool: a list of the calls that want helpers, and threads that sleep
// until one is there. A call lives on its caller's stack; the pool's mutex
// guards the list and each call's count of the helpers inside it, so that
// the caller returns only once no helper can touch the call again.
#include "transform/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

struct Call {
    Call(transform_threads::Task task_, void* context_, std::size_t count_, unsigned seats_)
        : task(task_), context(context_), count(count_), seats(seats_) {}

    transform_threads::Task task;
    void* context;
    std::size_t count;
    std::atomic<std::size_t> next{0};  // the first task that no thread has taken
    unsigned seats;                    // helpers that may still join
    unsigned inside = 0;               // helpers that joined and have not left
    std::size_t finished = 0;          // tasks run to the end
    std::condition_variable done;

    // Takes and runs tasks until none is left; gives how many it ran.
    std::size_t run() {
        std::size_t ran = 0;
        for (std::size_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next.fetch_add(1, std::memory_order_relaxed)) {
            task(context, i);
            ++ran;
        }
        return ran;
    }
};

class Pool {
public:
    ~Pool() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    void run(unsigned threads, std::size_t count, transform_threads::Task task, void* context) {
        const unsigned helpers = static_cast<unsigned>(
            std::min<std::size_t>({threads - 1u, count - 1u, transform_threads::MAX_THREADS - 1u}));
        Call call(task, context, count, helpers);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            start_threads(helpers);
            calls_.push_back(&call);
        }
        wake_.notify_all();

        const std::size_t ran = call.run();
        std::unique_lock<std::mutex> lock(mutex_);
        // No helper joins once the call is off the list.
        const auto listed = std::find(calls_.begin(), calls_.end(), &call);
        if (listed != calls_.end()) calls_.erase(listed);
        call.finished += ran;
        call.done.wait(lock, [&] { return call.finished == call.count && call.inside == 0; });
    }

    unsigned started() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<unsigned>(threads_.size());
    }

private:
    // Called with the mutex held. A thread that cannot be started is left
    // out: its share of the work falls to the others.
    void start_threads(unsigned wanted) {
        while (threads_.size() < wanted) {
            try {
                threads_.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                return;
            }
        }
    }

    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !calls_.empty(); });
            if (stopping_) return;
            Call& call = *calls_.front();
            ++call.inside;
            if (--call.seats == 0) calls_.pop_front();
            lock.unlock();
            const std::size_t ran = call.run();
            lock.lock();
            call.finished += ran;
            --call.inside;
            // Notified under the mutex: the caller cannot see the call done,
            // and end it, before this thread has let go of it.
            if (call.finished == call.count && call.inside == 0) call.done.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Call*> calls_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

Pool& pool() {
    static Pool the_pool;
    return the_pool;
}

}  // namespace

void transform_threads::run_tasks(unsigned threads, std::size_t count, Task task, void* context) {
    if (count == 0) return;
    if (threads <= 1 || count == 1) {
        for (std::size_t i = 0; i < count; ++i) task(context, i);
        return;
    }
    pool().run(threads, count, task, context);
}

unsigned transform_threads::processors() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned transform_threads::pool_threads() { return pool().started(); }
