// SPDX-License-Identifier: MIT
// The engine's threads: one pool for the process, which runs the tasks of a
// call on the caller's thread and on as many of its own as the call asks.
//
// - No thread starts until a call asks for more than one; the pool then
//   starts the threads it lacks and keeps them.
// - Idle threads sleep on a condition variable and use no processor time.
// - Any number of caller threads may hand it work at once; each call waits
//   for its own tasks only.
// - A thread that cannot be started leaves its share to the threads that
//   run, the caller's among them: the tasks all run, on fewer threads.
// - At exit the pool wakes its threads and joins them; a call after that
//   runs on the caller's thread.
// - A child of fork() has none of the pool's threads: the pool forgets
//   them there, and starts the child's own when a call asks.
//
// Which thread runs which task never changes a result: the tasks of one call
// are independent of each other, each runs its operations in its own order.
#pragma once

#include <cstddef>

namespace transform_threads {

// One unit of a call's work, task(context, index).
using Task = void (*)(void* context, std::size_t index);

// Runs task(context, i) for every i below count, on the caller's thread and
// up to threads - 1 of the pool's, and returns when every one has run.
// With threads of 1 or less, or a single task, the caller runs them alone.
void run_tasks(unsigned threads, std::size_t count, Task task, void* context);

// The same, with a callable: f(i) for every i below count.
template <class F>
void for_each_task(unsigned threads, std::size_t count, const F& f) {
    run_tasks(threads, count, [](void* context, std::size_t i) { (*static_cast<const F*>(context))(i); },
              const_cast<F*>(&f));
}

// The processors that this process may run on (its affinity mask), at
// least 1.
unsigned processors();

// The threads that the pool has started so far and keeps.
unsigned pool_threads();

// The most threads a call may use; a call that asks for more gets these.
constexpr unsigned MAX_THREADS = 256;

}  // namespace transform_threads
