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
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif
#ifndef _WIN32
#include <pthread.h>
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

// Set once the pool has ended, at exit. It is trivially destructible, so it
// may still be read after every static object's destructor has run: a call
// that comes after the pool's end (from an atexit handler, or from another
// static object's destructor) runs its tasks on the caller's thread.
std::atomic<bool> pool_ended{false};

class Pool {
public:
    Pool();

    ~Pool() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
        pool_ended.store(true, std::memory_order_release);
    }

    // Whether the call was handed to the pool; if not (no memory for its
    // place in the list), its tasks are the caller's.
    bool run(unsigned threads, std::size_t count, transform_threads::Task task, void* context) {
        const unsigned helpers = static_cast<unsigned>(
            std::min<std::size_t>({threads - 1u, count - 1u, transform_threads::MAX_THREADS - 1u}));
        Call call(task, context, count, helpers);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            start_threads(helpers);
            try {
                calls_.push_back(&call);
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        wake_.notify_all();

        const std::size_t ran = call.run();
        std::unique_lock<std::mutex> lock(mutex_);
        // No helper joins once the call is off the list.
        const auto listed = std::find(calls_.begin(), calls_.end(), &call);
        if (listed != calls_.end()) calls_.erase(listed);
        call.finished += ran;
        call.done.wait(lock, [&] { return call.finished == call.count && call.inside == 0; });
        return true;
    }

    unsigned started() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<unsigned>(threads_.size());
    }

    // fork() copies the calling thread alone: the child has none of the
    // pool's threads, nor the callers of the calls on its list. The mutex is
    // held across the fork, so that no thread is changing the pool as it is
    // copied; the child then forgets the threads (they cannot be joined
    // there) and the calls, and starts threads of its own when a call asks.
    void lock_for_fork() { mutex_.lock(); }
    void unlock_after_fork() { mutex_.unlock(); }
    void forget_after_fork() {
        for (std::thread& thread : threads_) thread.detach();
        threads_.clear();
        calls_.clear();
        // Fresh ones: the parent's threads may have been waiting on the
        // copies, which would wait for them in turn.
        new (&wake_) std::condition_variable;
        new (&mutex_) std::mutex;
    }

private:
    // Called with the mutex held. A thread that cannot be started, for want
    // of the system's threads or of memory, is left out: its share of the
    // work falls to the others.
    void start_threads(unsigned wanted) {
        while (threads_.size() < wanted) {
            try {
                threads_.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                return;
            } catch (const std::bad_alloc&) {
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

#ifndef _WIN32
void before_fork() {
    if (!pool_ended.load(std::memory_order_acquire)) pool().lock_for_fork();
}
void after_fork_in_parent() {
    if (!pool_ended.load(std::memory_order_acquire)) pool().unlock_after_fork();
}
void after_fork_in_child() {
    if (!pool_ended.load(std::memory_order_acquire)) pool().forget_after_fork();
}
#endif

// The fork handlers, once for the process: there is one pool.
Pool::Pool() {
#ifndef _WIN32
    pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child);
#endif
}

}  // namespace

void transform_threads::run_tasks(unsigned threads, std::size_t count, Task task, void* context) {
    if (count == 0) return;
    if (threads > 1 && count > 1 && !pool_ended.load(std::memory_order_acquire)) {
        // Without memory for the pool, or for the call's place in it, no
        // task has run yet: the caller runs them all.
        try {
            if (pool().run(threads, count, task, context)) return;
        } catch (const std::bad_alloc&) {
        }
    }
    for (std::size_t i = 0; i < count; ++i) task(context, i);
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
